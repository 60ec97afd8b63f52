/*
 * Fills the information box when the dialog starts: the document is formatted, its counts are
 * collected, and its path is fitted into three lines of text. The path is cut into parts that end
 * at separators, and FillLines packs these into lines. If there are too many lines, LayOutPath
 * shortens the middle step by step and packs again until the result fits. Widths come through a
 * callback, so the layout itself needs no window.
 */
#include "shell/Stat.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/DocumentStatistics.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/MainFrame.h"

namespace {

constexpr const char* NoPath = "--";
constexpr const char* Elision = "...";

// The characters of a text, a double-byte one whole.
std::vector<std::string> CharactersOf(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();)
    {
        // A lead byte at the very end has no partner and counts as one character.
        const size_t step = IsDBCSLeadByte(BYTE(text[at])) && at + 1 < text.size() ? 2 : 1;
        characters.push_back(text.substr(at, step));
        at += step;
    }
    return characters;
}

bool IsSeparator(const std::string& character)
{
    // Whole characters are compared, because the second byte of a double-byte character can have
    // the same code as a backslash.
    return character == "\\" || character == "/";
}

// The parts of a path, each up to and with its separator.
std::vector<std::string> PartsOf(const std::string& path)
{
    // Starts with one empty part so that back() is valid. "C:\DOC\A.TXT" gives "C:\", "DOC\" and
    // "A.TXT"; the empty part left after a final separator, or by an empty path, is removed.
    std::vector<std::string> parts(1);
    for (const std::string& character : CharactersOf(path))
    {
        parts.back() += character;
        if (IsSeparator(character))
            parts.emplace_back();
    }
    if (parts.back().empty())
        parts.pop_back();
    return parts;
}

std::vector<std::string> FillLines(const std::vector<std::string>& parts, int width,
                                   const std::function<int(const std::string&)>& widthOf)
{
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& part : parts)
    {
        if (widthOf(line + part) <= width)
        {
            line += part;
            continue;
        }
        // A part that fits a line of its own starts one; a longer one goes on where the line is.
        if (widthOf(part) <= width)
        {
            // The line is not empty here: on an empty line the part would have passed the first
            // test.
            lines.push_back(line);
            line = part;
            continue;
        }
        for (const std::string& character : CharactersOf(part))
        {
            // An empty line takes a character even if it is too wide, so no empty line is stored
            // and the loop moves on.
            if (!line.empty() && widthOf(line + character) > width)
            {
                lines.push_back(line);
                line.clear();
            }
            line += character;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

std::vector<std::string> LayOutPath(const char* path, int lineCount, int width,
                                    const std::function<int(const std::string&)>& widthOf)
{
    const std::vector<std::string> parts = PartsOf(path);
    std::vector<std::string> lines = FillLines(parts, width, widthOf);
    if (int(lines.size()) <= lineCount)
        return lines;
    // Whole parts give way first, from the middle out; the first and the last stay.
    const int count = int(parts.size());
    for (int dropped = 1; dropped <= count - 2; ++dropped)
    {
        // The front gets the larger half of what stays. Of five parts, dropping one keeps two and
        // two, dropping two keeps two and one, and dropping three keeps one and one.
        const int kept = (count - dropped + 1) / 2;
        std::vector<std::string> shortened(parts.begin(), parts.begin() + kept);
        // A kept front part ends in a separator, and its last byte is put after the dots, as in
        // "C:\...\A.TXT".
        shortened.push_back(std::string(Elision) + parts[kept - 1].substr(parts[kept - 1].size() - 1));
        shortened.insert(shortened.end(), parts.begin() + kept + dropped, parts.end());
        lines = FillLines(shortened, width, widthOf);
        if (int(lines.size()) <= lineCount)
            return lines;
    }
    // Then characters, from the middle of what is left.
    const std::vector<std::string> characters = CharactersOf(path);
    for (int kept = int(characters.size()) - 1; kept > 0; --kept)
    {
        std::string shortened;
        // With five characters kept, three come from the front and two from the end. Working on
        // whole characters avoids splitting a double-byte one.
        for (int i = 0; i < (kept + 1) / 2; ++i)
            shortened += characters[size_t(i)];
        shortened += Elision;
        for (size_t i = characters.size() - size_t(kept / 2); i < characters.size(); ++i)
            shortened += characters[i];
        // The text goes in as a single part, so its lines may break at any character and no longer
        // just after separators.
        lines = FillLines({shortened}, width, widthOf);
        if (int(lines.size()) <= lineCount)
            return lines;
    }
    return FillLines({Elision}, width, widthOf);
}

Stat::Stat(Document* document) : ImeOffDialog("Stat"), document_(document) {}

void Stat::Fill()
{
    DocumentBody* body = document_->GetBody();
    // Formatting comes before counting, so that lines and pages are counted from the finished
    // layout.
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
    HWND first = GetItem(StatPathFirstLine);
    RECT field = {};
    ::GetClientRect(first, &field);
    HDC dc = GetDC(first);
    // The text must be measured in the control's own font, because a fresh device context has a
    // different one selected.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(first, WM_GETFONT, 0, 0)));
    const std::vector<std::string> lines =
        LayOutPath(path, StatPathLineCount, field.right - field.left, [dc](const std::string& text) {
            SIZE size = {};
            GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
            return int(size.cx);
        });
    SelectObject(dc, oldFont);
    ReleaseDC(first, dc);
    // The line items have consecutive ids. Lines the path does not need are set to empty text.
    for (int n = 0; n < StatPathLineCount; ++n)
        SetItemText(StatPathFirstLine + n, n < int(lines.size()) ? lines[size_t(n)].c_str() : "");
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
