// The system message box: a dialog of the layer with an icon, the message and the buttons of
// its type, laid out from the message's size in the system font.
#include "platform/backend/HeadlessBackend.h"
#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <vector>

using pn::dialogs::DialogFont;
using pn::dialogs::DialogManager;

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
// How the message's static lays its text out.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct ButtonChoice {
    int id;
    LPCSTR text;
};

std::vector<ButtonChoice> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
    }
}

LPCSTR IconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// Escape and the close box answer Cancel, or No, or OK when that is the only button.
int EscapeAnswer(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return 0;
    }
}

struct BoxContext {
    UINT type;
};

INT_PTR BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = reinterpret_cast<BoxContext*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        context = reinterpret_cast<BoxContext*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        if (LPCSTR icon = IconFor(context->type))
            SendDlgItemMessageA(hwnd, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
        std::vector<ButtonChoice> buttons = ButtonsFor(context->type);
        size_t chosen = std::min<size_t>((context->type & MB_DEFMASK) >> 8, buttons.size() - 1);
        HWND focus = GetDlgItem(hwnd, buttons[chosen].id);
        SendMessageA(hwnd, DM_SETDEFID, WPARAM(buttons[chosen].id), 0);
        DialogManager::MoveFocus(hwnd, focus);
        return FALSE;
    }
    case WM_COMMAND: {
        if (!context) return FALSE;
        int id = LOWORD(wParam);
        if (id == IDCANCEL) {
            bool hasCancel = false;
            for (const ButtonChoice& button : ButtonsFor(context->type)) hasCancel |= button.id == IDCANCEL;
            if (!hasCancel) id = EscapeAnswer(context->type);
        }
        if (id == 0) return TRUE;
        for (const ButtonChoice& button : ButtonsFor(context->type))
            if (button.id == id) {
                EndDialog(hwnd, id);
                return TRUE;
            }
        return TRUE;
    }
    default: return FALSE;
    }
}

// The message's size in pixels, wrapped in `width`: at blanks, between Japanese characters, and
// inside a word wider than the line (a path) where the line is full.
SIZE MeasureMessage(const DialogFont* font, LPCSTR text, int width)
{
    RECT measure{0, 0, width, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->font);
    DrawTextA(dc, text, -1, &measure, kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{measure.right, measure.bottom};
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner)) owner = nullptr;
    if (!text) text = "";
    const DialogFont* font = DialogFont::System();
    auto toUnitsX = [&](int pixels) { return (pixels * 4 + font->baseX - 1) / font->baseX; };
    auto toUnitsY = [&](int pixels) { return (pixels * 8 + font->baseY - 1) / font->baseY; };
    const DWORD boxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

    std::vector<ButtonChoice> buttons = ButtonsFor(type);
    bool icon = IconFor(type) != nullptr;
    const short margin = 7, buttonWidth = 50, buttonHeight = 14, gap = 4;
    short iconUnitsX = short(icon ? toUnitsX(GetSystemMetrics(SM_CXICON)) : 0);
    short iconUnitsY = short(icon ? toUnitsY(GetSystemMetrics(SM_CYICON)) : 0);
    short textX = short(margin + (icon ? iconUnitsX + margin : 0));

    // The message wraps at two thirds of the screen; a message too tall for the screen so
    // wrapped takes the screen's whole width, and the box is never taller than the screen.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, boxStyle, FALSE, WS_EX_DLGMODALFRAME);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    // Client pixels around the text: the margins and the icon beside it, the buttons below it.
    const int besideText = font->ToPixelsX(textX + margin + 1);
    const int belowAndAbove = font->ToPixelsY(3 * margin + buttonHeight);
    const int roomForText = std::max(1, screenHeight - frameHeight - belowAndAbove);
    SIZE measured = MeasureMessage(font, text, screenWidth * 2 / 3);
    if (measured.cy > roomForText)
        measured = MeasureMessage(font, text, std::max(1, screenWidth - frameWidth - besideText));
    measured.cy = std::min<LONG>(measured.cy, roomForText);

    short textWidth = short(toUnitsX(measured.cx) + 1);
    short textHeight = short(std::max(toUnitsY(measured.cy), 8));
    short bodyHeight = std::max(textHeight, iconUnitsY);
    short buttonsWidth = short(int(buttons.size()) * buttonWidth + (int(buttons.size()) - 1) * gap);
    short width = short(std::max(textX + textWidth + margin, buttonsWidth + 2 * margin));
    short height = short(margin + bodyHeight + margin + buttonHeight + margin);

    std::vector<PnDialogItem> items;
    if (icon) items.push_back({"static", kIconId, "", SS_ICON, margin, margin, iconUnitsX, iconUnitsY, 0});
    short textTop = short(margin + (bodyHeight - textHeight) / 2);
    items.push_back({"static", kTextId, text, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, textX, textTop, textWidth, textHeight, 0});
    short x = short((width - buttonsWidth) / 2), y = short(height - margin - buttonHeight);
    for (size_t i = 0; i < buttons.size(); ++i) {
        DWORD style = WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0) | BS_PUSHBUTTON;
        items.push_back({"button", buttons[i].id, buttons[i].text, style, x, y, buttonWidth, buttonHeight, 0});
        x = short(x + buttonWidth + gap);
    }
    PnDialogTemplate box{};
    box.name = "";
    box.caption = caption ? caption : "エラー";
    box.style = boxStyle;
    box.cx = width;
    box.cy = height;
    box.items = items.data();
    box.itemCount = int(items.size());

    // Headless, the backend records the box and knows the answer a test chose for boxes that
    // no input reaches.
    bool headless = &pn::backend::Backend::Current() == &pn::backend::HeadlessBackend::Get();
    int unattended = headless ? pn::backend::Backend::Current().MessageBox(owner, text, caption, type) : 0;

    BoxContext context{type};
    HWND dialog = DialogManager::Create(box, nullptr, owner, &BoxProc, reinterpret_cast<LPARAM>(&context), true);
    if (!dialog) return 0;
    if (headless) {
        if (pn::dialogs::DialogState* state = DialogManager::StateOf(dialog)) {
            state->hasStarvedAnswer = true;
            state->starvedAnswer = unattended;
        }
    }
    return int(DialogManager::RunModal(dialog, GetWindow(dialog, GW_OWNER)));
}
