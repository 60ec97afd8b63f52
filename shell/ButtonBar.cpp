/*
 * Keeps a bar's buttons in a vector of grid rectangles, paints them and turns mouse input into
 * commands. Layout codes and calls to the other Add methods end in AddButton, which clamps the
 * rectangle and refuses overlaps. WndProc passes mouse messages to handlers that share pressState_
 * and pressedButton_: a press captures the mouse, moves show whether the pointer is still over the
 * button, and a release there runs its command. Presses with CTRL go to CustomMouse instead.
 * PaintButton draws either into the DC of a running Paint or into one it gets itself.
 */
#include "shell/ButtonBar.h"

#include <cstring>

#include "editing/CommandRouter.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/DialogBase.h"
#include "shell/SharedGdiResources.h"
#include "shell/Settings.h"
#include "shell/StandardButtons.h"

bool BarReloading = false;

namespace {

// The codes of a default layout beyond the standard buttons 0..36.
enum LayoutCode : int
{
    CodeVisible = 38,
    // A toolbox reads two numbers after this code, width and height; a ribbon reads one, its
    // thickness.
    CodeSize = 39,
    CodeVerticalFlow = 40,
    CodeGap = 41,
    CodeNextRow = 42,
    CodeTextButton = 43,
    CodeMinchoButton = 44,
    CodeGothicButton = 45,
    CodeEnd = 46,
};

constexpr int NoOperationCommand = 0x2400;
constexpr int VirtualMinchoCommand = 0x1206;
constexpr int VirtualGothicCommand = 0x1207;

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// The strict comparisons let rectangles touch: a button at x 4 beside one at x 0 with width 4
// fails 4 < 0 + 4, so neighbours may stand edge to edge.
bool RectanglesShareInnerPoint(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// Horizontal text from the left edge, vertically centred; vertical text from the top edge,
// horizontally centred; centring along the text when asked.
void DrawBarText(HDC dc, const char* text, const RECT& rect, bool centre, bool vertical, COLORREF colour)
{
    // Clip region, colours, background mode and font are undone together by RestoreDC, so the
    // caller's DC comes back as it was.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, vertical && VerticalSystemFont != nullptr ? static_cast<HGDIOBJ>(VerticalSystemFont)
                                                               : GetStockObject(SYSTEM_FONT));
    SIZE extent = {};
    int length = lstrlenA(text);
    GetTextExtentPoint32A(dc, text, length, &extent);
    int x, y;
    if (vertical)
    {
        // Half a line height right of the centre, for a line that extends leftwards from its
        // starting point: between 2 and 22 with height 16 this gives 20, and the line covers 4 to
        // 20.
        x = (rect.left + rect.right + SystemFontLineHeight) / 2;
        y = centre ? (rect.top + rect.bottom - extent.cx) / 2 : rect.top;
    }
    else
    {
        x = centre ? (rect.left + rect.right - extent.cx) / 2 : rect.left;
        y = (rect.top + rect.bottom - SystemFontLineHeight) / 2;
    }
    TextOutA(dc, x, y, text, length);
    RestoreDC(dc, saved);
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

// The two strings and the layout are kept as pointers, not copied, so they must outlive the bar.
ButtonBar::ButtonBar(int kind, const char* keyBase, const char* displayName, DefaultBarLayout layout)
    : BarWindow(kind), keyBase_(keyBase), displayName_(displayName), defaultLayout_(layout)
{
}

ButtonBar::~ButtonBar()
{
    RemoveAllButtons();
    DropLayoutTexts();
}

bool ButtonBar::CreateToolboxWindow()
{
    HWND window = CreateDialogParamA(AppInstance, ToolboxClass, MainFrameHandle, nullptr, 0);
    if (window == nullptr)
        return false;
    SetHwnd(window);
    // The cast to WindowObject* comes before the conversion to an integer, so code reading this
    // slot must cast back to that same base.
    SetWindowLongPtrA(window, ObjectDialogWindowLong, reinterpret_cast<LONG_PTR>(static_cast<WindowObject*>(this)));
    SetWindowTextA(window, displayName_);
    return true;
}

bool ButtonBar::Overlaps(int x, int y, int width, int height, int except) const
{
    for (int index = 0; index < ButtonCount(); ++index)
    {
        const BarButton& other = buttons_[size_t(index)];
        if (index != except &&
            RectanglesShareInnerPoint(x, y, width, height, other.x, other.y, other.width, other.height))
            return true;
    }
    return false;
}

// Clamping precedes the overlap test, so what is tested is what is stored: x -3 with width 50
// becomes x 0 with width 40.
bool ButtonBar::AddButton(const BarButton& button)
{
    BarButton placed = button;
    placed.x = placed.x < 0 ? 0 : placed.x;
    placed.y = placed.y < 0 ? 0 : placed.y;
    placed.width = Clamp(placed.width, 1, 40);
    placed.height = Clamp(placed.height, 1, 40);
    if (ButtonCount() >= BarButtonLimit || Overlaps(placed.x, placed.y, placed.width, placed.height, -1))
    {
        // The bar owns the text from the call on, so a refusal frees it; the caller must not use
        // or free it after either result.
        delete[] placed.text;
        return false;
    }
    buttons_.push_back(placed);
    return true;
}

// Standard buttons take 4 x 4 units and start with their command's current state, so a checked
// command appears pressed at once. The result is false for a number without a standard button as
// well as for a refused place.
bool ButtonBar::AddStandardButton(int number, int x, int y)
{
    StandardButton* standard = GetStandardButton(number);
    if (standard == nullptr)
        return false;
    return AddButton(BarButton{BarButtonIcon, standard, nullptr, standard->command, x, y, 4, 4, standard->state});
}

bool ButtonBar::AddTextButton(const char* text, int command, int x, int y, int width, int height, bool vertical)
{
    // The buffer has the full capacity however short the text is, because ApplyTextButtonEdit
    // later writes a new text into it in place.
    char* copy = new char[BarTextCapacity];
    CopyBoundedSjis(copy, text != nullptr ? text : "", BarTextCapacity);
    return AddButton(BarButton{vertical ? BarButtonVerticalText : BarButtonText, nullptr, copy, command, x, y, width,
                               height, 0});
}

// Frees the text before the erase drops the pointer to it. Later buttons move down by one index,
// so indexes held elsewhere go stale; an index out of range is ignored.
void ButtonBar::RemoveButton(int index)
{
    if (index < 0 || index >= ButtonCount())
        return;
    delete[] buttons_[size_t(index)].text;
    buttons_.erase(buttons_.begin() + index);
}

void ButtonBar::RemoveAllButtons()
{
    while (!buttons_.empty())
        RemoveButton(ButtonCount() - 1);
}

int ButtonBar::HitTest(POINT point) const
{
    if (ButtonUnit <= 0)
        return -1;
    // A ribbon's buttons lie inside its one-pixel frame.
    int offset = IsToolbox() ? 0 : 1;
    int x = (point.x - offset) / ButtonUnit;
    int y = (point.y - offset) / ButtonUnit;
    // Tested in pixels because integer division rounds towards zero: with 5-pixel units an offset
    // of -3 gives unit 0 and would hit a button in the first column.
    if (point.x - offset < 0 || point.y - offset < 0)
        return -1;
    for (int index = ButtonCount() - 1; index >= 0; --index)
    {
        const BarButton& button = buttons_[size_t(index)];
        if (x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height)
            return index;
    }
    return -1;
}

void ButtonBar::SetThickness(int units)
{
    width_ = height_ = Clamp(units, 4, 40);
    modified_ = true;
}

void ButtonBar::SetToolboxSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void ButtonBar::Resize()
{
    if (IsToolbox())
    {
        width_ = Clamp(width_, 4, 100);
        height_ = Clamp(height_, 4, 100);
        if (Exists())
        {
            // One pixel short of the grid: 8 units of 5 pixels give 39, which leaves the right and
            // bottom frame lines of buttons at the edge outside the client area, as the top and
            // left ones are.
            RECT frame = {0, 0, width_ * ButtonUnit - 1, height_ * ButtonUnit - 1};
            AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(GetHwnd(), GWL_STYLE)), FALSE,
                               DWORD(GetWindowLongPtrA(GetHwnd(), GWL_EXSTYLE)));
            RECT now;
            GetWindowRect(GetHwnd(), &now);
            SetWindowPos(GetHwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The position is checked again because a shrunken window hanging over the left or top
            // edge could end up wholly off the screen.
            MoveOnScreen(now.left, now.top);
        }
    }
    if (Exists())
        InvalidateAll();
}

void ButtonBar::MoveOnScreen(int x, int y)
{
    if (!Exists())
        return;
    RECT window;
    GetWindowRect(GetHwnd(), &window);
    int windowWidth = window.right - window.left;
    int windowHeight = window.bottom - window.top;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x > screenWidth)
        x = screenWidth - windowWidth;
    if (y > screenHeight)
        y = screenHeight - windowHeight;
    if (x + windowWidth <= 0)
        x = 0;
    // The caption must stay reachable: the client's top below the screen's top.
    POINT clientTop = {0, 0};
    ClientToScreen(GetHwnd(), &clientTop);
    // The depth of border and caption stays the same wherever the window stands, so it can be
    // measured before the move. With depth 20, y -19 is kept and y -20 becomes 0.
    int captionDepth = clientTop.y - window.top;
    if (y + captionDepth <= 0)
        y = 0;
    SetWindowPos(GetHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Mirrors the bar about its diagonal: sides, positions and sizes swap x and y, and text changes
// direction, so a 20 x 4 text button at (8, 0) becomes a vertical 4 x 20 one at (0, 8). Buttons
// that did not overlap still do not. Marking the bar as modified is left to the caller.
void ButtonBar::Twist()
{
    if (!IsToolbox())
        return;
    kind_ = kind_ == BarToolbox ? BarToolboxSideways : BarToolbox;
    int swap = width_;
    width_ = height_;
    height_ = swap;
    for (BarButton& button : buttons_)
    {
        swap = button.x, button.x = button.y, button.y = swap;
        swap = button.width, button.width = button.height, button.height = swap;
        if (button.type == BarButtonText)
            button.type = BarButtonVerticalText;
        else if (button.type == BarButtonVerticalText)
            button.type = BarButtonText;
    }
    Resize();
}

// Adds to the buttons already there, so rebuilding needs RemoveAllButtons first. The list must end
// with CodeEnd, as the loop has no other limit.
void ButtonBar::ApplyDefaultLayout(DefaultBarLayout layout)
{
    if (layout == nullptr)
        return;
    int flow = 0;  // along the flow direction
    int across = 0;
    bool vertical = false;
    auto place = [&](int* x, int* y) {
        *x = vertical ? across : flow;
        *y = vertical ? flow : across;
    };
    for (const int* code = layout; *code != CodeEnd; ++code)
    {
        int x = 0, y = 0;
        if (*code >= 0 && *code < StandardButtonCount)
        {
            // Only toolboxes wrap; a ribbon's buttons run on.
            if (IsToolbox() && flow >= (vertical ? height_ : width_))
            {
                // In a horizontal toolbox 8 units wide, the third icon finds flow at 8 and starts
                // the next row at (0, 4).
                flow = 0;
                across += 4;
            }
            place(&x, &y);
            AddStandardButton(*code, x, y);
            flow += 4;
            continue;
        }
        switch (*code)
        {
        case CodeVisible:
            if (!BarReloading)
                visibleSetting_ = true;
            break;
        case CodeSize:
            if (IsToolbox())
            {
                // The increments consume the operands, so the loop does not read them as button
                // numbers. Resize follows at once because it clamps the sides that wrapping
                // compares with flow.
                width_ = *++code;
                height_ = *++code;
                Resize();
            }
            else
            {
                width_ = height_ = *++code;
            }
            break;
        case CodeVerticalFlow:
            vertical = true;
            break;
        case CodeGap:
            flow += 1;
            break;
        case CodeNextRow:
            flow = 0;
            across += 4;
            break;
        case CodeTextButton:
            place(&x, &y);
            AddTextButton("文字ボタン", NoOperationCommand, x, y, vertical ? 4 : 20, vertical ? 20 : 4, vertical);
            flow += 20;
            break;
        case CodeMinchoButton:
        case CodeGothicButton:
            place(&x, &y);
            AddTextButton(*code == CodeMinchoButton ? "明" : "ゴ",
                          *code == CodeMinchoButton ? VirtualMinchoCommand : VirtualGothicCommand, x, y, 4, 4, vertical);
            flow += 4;
            break;
        default:
            break;
        }
    }
}

// The index must be valid; it is not checked. With 6-pixel units, a ribbon button at x 4 with
// width 4 spans 25 to 49, one pixel further right than in a toolbox.
RECT ButtonBar::ButtonRect(int index) const
{
    const BarButton& button = buttons_[size_t(index)];
    int offset = IsToolbox() ? 0 : 1;
    RECT rect = {button.x * ButtonUnit + offset, button.y * ButtonUnit + offset,
                 (button.x + button.width) * ButtonUnit + offset, (button.y + button.height) * ButtonUnit + offset};
    return rect;
}

void ButtonBar::PaintButton(int index)
{
    if (index < 0 || index >= ButtonCount() || !Exists())
        return;
    HDC dc = paintDc_ != nullptr ? paintDc_ : GetDC(GetHwnd());
    BarButton& button = buttons_[size_t(index)];
    RECT rect = ButtonRect(index);
    // The frame lies one pixel outside the grid cell on the top and left, on its last pixel on
    // the bottom and right, so neighbouring buttons share their frame lines.
    RECT frame = {rect.left - 1, rect.top - 1, rect.right, rect.bottom};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inside = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    COLORREF colour = ButtonColors.face;
    if (button.pressed != 0)
    {
        colour = ButtonColors.contrast;
    }
    else
    {
        HBRUSH shadow = CreateSolidBrush(ButtonColors.shadow);
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        // Each pass draws a one-pixel ring and shrinks the inside by it: one ring at 5-pixel
        // units, two at others.
        for (int bevel = ButtonUnit == 5 ? 1 : 2; bevel > 0; --bevel)
        {
            RECT top = {inside.left, inside.top, inside.right, inside.top + 1};
            RECT left = {inside.left, inside.top, inside.left + 1, inside.bottom};
            RECT bottom = {inside.left, inside.bottom - 1, inside.right, inside.bottom};
            RECT right = {inside.right - 1, inside.top, inside.right, inside.bottom};
            FillRect(dc, &top, white);
            FillRect(dc, &left, white);
            FillRect(dc, &bottom, shadow);
            FillRect(dc, &right, shadow);
            InflateRect(&inside, -1, -1);
        }
        DeleteObject(shadow);
    }
    if (button.type != BarButtonIcon)
    {
        FillWith(dc, inside, colour);
        DrawBarText(dc, button.text != nullptr ? button.text : "", inside, true, button.type == BarButtonVerticalText,
                    button.pressed != 0 ? ButtonColors.contrastText : ButtonColors.text);
    }
    else
    {
        HICON icon = button.standard != nullptr ? LoadStandardButtonIcon(button.standard, ButtonUnit) : nullptr;
        if (icon != nullptr)
        {
            // A black face would hide the black picture: drawn on white, then inverted.
            const bool black = (colour & 0xFFFFFF) == 0;
            FillWith(dc, inside, black ? RGB(255, 255, 255) : colour);
            int inset = ButtonUnit == 5 ? 1 : ButtonUnit == 6 ? 3 : 2;
            RECT place = inside;
            InflateRect(&place, -inset, -inset);
            int saved = SaveDC(dc);
            // DrawIcon draws at the system's icon size, which may exceed the place, so clipping
            // keeps it off the bevel.
            IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
            DrawIcon(dc, place.left, place.top, icon);
            RestoreDC(dc, saved);
            if (black)
                InvertRect(dc, &inside);
            if (!CacheButtons)
            {
                // The icon handle lives in the standard button, so it is cleared once destroyed;
                // otherwise a later paint could find a dead handle there.
                DestroyIcon(icon);
                button.standard->icon = nullptr;
            }
        }
        else
        {
            FillWith(dc, inside, colour);
        }
    }
    if (paintDc_ == nullptr)
        ReleaseDC(GetHwnd(), dc);
}

void ButtonBar::SetButtonPressed(int index, int state)
{
    if (index < 0 || index >= ButtonCount() || buttons_[size_t(index)].pressed == state)
        return;
    buttons_[size_t(index)].pressed = state;
    PaintButton(index);
}

// What a button shows when not held down: an icon goes back to its command's state, so a checked
// one stays pressed, and a text button goes to 0.
void ButtonBar::RestoreButtonState(int index)
{
    if (index < 0 || index >= ButtonCount())
        return;
    const BarButton& button = buttons_[size_t(index)];
    SetButtonPressed(index, button.type == BarButtonIcon && button.standard != nullptr ? button.standard->state : 0);
}

void ButtonBar::RefreshButtonStates()
{
    for (int index = 0; index < ButtonCount(); ++index)
    {
        BarButton& button = buttons_[size_t(index)];
        if (button.type != BarButtonIcon || button.standard == nullptr || button.pressed == button.standard->state)
            continue;
        button.pressed = button.standard->state;
        if (IsShown())
            PaintButton(index);
    }
}

void ButtonBar::Paint()
{
    PAINTSTRUCT paint;
    // PaintButton looks at paintDc_, so it must be set before the buttons are drawn and cleared
    // once EndPaint has made the DC invalid.
    paintDc_ = BeginPaint(GetHwnd(), &paint);
    if (IsToolbox())
    {
        RECT client;
        ::GetClientRect(GetHwnd(), &client);
        FillWith(paintDc_, client, ButtonColors.face);
    }
    else
    {
        PaintRibbonFace(paintDc_);
    }
    for (int index = 0; index < ButtonCount(); ++index)
        PaintButton(index);
    EndPaint(GetHwnd(), &paint);
    paintDc_ = nullptr;
}

bool ButtonBar::IsOverPressed(LPARAM lParam) const
{
    // The shorts keep the sign: a captured mouse reports points left of or above the client area
    // as negative, and LOWORD alone would turn -1 into 65535.
    POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    return pressedButton_ >= 0 && HitTest(point) == pressedButton_;
}

void ButtonBar::OnLeftPress(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsModalDialogRunning())
    {
        MessageBeep(0);
        return;
    }
    if (pressState_ != BarNotPressed)
        CancelPress(true);
    if ((wParam & MK_CONTROL) != 0)
    {
        CustomMouse(message, wParam, lParam);
        return;
    }
    if ((wParam & MK_SHIFT) != 0)
        return;
    POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    int index = HitTest(point);
    if (index < 0)
        return;
    // Capture brings the release here even when it happens outside the bar; without it the button
    // would stay pressed.
    SetCapture(GetHwnd());
    pressState_ = BarButtonPressed;
    pressedButton_ = index;
    pressedShown_ = true;
    SetButtonPressed(index, 1);
}

void ButtonBar::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (pressState_ == BarCustomDrag)
    {
        TrackCustomDrag(lParam);
        return;
    }
    if (pressState_ == BarButtonPressed)
    {
        bool over = IsOverPressed(lParam);
        if (over != pressedShown_)
        {
            pressedShown_ = over;
            if (over)
                SetButtonPressed(pressedButton_, 1);
            else
                RestoreButtonState(pressedButton_);
        }
        return;
    }
    (void)wParam;
    if (GuideButton)
    {
        POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        int index = HitTest(point);
        ShowButtonGuide(index >= 0 ? buttons_[size_t(index)].command : 0);
    }
}

