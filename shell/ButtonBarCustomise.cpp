// Customise mode: CTRL + drag copies or moves a button, dragging it off every bar removes it,
// CTRL + click edits a text button or the bar, CTRL + SHIFT + click edits the bar.
#include "shell/ButtonBar.h"

#include <cstring>

#include "editing/CommandRouter.h"
#include "foundation/SjisText.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/BarDialogs.h"
#include "shell/Bars.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/ScreenCust.h"
#include "shell/SettingsFile.h"

// While false, a CTRL press on a bar just beeps and no drag cursors are loaded.
bool CustomiseMode = false;

namespace {

// States 0 to 3 index DragCursors and choose the letter of a cursor's resource name; DragArrow
// lies outside the array and so falls back to the system arrow.
enum DragCursorState : int
{
    DragAllowed = 0,
    DragRefused = 1,
    DragRemoves = 2,
    DragNotMoved = 3,
    DragArrow = -1,
};

HCURSOR DragCursors[4] = {};

// One drag exists at a time for all bars. press is in the source's client pixels, x and y in the
// target's units; those two and target count only while state is DragAllowed.
struct CustomDrag
{
    bool active = false;
    ButtonBar* source = nullptr;
    int button = -1; // -1: the bar itself
    POINT press = {};
    int state = DragArrow;
    ButtonBar* target = nullptr;
    int x = 0, y = 0;
};

CustomDrag Drag;

ButtonBar* ShownBarOfWindow(HWND window)
{
    for (int number = 0; number < BarCount; ++number)
    {
        ButtonBar* bar = GetBar(number);
        if (bar != nullptr && bar->IsShown() && bar->GetHwnd() == window)
            return bar;
    }
    return nullptr;
}

void ShowNotCustomizable(const char* what)
{
    ShowMessageF("この%sはカスタマイズできません。", MB_ICONEXCLAMATION, what);
}

} // namespace

void LoadDragCursors()
{
    FreeDragCursors();
    if (!CustomiseMode)
        return;
    for (int state = 0; state < 4; ++state)
    {
        char name[8];
        // With a 5-pixel unit and state 2 the name is C5C, so the cursors must be loaded again
        // when ButtonUnit changes.
        wnsprintfA(name, int(sizeof name), "C%d%c", ButtonUnit, 'A' + state);
        DragCursors[state] = LoadCursorA(AppInstance, name);
    }
}

void FreeDragCursors()
{
    for (HCURSOR& cursor : DragCursors)
    {
        if (cursor != nullptr)
            DestroyCursor(cursor);
        cursor = nullptr;
    }
}

void SetDragCursor(int state)
{
    HCURSOR cursor = state >= 0 && state < 4 ? DragCursors[state] : nullptr;
    SetCursor(cursor != nullptr ? cursor : LoadCursorA(nullptr, IDC_ARROW));
}

int RunScreenCust(bool isQuery)
{
    if (isQuery)
        return CustomiseMode ? CommandChecked : 0;
    ScreenCust dialog(CustomiseMode);
    if (dialog.RunModal() == IDOK)
        CustomiseMode = dialog.IsCustomizable();
    LoadDragCursors();
    return 0;
}

