/*
 * Shows a modal message box with an icon and up to three buttons, and answers the id of the button
 * pressed. ShowMessageF passes its arguments to ShowMessageV, which formats them into a stack
 * buffer for ShowMessage; that asks the responder if one is set and otherwise runs a PennMsg. On
 * WM_INITDIALOG the box first grows around its text and then places buttons and icon by the
 * resulting sizes, so that order matters. The box keeps the caller's text pointer without a copy,
 * so the text must live until RunModal returns.
 */
#include "shell/PennMsg.h"

#include <algorithm>
#include <cstdio>

#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"

namespace {

constexpr UINT ButtonsMask = 0x000F;
constexpr UINT IconMask = 0x00F0;
constexpr UINT OkCancelButtons = 0x0001;
constexpr UINT YesNoCancelButtons = 0x0003;
constexpr UINT YesNoButtons = 0x0004;
constexpr UINT HandIcon = 0x0010;
constexpr UINT QuestionIcon = 0x0020;
constexpr int IconWidth = 48;
constexpr int IconHeight = 64;
// Room for a message around the longest path.
constexpr int MessageTextLimit = 1024;
// How the text control lays the message out: a word no line holds (a path) goes on where the
// line is full.
constexpr UINT MessageTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

MessageResponder responder = nullptr;

// Gives a control's rectangle in the dialog's client coordinates, which MoveWindow expects for a
// child. MapWindowPoints converts the RECT from screen coordinates as its two corner points. An id
// the dialog lacks gives an all-zero rectangle.
RECT ItemRectInDialog(HWND dialog, int id)
{
    RECT rect = {};
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return rect;
    GetWindowRect(item, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The height of the text wrapped in `width` pixels.
int TextHeightIn(HFONT font, LPCSTR text, int width)
{
    // A memory DC made from null matches the screen. With DT_CALCRECT nothing is drawn: DrawTextA
    // only adjusts the rectangle, and its bottom is the height because its top is 0.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT measure = {0, 0, width, 0};
    DrawTextA(dc, text, -1, &measure, MessageTextFormat | DT_CALCRECT);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return measure.bottom;
}

} // namespace

PennMsg::PennMsg(LPCSTR text, UINT style) : ImeOffDialog("PennMsg"), text_(text), style_(style) {}

// A message the template's text area does not hold widens the box, up to two thirds of the
// screen (at the narrowest width that holds it in the template's height), and then lengthens it,
// up to the screen; one still too long takes the screen's whole width. The box is centred again.
void PennMsg::FitText()
{
    HWND dialog = GetHwnd();
    HFONT font = reinterpret_cast<HFONT>(SendItemMessage(MessageTextItem, WM_GETFONT, 0, 0));
    if (font == nullptr)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    RECT text = ItemRectInDialog(dialog, MessageTextItem);
    RECT box;
    GetWindowRect(dialog, &box);
    const int textWidth = text.right - text.left, textHeight = text.bottom - text.top;
    // Past this return textWidth is known to be too narrow, which the bisection below relies on.
    if (TextHeightIn(font, text_, textWidth) <= textHeight)
        return;
    const int aroundWidth = (box.right - box.left) - textWidth, aroundHeight = (box.bottom - box.top) - textHeight;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Never less than the template's height, so a small screen does not shrink the text area.
    const int roomForText = std::max(textHeight, screenHeight - aroundHeight);
    // On a screen 1200 wide with 100 pixels around the text this gives 700, so the whole box takes
    // 800.
    int width = std::max(textWidth, screenWidth * 2 / 3 - aroundWidth);
    int height = TextHeightIn(font, text_, width);
    if (height <= textHeight)
    {
        // Bisects for the narrowest width that will do: the text fits at held and does not at
        // missed. From 200 and 700 the middle is 450; if the text fits there held becomes 450,
        // otherwise missed does, until the two are neighbours and held is the answer.
        int held = width, missed = textWidth;
        while (held - missed > 1)
        {
            int middle = (held + missed) / 2;
            (TextHeightIn(font, text_, middle) <= textHeight ? held : missed) = middle;
        }
        width = held;
        height = textHeight;
    }
    else if (height > roomForText)
    {
        width = std::max(width, screenWidth - aroundWidth);
        height = TextHeightIn(font, text_, width);
    }
    const int grownX = width - textWidth, grownY = std::min(height, roomForText) - textHeight;
    if (grownX <= 0 && grownY <= 0)
        return;
    // The text, the frame and the rule beside the icon grow; what lies below the frame moves
    // down, and the rule across the box widens with it.
    RECT frame = ItemRectInDialog(dialog, MessageFrameItem);
    // The frame and the client area are read before anything moves, because the loop compares each
    // control with the old frame bottom and the old client width.
    RECT client;
    ::GetClientRect(dialog, &client);
    for (HWND item = GetWindow(dialog, GW_CHILD); item != nullptr; item = GetWindow(item, GW_HWNDNEXT))
    {
        RECT rect;
        GetWindowRect(item, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        int id = GetDlgCtrlID(item);
        if (id == MessageTextItem || id == MessageFrameItem)
            rect = {rect.left, rect.top, rect.right + grownX, rect.bottom + grownY};
        else if (id == MessageLineItem)
            rect.bottom += grownY;
        else if (rect.top >= frame.bottom)
        {
            OffsetRect(&rect, 0, grownY);
            if (rect.left <= client.left && rect.right >= client.right)
                rect.right += grownX;
        }
        MoveWindow(item, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
    MoveWindow(dialog, box.left, box.top, box.right - box.left + grownX, box.bottom - box.top + grownY, FALSE);
    CenterWindow(this);
}

// Hides the four buttons, then spreads those the style asks for across the client area and places
// the icon. It reads the client, frame and rule as FitText left them.
void PennMsg::LayoutButtons()
{
    HWND dialog = GetHwnd();
    static const int allButtons[] = {IDOK, IDCANCEL, IDYES, IDNO};
    for (int id : allButtons)
        ShowWindow(GetItem(id), SW_HIDE);

    static const int okCancel[] = {IDOK, IDCANCEL};
    static const int yesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static const int yesNo[] = {IDYES, IDNO};
    static const int okAlone[] = {IDOK};
    const int* shown = okAlone;
    int count = 1;
    // A button flag without a case here, such as 2, gets OK alone.
    switch (style_ & ButtonsMask)
    {
    case OkCancelButtons:
        shown = okCancel;
        count = 2;
        break;
    case YesNoCancelButtons:
        shown = yesNoCancel;
        count = 3;
        break;
    case YesNoButtons:
        shown = yesNo;
        count = 2;
        break;
    default:
        break;
    }

    RECT client;
    ::GetClientRect(dialog, &client);
    // OK lends its size and row to each shown button, even when it stays hidden itself.
    RECT ok = ItemRectInDialog(dialog, IDOK);
    int buttonWidth = ok.right - ok.left;
    int buttonHeight = ok.bottom - ok.top;
    // Each button is centred in an equal slot. A client 300 wide with two buttons of 80 gives
    // slots of 150 and x = 75 - 40 = 35, then 185.
    int slot = (client.right - client.left) / count;
    int x = slot / 2 - buttonWidth / 2;
    for (int i = 0; i < count; ++i, x += slot)
    {
        HWND button = GetItem(shown[i]);
        MoveWindow(button, x, ok.top, buttonWidth, buttonHeight, FALSE);
        ShowWindow(button, SW_SHOW);
    }
    // The first shown button answers Enter: the hidden OK must not stay the default.
    SendItemMessage(shown[0], BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    Send(DM_SETDEFID, static_cast<WPARAM>(shown[0]), 0);
    SetFocus(GetItem(shown[0]));

    RECT frame = ItemRectInDialog(dialog, MessageFrameItem);
    RECT line = ItemRectInDialog(dialog, MessageLineItem);
    // Centres the icon between the frame's left edge and the rule, and between the client's top
    // and the frame's bottom. With edges at 10 and 90, x = (100 - 48) / 2 = 26, which leaves 16 on
    // each side.
    MoveWindow(GetItem(MessageIconItem), (frame.left + line.left - IconWidth) / 2, (frame.bottom - IconHeight) / 2,
               IconWidth, IconHeight, FALSE);
    SetItemText(MessageTextItem, text_);
}

void PennMsg::DrawIconItem(const DRAWITEMSTRUCT* item)
{
    // Stays the choice for any icon flag but the two tested below, none included.
    LPCSTR name = "BM_excl";
    if ((style_ & IconMask) == HandIcon)
        name = "BM_stop";
    else if ((style_ & IconMask) == QuestionIcon)
        name = "BM_ques";
    HBITMAP bitmap = LoadBitmapA(AppInstance, name);
    if (bitmap == nullptr)
        return;
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(item->hDC);
    HGDIOBJ previous = SelectObject(source, bitmap);
    SetBkMode(item->hDC, TRANSPARENT);
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the former one goes back first.
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(bitmap);
}

LRESULT PennMsg::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        FitText();
        LayoutButtons();
        // Zero tells the dialog manager to leave the focus where LayoutButtons put it.
        return 0;
    case WM_DRAWITEM:
        DrawIconItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_COMMAND:
        // Commands from the icon control are ignored; any other closes the box with its id as the
        // answer.
        if (LOWORD(wParam) == MessageIconItem)
            return 0;
        End(LOWORD(wParam));
        return 1;
    default:
        return 0;
    }
}

int ShowMessage(const char* text, UINT style)
{
    if (responder != nullptr)
        return responder(text, style);
    PennMsg box(text, style);
    int answer = static_cast<int>(box.RunModal());
    // A box that cannot be made must not swallow its message.
    if (answer == -1)
        std::fprintf(stderr, "%s\n", text);
    return answer;
}

void FormatBoundedSjis(char* buffer, int size, const char* format, va_list arguments)
{
    // Formatted with room to spare, then cut where a character ends.
    char wide[1024];
    // wvnsprintfA writes no more than the given size and knows no floating-point conversions.
    wvnsprintfA(wide, sizeof wide, format, arguments);
    CopyBoundedSjis(buffer, wide, size);
}

int ShowMessageV(const char* format, UINT style, va_list arguments)
{
    char text[MessageTextLimit];
    FormatBoundedSjis(text, sizeof text, format, arguments);
    return ShowMessage(text, style);
}

int ShowMessageF(const char* format, UINT style, ...)
{
    va_list arguments;
    va_start(arguments, style);
    int answer = ShowMessageV(format, style, arguments);
    va_end(arguments);
    return answer;
}

MessageResponder SetMessageResponder(MessageResponder next)
{
    MessageResponder previous = responder;
    responder = next;
    return previous;
}
