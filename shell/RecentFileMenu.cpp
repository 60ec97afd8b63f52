#include "shell/RecentFileMenu.h"

#include <algorithm>
#include <vector>

#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Menus.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/DynamicMenu.h"

namespace {

constexpr char Elision[] = "...\\";
// A popup's check column, arrow column and frame beside its labels, with room to spare.
constexpr int PopupFrameWidth = 48;

// The width of a label as the menu shows it: an "&" marks the mnemonic, "&&" shows one "&".
int LabelWidth(HDC dc, const char* label)
{
    std::string shown;
    for (const char* c = label; *c != 0; ++c)
    {
        if (*c == '&' && c[1] != 0)
            ++c;
        shown += *c;
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.data(), int(shown.size()), &size);
    return size.cx;
}

} // namespace

std::string ElideFolders(const std::string& path, const std::function<bool(const std::string&)>& fits)
{
    if (fits(path))
        return path;
    const size_t nameStart = size_t(FindFileNamePart(path.c_str()) - path.c_str());
    if (nameStart == 0)
        return path;
    const std::string name = path.substr(nameStart);
    // The ends of the folder part's whole characters, longest first.
    std::vector<size_t> ends;
    for (size_t at = 0; at < nameStart;)
    {
        at += IsSjisLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < nameStart ? 2 : 1;
        ends.push_back(at);
    }
    for (auto end = ends.rbegin(); end != ends.rend(); ++end)
    {
        const std::string shortened = path.substr(0, *end) + Elision + name;
        if (fits(shortened))
            return shortened;
    }
    return Elision + name;
}

void FitRecentFileMenu(HMENU popup)
{
    DynamicMenu* menu = FindDynamicMenu(DynamicMenuRecentFiles);
    if (popup == nullptr || popup != GetDynamicSubMenu(menu->topPosition, menu->subMenuPosition))
        return;
    RECT opener{};
    if (!GetMenuItemRect(MainFrameHandle, GetTopSubMenu(menu->topPosition), UINT(menu->subMenuPosition), &opener))
        return;
    // The submenu opens right of its item, or left of it when the right side is too narrow; its
    // columns share the room.
    int columns = 1;
    for (int position = 0; position < GetMenuItemCount(popup); ++position)
        if (GetMenuState(popup, UINT(position), MF_BYPOSITION) & (MF_MENUBARBREAK | MF_MENUBREAK))
            ++columns;
    const int side = std::max(GetSystemMetrics(SM_CXSCREEN) - int(opener.right), int(opener.left));
    const int room = side / columns - PopupFrameWidth;
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    char label[DynamicMenuLabelCapacity];
    const int count = int(menu->sortedEntries.size());
    for (int k = 1; k <= count && k <= DynamicMenuEntryLimit; ++k)
    {
        const UINT id = UINT(menu->commandBase + k - 1);
        const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
        if (state == UINT(-1))
            continue;
        const std::string text = ElideFolders(menu->sortedEntries[size_t(k - 1)].text, [&](const std::string& candidate) {
            FormatDynamicMenuLabel(label, int(sizeof label), k, count, candidate.c_str());
            return LabelWidth(dc, label) <= room;
        });
        FormatDynamicMenuLabel(label, int(sizeof label), k, count, text.c_str());
        const UINT kept = state & (MF_GRAYED | MF_DISABLED | MF_MENUBARBREAK | MF_MENUBREAK);
        ModifyMenuA(popup, id, MF_BYCOMMAND | MF_STRING | kept, id, label);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
}