void ButtonBar::CustomMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        // Ended through the source, since EndCustomDrag resets the pressState_ and capture of the
        // bar it is called on.
        if (Drag.active)
        {
            Drag.source->EndCustomDrag(true);
            return;
        }
        if (!CustomiseMode)
        {
            MessageBeep(0);
            return;
        }
        SetCapture(GetHwnd());
        Drag = CustomDrag();
        Drag.active = true;
        Drag.source = this;
        Drag.press = POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
        Drag.button = (wParam & MK_SHIFT) != 0 ? -1 : HitTest(Drag.press);
        Drag.state = DragNotMoved;
        pressState_ = BarCustomDrag;
        SetDragCursor(Drag.state);
        return;
    }
    case WM_MOUSEMOVE:
        TrackCustomDrag(lParam);
        return;
    case WM_LBUTTONUP:
        break;
    default:
        CancelPress(true);
        return;
    }
    if (!Drag.active)
        return;
    // One more tracking step makes the drop use the release point, not that of the last move.
    TrackCustomDrag(lParam);
    // Copied out because EndCustomDrag clears Drag before these are used.
    ButtonBar* source = Drag.source;
    ButtonBar* target = Drag.target;
    const int index = Drag.button;
    const int dropX = Drag.x;
    const int dropY = Drag.y;
    switch (Drag.state)
    {
    case DragAllowed:
    {
        EndCustomDrag(false);
        if (target->ButtonCount() >= BarButtonLimit)
        {
            MessageBarPrintf("Too many buttons on ribbon.");
            MessageBeep(0);
            return;
        }
        BarButton copy = source->ButtonAt(index);
        // The copy gets its own buffer: sharing the pointer would free one text twice, and
        // RemoveButton below may free the original's first.
        if (copy.text != nullptr)
        {
            char* text = new char[BarTextCapacity];
            CopyBoundedSjis(text, copy.text, BarTextCapacity);
            copy.text = text;
        }
        copy.x = dropX;
        copy.y = dropY;
        // DragAllowed already rules out other buttons, so an overlap here is with the dragged
        // button itself and makes this a move. A button 4 units wide at x 4 dropped at x 6 in its
        // row moves; dropped at x 8 it is copied.
        if (source->IsCustomizable() && target == source &&
            source->Overlaps(copy.x, copy.y, copy.width, copy.height, -1))
            source->RemoveButton(index);
        target->AddButton(copy);
        // A copy leaves its source as it was.
        target->SetModified(true);
        target->InvalidateAll();
        return;
    }
    case DragRemoves:
        EndCustomDrag(false);
        source->RemoveButton(index);
        source->SetModified(true);
        source->InvalidateAll();
        return;
    case DragNotMoved:
        EndCustomDrag(false);
        // Put back for Customize, which reads the pressed button from Drag.
        Drag.source = source;
        Drag.button = index;
        source->Customize();
        return;
    default:
        EndCustomDrag(true);
        return;
    }
}

void ButtonBar::TrackCustomDrag(LPARAM lParam)
{
    if (!Drag.active || Drag.source != this)
        return;
    POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    const int dx = point.x - Drag.press.x;
    const int dy = point.y - Drag.press.y;
    // A press on the bar itself stays a click however far the mouse goes. A button starts moving
    // at a full unit: with unit 5, 4 pixels are still a click, 5 are a drag, and coming back does
    // not undo that.
    if (Drag.state == DragNotMoved &&
        (Drag.button < 0 || (dx > -ButtonUnit && dx < ButtonUnit && dy > -ButtonUnit && dy < ButtonUnit)))
        return;
    Drag.state = customizable_ ? DragRemoves : DragRefused;
    Drag.target = nullptr;
    POINT screen = point;
    ClientToScreen(GetHwnd(), &screen);
    ButtonBar* over = ShownBarOfWindow(WindowFromPoint(screen));
    if (over != nullptr)
    {
        POINT inside = screen;
        ScreenToClient(over->GetHwnd(), &inside);
        RECT client;
        ::GetClientRect(over->GetHwnd(), &client);
        if (PtInRect(&client, inside))
        {
            Drag.state = DragRefused;
            if (over->IsCustomizable())
            {
                // With unit 8 and the pointer at pixel 50, (4 + 50) / 8 - 2 gives unit 4: the
                // button covers pixels 32 to 64, its middle next to the pointer.
                Drag.target = over;
                // The pointer sits in the middle of a 4 x 4 button.
                Drag.x = (ButtonUnit / 2 + inside.x) / ButtonUnit - 2;
                Drag.y = (ButtonUnit / 2 + inside.y) / ButtonUnit - 2;
                const BarButton& dragged = buttons_[size_t(Drag.button)];
                // Negative places are refused since AddButton would shift them to 0, away from
                // where the pointer is. Over its own bar the dragged button is left out of the
                // test, so it can move by less than its size.
                if (Drag.x >= 0 && Drag.y >= 0 &&
                    !over->Overlaps(Drag.x, Drag.y, dragged.width, dragged.height, over == this ? Drag.button : -1))
                    Drag.state = DragAllowed;
            }
        }
    }
    SetDragCursor(Drag.state);
}

