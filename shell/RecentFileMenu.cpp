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
constexpr char NameElision[] = "...";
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

// The ends of the whole characters of text[0, length), longest last.
std::vector<size_t> CharacterEnds(const std::string& text, size_t length)
{
    std::vector<size_t> ends;
    for (size_t at = 0; at < length;)
    {
        at += IsSjisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
        ends.push_back(at);
    }
    return ends;
}

} // namespace

std::string ElidePath(const std::string& path, const std::function<bool(const std::string&)>& fits)
{
    if (fits(path))
        return path;
    const size_t nameStart = size_t(FindFileNamePart(path.c_str()) - path.c_str());
    const std::string name = path.substr(nameStart);
    const std::vector<size_t> folderEnds = CharacterEnds(path, nameStart);
    for (auto end = folderEnds.rbegin(); end != folderEnds.rend(); ++end)
    {
        const std::string shortened = path.substr(0, *end) + Elision + name;
        if (fits(shortened))
            return shortened;
    }
    const std::string lead = nameStart > 0 ? Elision : "";
    if (nameStart > 0 && fits(lead + name))
        return lead + name;
    // A dot cannot be the second byte of a double-byte character.
    const size_t dot = name.rfind('.');
    const std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot) : std::string();
    const size_t stemLength = name.size() - extension.size();
    // Only a cut that takes away more than the "..." adds; the narrowest when none fits.
    std::string shortened = lead + name;
    const std::vector<size_t> stemEnds = CharacterEnds(name, stemLength);
    for (auto end = stemEnds.rbegin(); end != stemEnds.rend(); ++end)
    {
        if (*end + sizeof NameElision - 1 >= stemLength)
            continue;
        shortened = lead + name.substr(0, *end) + NameElision + extension;
        if (fits(shortened))
            break;
    }
    return shortened;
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
        const std::string text = ElidePath(menu->sortedEntries[size_t(k - 1)].text, [&](const std::string& candidate) {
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