void ButtonBar::OnLeftRelease(WPARAM wParam, LPARAM lParam)
{
    if (pressState_ == BarCustomDrag)
    {
        CustomMouse(WM_LBUTTONUP, wParam, lParam);
        return;
    }
    if (pressState_ != BarButtonPressed)
    {
        OnMouseMove(wParam, lParam);
        return;
    }
    ReleaseCapture();
    int index = pressedButton_;
    // Must be asked before pressedButton_ is reset, because the test compares with it.
    bool over = IsOverPressed(lParam);
    pressState_ = BarNotPressed;
    pressedButton_ = -1;
    RestoreButtonState(index);
    // The command comes last, when the press is fully undone: it may open a dialog or start
    // another message loop that brings new mouse messages here.
    if (over)
        RunCommandId(buttons_[size_t(index)].command);
}

void ButtonBar::CancelPress(bool beep)
{
    if (pressState_ == BarCustomDrag)
    {
        EndCustomDrag(beep);
        return;
    }
    if (pressState_ == BarButtonPressed)
    {
        ReleaseCapture();
        int index = pressedButton_;
        pressState_ = BarNotPressed;
        pressedButton_ = -1;
        RestoreButtonState(index);
        if (beep)
            MessageBeep(0);
    }
}

void ButtonBar::OnRightPress()
{
    if (pressState_ != BarNotPressed)
    {
        CancelPress(true);
        return;
    }
    if (IsModalDialogRunning())
    {
        MessageBeep(0);
        return;
    }
    if (IsToolbox())
        ToggleToolboxes();
}

