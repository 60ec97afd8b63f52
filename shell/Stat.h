#pragma once
// The document-information box: the document's name and the counts of its characters,
// paragraphs, lines, flows and pages.

#include "shell/DialogBase.h"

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

// Where a path shown on two lines is split: after the last separator before the first character
// that starts past the line's bytes, else after that character; the length when it fits.
int SplitPathForTwoLines(const char* path);
