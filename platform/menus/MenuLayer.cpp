/*
 * Hands the window manager its entry points for menus and MDI and registers the window class of
 * open popups. From then on bars are drawn with the highlight the tracker reports, and a popup
 * window paints the level found in its user data.
 */
#include "platform/menus/MenuLayer.h"

#include "platform/controls/MdiClient.h"
#include "platform/menus/MenuTracker.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"

namespace pn::menus {

namespace {

// The window of an open popup menu; the menu loop keeps what it shows in the user data.
LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A click in a popup must not take activation from the window that opened it.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Claims the background as erased, since DrawPopup fills the whole area and a separate erase
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        auto* view = reinterpret_cast<MenuTracker::Level*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // The level may not be set yet, or its menu may have been destroyed while the window is
        // open. BeginPaint and EndPaint run regardless, or WM_PAINT would keep coming back.
        if (view && view->menu->IsAlive())
            MenuLook::DrawPopup(view->menu, hdc, view->layout, view->selected);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void DrawBar(HWND hwnd, HMENU handle, HDC hdc, const RECT& bar)
{
    Menu* menu = Menu::FromHandle(handle);
    if (menu) MenuLook::DrawBar(menu, hdc, bar, MenuTracker::BarHighlight(hwnd));
}

HMENU LoadClassMenu(HINSTANCE instance, LPCSTR name) { return LoadMenuA(instance, name); }

bool installed = false;

}  // namespace

void InstallMenuLayer()
{
    if (installed) return;
    // Set before the work, so a call that re-enters during registration returns at once.
    installed = true;
    pn::user::LayerExtensions& extensions = pn::user::WindowSystem::Get().extensions;
    extensions.menuLoop = &MenuTracker::RunForWindow;
    extensions.inMenuLoop = &MenuTracker::InLoop;
    extensions.loadClassMenu = &LoadClassMenu;
    extensions.drawMenuBar = &DrawBar;
    extensions.activateMdiChildOf = &pn::controls::MdiClient::ActivateChildOf;
    WNDCLASSA popup{};
    popup.style = CS_SAVEBITS | CS_GLOBALCLASS;
    popup.lpfnWndProc = &PopupProc;
    popup.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    popup.lpszClassName = "#32768";
    RegisterClassA(&popup);
    pn::controls::MdiClient::RegisterClass();
}

}  // namespace pn::menus
