#pragma once
// The document-information box: the document's name and the counts of its characters,
// paragraphs, lines, flows and pages.

#include "shell/DialogBase.h"

#include <functional>
#include <string>
#include <vector>

class Document;

class Stat : public ImeOffDialog
{
public:
    // Without a document the box shows nothing.
    explicit Stat(Document* document);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill();

    Document* document_;
};

constexpr int StatHalfWidthItem = 320;
constexpr int StatFullWidthItem = 321;
constexpr int StatLinesItem = 322;
constexpr int StatParagraphsItem = 323;
constexpr int StatPagesItem = 324;
constexpr int StatFlowsItem = 325;
constexpr int StatPathFirstLine = 326;
constexpr int StatPathSecondLine = 327;
constexpr int StatPathThirdLine = 328;
constexpr int StatPathLineCount = 3;

// A path laid out over at most `lineCount` lines no wider than `width`, as `widthOf` measures a
// text: each line ends after a separator where it can, a part too wide for a line goes on over
// the next one, and when the lines cannot hold the whole path its middle gives way to "...".
std::vector<std::string> LayOutPath(const char* path, int lineCount, int width,
                                    const std::function<int(const std::string&)>& widthOf);
