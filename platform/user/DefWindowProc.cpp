// The default answers to messages, from the layer's non-client layout.
#include "platform/user/MessageQueue.h"
#include "platform/user/NonClient.h"
#include "platform/user/SystemLoops.h"
#include "platform/user/SystemLook.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <cstring>

using namespace pn::user;

namespace {

// Set while Alt is down and no other key has come through here since. One flag serves all windows.
bool altAlone = false;

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

HCURSOR SizingCursor(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursorA(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursorA(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTSIZE: return LoadCursorA(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursorA(nullptr, IDC_SIZENESW);
    default: return nullptr;
    }
}

// A child asks its parent first, and a nonzero answer ends the matter, so an outer window can
// override the cursor. The return value carries the same meaning to the caller: TRUE means the
// cursor is settled.
LRESULT SetCursorDefault(Window* window, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    if (window->IsChild() && system.Send(window->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The cast through SHORT keeps the sign: HTERROR is -2 and arrives as 0xFFFE in the low word.
    int hit = SHORT(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    if (hit == HTERROR) {
        // Beeps for a button press only, not for each mouse move over the window.
        if (IsButtonDown(mouse)) MessageBeep(0);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    }
    if (hit == HTCLIENT) {
        // The class cursor of the window under the mouse, also when a parent answers for it.
        Window* under = system.FromHandle(reinterpret_cast<HWND>(wParam));
        WindowClass* windowClass = under ? under->windowClass : window->windowClass;
        if (windowClass && windowClass->cursor) {
            SetCursor(windowClass->cursor);
            return TRUE;
        }
        return FALSE;
    }
    if (HCURSOR sizing = SizingCursor(hit)) {
        SetCursor(sizing);
        return TRUE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

// Answers 0 when the class has no background brush, which tells the sender that nothing was
// erased.
LRESULT EraseDefault(Window* window, HDC hdc)
{
    HBRUSH brush = window->windowClass ? window->windowClass->background : nullptr;
    if (!brush) return 0;
    // A class brush may be a system colour index plus one.
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
    // COLOR_WINDOW is 5, so a class registers it as 6, and 6 - 1 finds the colour again. Values
    // above COLOR_COUNT are taken as real brush handles.
    if (value <= COLOR_COUNT) brush = SystemLook::ColourBrush(int(value) - 1);
    RECT client = window->ClientArea();
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT SysCommandDefault(Window* window, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The low four bits carry a hit code or direction, not the command: 0xF002 is SC_SIZE with
    // direction 2. MoveOrSize gets the whole value because it needs those bits.
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        if (!(window->windowClass && (window->windowClass->style & CS_NOCLOSE))) system.Send(window, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE: system.Show(window, SW_MINIMIZE); break;
    case SC_MAXIMIZE: system.Show(window, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: system.Show(window, SW_RESTORE); break;
    case SC_MOVE:
    case SC_SIZE: SystemLoops::MoveOrSize(window, UINT(wParam), point); break;
    case SC_VSCROLL: SystemLoops::TrackScrollBar(window, SB_VERT, point); break;
    case SC_HSCROLL: SystemLoops::TrackScrollBar(window, SB_HORZ, point); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        // Without a menu loop installed, the menu commands do nothing.
        if (system.extensions.menuLoop) system.extensions.menuLoop(window->handle, wParam, lParam);
        break;
    default: break;
    }
    return 0;
}

// Turns a press on the frame into the matching WM_SYSCOMMAND, sent to the window itself so that
// its own procedure can act on it before the default does.
LRESULT NcButtonDownDefault(Window* window, WPARAM hit, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    HWND hwnd = window->handle;
    switch (int(hit)) {
    case HTCAPTION: return system.Send(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    // Maps the hit codes onto directions 1 to 8: HTLEFT, 10, gives SC_SIZE + 1 and HTBOTTOMRIGHT,
    // 17, gives SC_SIZE + 8.
    case HTBOTTOMRIGHT: return system.Send(window, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
    case HTVSCROLL: return system.Send(window, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
    case HTHSCROLL: return system.Send(window, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
    case HTMENU:
    case HTSYSMENU: return system.Send(window, WM_SYSCOMMAND, SC_MOUSEMENU + hit, lParam);
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON: {
        // The window may be destroyed while the button is tracked, so it is looked up again by its
        // saved handle before the pointer is used.
        if (!SystemLoops::PressCaptionButton(window, int(hit)) || !system.FromHandle(hwnd)) return 0;
        WPARAM command = hit == HTCLOSE       ? SC_CLOSE
                         : hit == HTMINBUTTON ? (window->IsIconic() ? SC_RESTORE : SC_MINIMIZE)
                                              : (window->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
        // Without the matching style the press is still tracked, but no command follows.
        if ((hit == HTMAXBUTTON && !(window->style & WS_MAXIMIZEBOX)) ||
            (hit == HTMINBUTTON && !(window->style & WS_MINIMIZEBOX)))
            return 0;
        return system.Send(window, WM_SYSCOMMAND, command, lParam);
    }
    default: return 0;
    }
}

}  // namespace

// Most input is answered by sending a further message, such as a caption press becoming
// WM_SYSCOMMAND, so a window can step in at each stage. A handle that names no window gets 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    Window* window = system.FromHandle(hwnd);
    if (!window) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // lpszName may hold an integer resource id instead of a pointer, and must not be read as
        // text then.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) window->text = create->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        if (lParam) {
            // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
            // proposed window; otherwise it points to a plain RECT. Either way the client
            // rectangle replaces it in place.
            RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
            *rect = NonClient::ClientFor(window, *rect);
        }
        return 0;
    case WM_NCHITTEST: return NonClient::HitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        if (window->IsShownOnScreen()) NonClient::Draw(window);
        return 0;
    case WM_NCACTIVATE:
        NonClient::SetCaptionActive(window, wParam != 0);
        return TRUE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && !system.suppressActivateFocus) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (window->IsChild()) {
            // Any nonzero answer from the parent wins; only 0 leads to plain activation.
            LRESULT answer = system.Send(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (answer) return answer;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorDefault(window, wParam, lParam);
    case WM_ERASEBKGND: return EraseDefault(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region even though nothing is drawn. Without it WM_PAINT
        // would keep coming back.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SysCommandDefault(window, wParam, lParam);
    case WM_NCLBUTTONDOWN: return NcButtonDownDefault(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (window->style & WS_MAXIMIZEBOX))
            return system.Send(window, WM_SYSCOMMAND, window->IsZoomed() || window->IsIconic() ? SC_RESTORE : SC_MAXIMIZE,
                               lParam);
        if (wParam == HTSYSMENU && (window->style & WS_SYSMENU)) return system.Send(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_KEYDOWN:
        altAlone = false;
        return 0;
    case WM_SYSKEYDOWN:
        // The menu opens on the release of Alt pressed alone; any other key in between cancels that.
        if (wParam == VK_MENU) {
            // Bit 30 is set when the key was already down. Ignoring those repeats keeps a held Alt
            // from arming the flag again after another key cleared it.
            if (!(lParam & (LPARAM(1) << 30))) altAlone = true;
            return 0;
        }
        altAlone = false;
        // Bit 29 says Alt is held. Alt+F4 in a child closes its top-level window, unless that
        // window's class forbids closing.
        if (wParam == VK_F4 && (lParam & (LPARAM(1) << 29))) {
            Window* top = window->TopLevel();
            if (top->windowClass && (top->windowClass->style & CS_NOCLOSE)) return 0;
            return system.Send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // A key consumed on the way (an accelerator) never reaches the window; the queue saw it.
        if ((wParam == VK_MENU && altAlone && MessageQueue::Get().LastKeyDown() == VK_MENU) || wParam == VK_F10) {
            altAlone = false;
            return system.Send(window->TopLevel(), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt with a character: the menu looks for that mnemonic.
        if ((lParam & (LPARAM(1) << 29)) && wParam != VK_RETURN && wParam != VK_ESCAPE)
            return system.Send(window->TopLevel(), WM_SYSCOMMAND, SC_KEYMENU, wParam);
        return 0;
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (NonClient::HasCaption(window->style)) window->ncDirty = true;
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        size_t length = window->text.size();
        // wParam counts the terminating zero, so a buffer of 6 holds 5 bytes of text.
        if (length > wParam - 1) {
            length = wParam - 1;
            // Never leave a lead byte without its trail.
            size_t cut = 0;
            while (cut < length) cut += IsDBCSLeadByte(BYTE(window->text[cut])) ? 2 : 1;
            if (cut > length) length = cut - 2;
        }
        std::memcpy(buffer, window->text.data(), length);
        buffer[length] = 0;
        return LRESULT(length);
    }
    // Counts bytes, so a double-byte character adds two.
    case WM_GETTEXTLENGTH: return LRESULT(window->text.size());
    case WM_SETREDRAW:
        window->redrawSuspended = wParam == 0;
        return 0;
    case WM_CANCELMODE:
        // Another window's capture is left alone.
        if (system.capture == window) ReleaseCapture();
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    default: return 0;
    }
}
