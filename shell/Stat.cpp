#include "shell/Stat.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/DocumentStatistics.h"
#include "platform/win32/Strings.h"
#include "shell/MainFrame.h"

namespace {

constexpr int PathLineBytes = 24;
constexpr const char* NoPath = "--";

} // namespace

int SplitPathForTwoLines(const char* path)
{
    int lastSeparatorEnd = -1;
    int at = 0;
    while (path[at] != 0)
    {
        const int step = IsDBCSLeadByte(BYTE(path[at])) && path[at + 1] != 0 ? 2 : 1;
        if (at > PathLineBytes)
            return lastSeparatorEnd >= 0 ? lastSeparatorEnd : at + step;
        if (path[at] == '\\' || path[at] == '/')
            lastSeparatorEnd = at + 1;
        at += step;
    }
    return at;
}

Stat::Stat(Document* document) : ImeOffDialog("Stat"), document_(document) {}

void Stat::Fill()
{
    DocumentBody* body = document_->GetBody();
    body->FormatAll();
    DocumentStatistics counts;
    body->CollectStatistics(&counts);
    // The formatting left its progress text in the message bar.
    MessageBarPrintf("%s", "");
    SetItemNumber(StatFullWidthItem, int(counts.fullWidthCharacters));
    SetItemNumber(StatHalfWidthItem, int(counts.halfWidthCharacters));
    SetItemNumber(StatParagraphsItem, int(counts.paragraphs));
    SetItemNumber(StatLinesItem, int(counts.lines));
    SetItemNumber(StatFlowsItem, int(counts.flows));
    SetItemNumber(StatPagesItem, int(counts.pages));

    const char* path = document_->GetPath()[0] != 0 ? document_->GetPath() : NoPath;
    const int split = SplitPathForTwoLines(path);
    char firstLine[PathLineBytes + 8] = {};
    std::memcpy(firstLine, path, size_t(split));
    SetItemText(StatPathFirstLine, firstLine);
    SetItemText(StatPathSecondLine, path + split);
}

LRESULT Stat::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        if (document_ != nullptr)
            Fill();
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
