#include "shell/PennMsg.h"

#include <cstdio>

#include "foundation/SjisText.h"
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
constexpr int MessageTextLimit = 256;

MessageResponder responder = nullptr;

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

} // namespace

PennMsg::PennMsg(LPCSTR text, UINT style) : ImeOffDialog("PennMsg"), text_(text), style_(style) {}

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
    RECT ok = ItemRectInDialog(dialog, IDOK);
    int buttonWidth = ok.right - ok.left;
    int buttonHeight = ok.bottom - ok.top;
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
    MoveWindow(GetItem(MessageIconItem), (frame.left + line.left - IconWidth) / 2, (frame.bottom - IconHeight) / 2,
               IconWidth, IconHeight, FALSE);
    SetItemText(MessageTextItem, text_);
}

void PennMsg::DrawIconItem(const DRAWITEMSTRUCT* item)
{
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
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(bitmap);
}

LRESULT PennMsg::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        LayoutButtons();
        return 0;
    case WM_DRAWITEM:
        DrawIconItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_COMMAND:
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
