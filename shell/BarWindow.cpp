/*
 * Creates, places and paints the windows that the bars share. The two window classes must be
 * registered before any bar window is made. A ribbon starts hidden with no size, and docking then
 * gives it a place, shrinks the caller's rectangle for whatever is docked next, and shows or hides
 * it.
 */
#include "shell/BarWindow.h"

#include "platform/win32/Gdi.h"
#include "shell/Application.h"
#include "shell/SharedGdiResources.h"

namespace {

constexpr int BarExtraBytes = 34;

} // namespace

bool BarWindow::RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    // A ribbon is bound when it is created; a toolbox, made from its template, right after.
    windowClass.lpfnWndProc = ObjectWindowCallback;
    // Takes the larger of the two sizes, so the bytes needed for the window object always fit.
    windowClass.cbWndExtra = BarExtraBytes < ObjectWindowExtraBytes ? ObjectWindowExtraBytes : BarExtraBytes;
    windowClass.hInstance = AppInstance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = RibbonClass;
    if (!RegisterClassA(&windowClass))
        return false;
    windowClass.style = CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ObjectDialogWindowCallback;
    // Windows made from a dialog template need DLGWINDOWEXTRA bytes for the dialog manager; the
    // object's bytes are added to them.
    windowClass.cbWndExtra = DLGWINDOWEXTRA + ObjectWindowExtraBytes;
    windowClass.lpszClassName = ToolboxClass;
    if (!RegisterClassA(&windowClass))
        return false;
    registered = true;
    return true;
}

bool BarWindow::CreateRibbonWindow()
{
    // The pointer travels as void*, so it is first made a WindowObject*, the type it must be cast
    // back to.
    HWND window = CreateWindowExA(0, RibbonClass, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, MainFrameHandle,
                                  nullptr, AppInstance, static_cast<WindowObject*>(this));
    return window != nullptr;
}

void BarWindow::SetShown(bool shown)
{
    shown_ = shown;
    // SW_SHOWNA does not activate the window, so the focus stays where it was.
    if (Exists())
        Show(shown ? SW_SHOWNA : SW_HIDE);
}

// With a rectangle of 0, 0, 800, 600 and a thickness of 20, a top bar gets the window -1, -1, 802
// x 22, and rect->top becomes 21. Below 42 pixels of height the bar is hidden and the rectangle
// stays as it was.
void BarWindow::Dock(RECT* rect, int side, int thickness)
{
    const bool horizontal = side == BarSideTop || side == BarSideBottom;
    const int room = horizontal ? rect->bottom - rect->top : rect->right - rect->left;
    if (!visibleSetting_ || room < 2 * (thickness + 1))
    {
        SetShown(false);
        return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    switch (side)
    {
    case BarSideTop:
        x = rect->left - 1, y = rect->top - 1, width = rect->right - rect->left + 2, height = thickness + 2;
        rect->top += thickness + 1;
        break;
    case BarSideBottom:
        // The edge moves first, because the window starts at the new edge: 600 becomes 579.
        rect->bottom -= thickness + 1;
        x = rect->left - 1, y = rect->bottom, width = rect->right - rect->left + 2, height = thickness + 2;
        break;
    case BarSideLeft:
        x = rect->left - 1, y = rect->top - 1, width = thickness + 2, height = rect->bottom - rect->top + 2;
        rect->left += thickness + 1;
        break;
    default:
        rect->right -= thickness + 1;
        x = rect->right, y = rect->top - 1, width = thickness + 2, height = rect->bottom - rect->top + 2;
        break;
    }
    MoveWindow(GetHwnd(), x, y, width, height, TRUE);
    SetShown(true);
}

void BarWindow::PaintRibbonFace(HDC dc)
{
    RECT client;
    ::GetClientRect(GetHwnd(), &client);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&client, -1, -1);
    HBRUSH face = CreateSolidBrush(ButtonColors.face);
    FillRect(dc, &client, face);
    DeleteObject(face);
}