void ButtonBar::EndCustomDrag(bool beep)
{
    // Capture may already have passed to another window, which must keep it.
    if (GetCapture() == GetHwnd())
        ReleaseCapture();
    SetDragCursor(DragArrow);
    Drag = CustomDrag();
    pressState_ = BarNotPressed;
    if (beep)
        MessageBeep(0);
}

void ButtonBar::ApplyTextButtonEdit(int index, const char* text, int command, int width, int height, bool vertical)
{
    if (index < 0 || index >= ButtonCount())
        return;
    BarButton& button = buttons_[size_t(index)];
    // Needs a text button: the copy relies on a buffer of BarTextCapacity bytes, which icon
    // buttons lack.
    CopyBoundedSjis(button.text, text, BarTextCapacity);
    button.type = vertical ? BarButtonVerticalText : BarButtonText;
    button.command = command;
    button.width = width < 1 ? 1 : width > 40 ? 40 : width;
    button.height = height < 1 ? 1 : height > 40 ? 40 : height;
    modified_ = true;
    InvalidateAll();
}

void ButtonBar::RestoreLayout(bool fromStartup)
{
    // The buffer is obtained before anything is removed, so a failure leaves the bar as it was.
    if (fromStartup && !AllocSettingsBuffer())
    {
        ReportNoMemoryForWork();
        return;
    }
    modified_ = true;
    RemoveAllButtons();
    BarReloading = true;
    if (fromStartup)
        Load();
    else
        ApplyDefaultLayout(defaultLayout_);
    BarReloading = false;
    if (fromStartup)
        FreeSettingsBuffer();
    Resize();
    RelayoutMainFrame();
}

void ButtonBar::Customize()
{
    const int index = Drag.button;
    // Cleared before a dialog opens, so nothing of this click remains in Drag while it runs.
    Drag = CustomDrag();
    // The bar itself (-1) and icon buttons both lead to the bar's dialog.
    const bool onText = index >= 0 && index < ButtonCount() && buttons_[size_t(index)].type != BarButtonIcon;
    if (!customizable_)
    {
        ShowNotCustomizable(onText ? "文字ボタン" : "ツールボックス");
        return;
    }
    if (onText)
    {
        const BarButton& button = buttons_[size_t(index)];
        TextButtonRecord record = {this, index, {}, button.width, button.height, button.type == BarButtonVerticalText,
                                   button.command};
        CopyBoundedSjis(record.text, button.text != nullptr ? button.text : "", int(sizeof record.text));
        TextButtonDialog dialog(record);
        // The dialog was given a copy of the text, so any other result leaves the button
        // unchanged.
        if (dialog.RunModal() == 1)
        {
            const TextButtonRecord& edited = dialog.Result();
            ApplyTextButtonEdit(index, edited.text, edited.command, edited.width, edited.height, edited.vertical);
        }
        return;
    }
    BarSettingsDialog dialog(IsToolbox(), displayName_, width_, IsToolbox() ? height_ : 0);
    dialog.RunModal();
    switch (dialog.Result())
    {
    case IDOK:
        if (IsToolbox())
        {
            if (dialog.Width() != width_ || dialog.Height() != height_)
            {
                width_ = dialog.Width();
                height_ = dialog.Height();
                modified_ = true;
                Resize();
            }
        }
        else if (dialog.Width() != width_)
        {
            // The ribbon's thickness takes room from the main frame, hence the new layout;
            // SetThickness clamps the value and marks the change.
            SetThickness(dialog.Width());
            RelayoutMainFrame();
        }
        return;
    case StandardLayoutButton:
        RestoreLayout(false);
        return;
    case StartupLayoutButton:
        RestoreLayout(true);
        return;
    default:
        return;
    }
}