void ButtonBar::DrawCaption(bool active)
{
    DefWindowProcA(GetHwnd(), WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

namespace {

// Shared by all bars and set from WM_ACTIVATEAPP, so toolbox captions follow the application
// rather than their own window.
bool ApplicationInactive = false;

} // namespace

LRESULT ButtonBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    // Reports the background as erased, because Paint fills the face itself and erasing first
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLeftPress(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnLeftRelease(wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (!IsToolbox() && pressState_ == BarNotPressed && !IsModalDialogRunning())
            return DefWindowProcA(GetHwnd(), message, wParam, lParam);
        OnRightPress();
        return 0;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        OnRightPress();
        return 0;
    case WM_NCLBUTTONDOWN:
        // SHIFT is added so that CustomMouse picks the bar itself instead of hit-testing the point
        // 0, which could name a button in the corner.
        if (IsToolbox() && wParam == HTCAPTION && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
        {
            // A CTRL press on the caption is a press on the bar itself.
            CustomMouse(WM_LBUTTONDOWN, MK_CONTROL | MK_SHIFT | MK_LBUTTON, 0);
            return 0;
        }
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (IsToolbox() && wParam == HTCAPTION)
        {
            Twist();
            modified_ = true;
            return 0;
        }
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Any other mouse or keyboard message ends a drag.
        if (pressState_ == BarCustomDrag)
            CancelPress(true);
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // WM_CAPTURECHANGED is swallowed on purpose: ReleaseCapture sends it while pressState_ is
        // still set, and cancelling then would interfere with the release in progress.
        if (pressState_ != BarNotPressed && message == WM_CANCELMODE)
            CancelPress(false);
        return 0;
    case WM_MOUSEACTIVATE:
        // Clicks are still delivered, but the toolbox does not take activation from the window the
        // user works in.
        if (IsToolbox())
            return MA_NOACTIVATE;
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_SETFOCUS:
        if (IsToolbox() && MainFrameHandle != nullptr)
        {
            // Hands the focus back to the main frame. Posted rather than sent, so it arrives after
            // the current focus change is finished.
            PostMessageA(MainFrameHandle, WM_SETFOCUS, reinterpret_cast<WPARAM>(GetHwnd()), 0);
            return 0;
        }
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_NCACTIVATE:
        if (IsToolbox())
            return DefWindowProcA(GetHwnd(), WM_NCACTIVATE, ApplicationInactive ? FALSE : TRUE, lParam);
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    case WM_ACTIVATEAPP:
        ApplicationInactive = wParam == FALSE;
        if (IsToolbox())
            DrawCaption(!ApplicationInactive);
        return 0;
    case WM_KILLFOCUS:
        if (IsToolbox() && ApplicationInactive)
            DrawCaption(false);
        return 0;
    case WM_CLOSE:
        SetShown(false);
        visibleSetting_ = false;
        modified_ = true;
        return 0;
    default:
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    }
}
