// Metrics and colours, the bell, help, the layer's message box, timers, hooks, caret, cursors.
#include "platform/backend/Backend.h"
#include "platform/gdi/PictureTable.h"
#include "platform/user/Caret.h"
#include "platform/user/HookChain.h"
#include "platform/user/InputRouter.h"
#include "platform/user/SystemCursors.h"
#include "platform/user/SystemLook.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowSystem.h"

using namespace pn::user;

namespace {

Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// The system cursors: handles that stand for the shapes the layer knows by id.
struct SystemCursor {
    // The id is what LoadCursorA matches; the handle is the address of the entry itself.
    WORD id;
};
// The table must stay static and in place, since handles given out are pointers into it.
SystemCursor kSystemCursors[] = {{32512}, {32513}, {32514}, {32515}, {32516}, {32642},
                                 {32643}, {32644}, {32645}, {32646}, {32648}};

int cursorShowCount = 0;

}  // namespace

WORD pn::user::SystemCursorId(HCURSOR cursor)
{
    // Compares addresses only and never reads through cursor, so null or a handle of another kind
    // simply gives 0.
    for (const SystemCursor& system : kSystemCursors)
        if (reinterpret_cast<HCURSOR>(const_cast<SystemCursor*>(&system)) == cursor) return system.id;
    return 0;
}

int GetSystemMetrics(int index) { return SystemLook::Metric(index); }
DWORD GetSysColor(int index) { return SystemLook::Colour(index); }
HBRUSH GetSysColorBrush(int index) { return SystemLook::ColourBrush(index); }

BOOL SetSysColors(int count, const INT* elements, const COLORREF* colours)
{
    return SystemLook::SetColours(count, elements, colours) ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type)
{
    pn::backend::Backend::Current().Beep(type);
    return TRUE;
}

BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    pn::backend::Backend::Current().Help(hwnd, helpFile, command, data);
    return TRUE;
}

// MessageBoxA is a dialog of the layer (platform/dialogs).

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return TimerTable::Get().Set(hwnd, id, elapse, proc, pn::backend::Backend::Current().Now());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return TimerTable::Get().Kill(hwnd, id) ? TRUE : FALSE; }

// Only message filter hooks are supported; other kinds get a null handle. The module and thread
// arguments are ignored.
HHOOK SetWindowsHookExA(int hookId, HOOKPROC proc, HINSTANCE, DWORD)
{
    return hookId == WH_MSGFILTER ? HookChain::Get().Add(proc) : nullptr;
}

BOOL UnhookWindowsHookEx(HHOOK hook) { return HookChain::Get().Remove(hook) ? TRUE : FALSE; }

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return HookChain::Get().CallAfter(hook, code, wParam, lParam);
}

BOOL CallMsgFilterA(LPMSG msg, int code)
{
    if (!msg) return FALSE;
    // The message travels as lParam with wParam 0. A nonzero answer means a hook has dealt with
    // it, and SystemLoops::TrackMouse then skips that message.
    return HookChain::Get().CallFirst(code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    return Caret::Get().Create(Lookup(hwnd), bitmap, width, height) ? TRUE : FALSE;
}

BOOL DestroyCaret() { return Caret::Get().Destroy() ? TRUE : FALSE; }
BOOL SetCaretPos(int x, int y) { return Caret::Get().SetPosition(x, y) ? TRUE : FALSE; }

BOOL GetCaretPos(LPPOINT point)
{
    // Without an owner there is no caret position to report, and point is left untouched.
    if (!point || !Caret::Get().Owner()) return FALSE;
    *point = Caret::Get().Position();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    // A null handle is allowed and goes on as a null window, while a handle that does not resolve
    // fails. HideCaret draws the same line.
    Window* window = hwnd ? Lookup(hwnd) : nullptr;
    if (hwnd && !window) return FALSE;
    return Caret::Get().Show(window) ? TRUE : FALSE;
}

BOOL HideCaret(HWND hwnd)
{
    Window* window = hwnd ? Lookup(hwnd) : nullptr;
    if (hwnd && !window) return FALSE;
    return Caret::Get().Hide(window) ? TRUE : FALSE;
}

// Milliseconds.
UINT GetCaretBlinkTime() { return 530; }

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!name) return nullptr;
    // Without an instance, a numeric name means a system cursor: 32512 yields the address of the
    // first table entry, which SystemCursorId turns back into 32512. An unlisted number gives null
    // and is not tried as a resource.
    if (!instance && IS_INTRESOURCE(name)) {
        WORD id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
        for (SystemCursor& cursor : kSystemCursors)
            if (cursor.id == id) return reinterpret_cast<HCURSOR>(&cursor);
        return nullptr;
    }
    // Named cursors, and numbered ones given with an instance, come from the picture table. It is
    // asked by name alone; instance is not passed on.
    return reinterpret_cast<HCURSOR>(pn::gdi::PictureTable::SharedIcon(pn::gdi::PictureTable::kCursor, name, false));
}

// Hands back the cursor it replaces so that a caller can restore it later. Null is stored like any
// other value.
HCURSOR SetCursor(HCURSOR cursor)
{
    InputRouter& router = InputRouter::Get();
    HCURSOR previous = router.currentCursor;
    router.currentCursor = cursor;
    return previous;
}

HCURSOR GetCursor() { return InputRouter::Get().currentCursor; }

// System and resource cursors are shared: nothing to free.
BOOL DestroyCursor(HCURSOR cursor) { return cursor ? TRUE : FALSE; }

// Calls nest, and the count may go below zero: from 0, two hides give -2 and it takes two shows to
// return to 0. The result is the count after the change.
int ShowCursor(BOOL show)
{
    cursorShowCount += show ? 1 : -1;
    return cursorShowCount;
}
