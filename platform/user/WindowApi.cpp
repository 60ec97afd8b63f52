// Classes, windows, their geometry, texts and data.
#include "platform/user/NonClient.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Strings.h"

#include <cstring>
#include <strings.h>

using namespace pn::user;

namespace {

Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// Copies a value out of the window's extra bytes. The whole value must fit: with 8 extra bytes, a
// 4-byte read at offset 4 succeeds and an 8-byte read there fails. On failure the output is left
// untouched.
template <class T> bool ReadExtra(const Window* window, int offset, T* value)
{
    if (offset < 0 || size_t(offset) + sizeof(T) > window->extra.size()) return false;
    // The offset is the caller's and need not be aligned for T, hence a byte copy and not a
    // pointer cast.
    std::memcpy(value, window->extra.data() + offset, sizeof(T));
    return true;
}

template <class T> bool WriteExtra(Window* window, int offset, T value, T* previous)
{
    // Reading the old value doubles as the range check, so a refused write changes neither the
    // bytes nor the previous value.
    if (!ReadExtra(window, offset, previous)) return false;
    std::memcpy(window->extra.data() + offset, &value, sizeof(T));
    return true;
}

// Serves the negative indices, which name fields of the window and not offsets into its extra
// bytes. An index without a case reads as 0.
LONG_PTR GetSpecial(Window* window, int index)
{
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->parent->handle
                                                            : window->owner ? window->owner->handle : nullptr);
    case GWLP_ID: return reinterpret_cast<LONG_PTR>(window->menu);
    case GWLP_USERDATA: return window->userData;
    case GWL_STYLE: return LONG_PTR(DWORD(window->style));
    case GWL_EXSTYLE: return LONG_PTR(DWORD(window->exStyle));
    default: return 0;
    }
}

LONG_PTR SetSpecial(Window* window, int index, LONG_PTR value)
{
    // Taken before the switch, because the cases below overwrite the field it reads.
    LONG_PTR previous = GetSpecial(window, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored, so the window keeps a callable one; the current procedure
        // is still returned.
        if (value) window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: window->menu = reinterpret_cast<HMENU>(value); break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWL_STYLE: {
        // Visibility changes go through ShowWindow; the rest is taken as given.
        DWORD kept = window->style & (WS_VISIBLE | WS_CHILD);
        // WS_CHILD is held back along with WS_VISIBLE, because IsChild decides whether a window
        // answers with its parent or its owner and where the walks up the tree stop.
        window->style = (DWORD(value) & ~(WS_VISIBLE | WS_CHILD)) | kept;
        break;
    }
    case GWL_EXSTYLE: window->exStyle = DWORD(value); break;
    default: return 0;
    }
    return previous;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* wndClass) { return wndClass ? WindowClass::Register(*wndClass) : 0; }

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) { return WindowClass::Unregister(className) ? TRUE : FALSE; }

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA wndClass)
{
    // Find registers the layer's own classes first, so they can be described even before any
    // window exists. The name pointers in the result point into the class object and last no
    // longer than its registration.
    WindowClass* found = WindowClass::Find(className);
    if (!found || !wndClass) return FALSE;
    *wndClass = found->Describe();
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size)
{
    Window* window = Lookup(hwnd);
    if (!window || !window->windowClass || !buffer || size <= 0) return 0;
    lstrcpynA(buffer, window->windowClass->Name().c_str(), size);
    // Measured after the copy, so a cut name reports its cut length: "Button" into a buffer of 4
    // gives "But" and 3.
    return lstrlenA(buffer);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index)
{
    Window* window = Lookup(hwnd);
    if (!window || !window->windowClass) return 0;
    WindowClass* c = window->windowClass;
    switch (index) {
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    default: return 0;
    }
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    Window* window = Lookup(hwnd);
    if (!window || !window->windowClass) return 0;
    ULONG_PTR previous = GetClassLongPtrA(hwnd, index);
    // The write lands in the class object that its windows share. A new GCLP_WNDPROC does not
    // reach windows that exist already, since each holds a procedure of its own.
    WindowClass* c = window->windowClass;
    switch (index) {
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = UINT(value); break;
    default: return 0;
    }
    return previous;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return WindowSystem::Get().Create(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                      instance, param);
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    return window && WindowSystem::Get().Destroy(window) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd) { return Lookup(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    // Looks at the whole parent chain: a window with WS_VISIBLE under a hidden parent answers
    // FALSE.
    return window && window->IsShownOnScreen() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    // Tests the window's own WS_DISABLED bit, so a disabled parent makes no difference here.
    return window && window->IsEnabled() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    return window && window->IsZoomed() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    return window && window->IsIconic() ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* p = Lookup(parent);
    Window* w = Lookup(hwnd);
    if (!p || !w) return FALSE;
    // Climbs while the level is a WS_CHILD window, so a popup ends the search and an owner does
    // not count as a parent. A window is not its own child, as the comparison starts with its
    // parent.
    for (Window* level = w; level->IsChild(); level = level->parent)
        if (level->parent == p) return TRUE;
    return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* window = Lookup(hwnd);
    return window && WindowSystem::Get().Enable(window, enable != FALSE) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    Window* window = Lookup(hwnd);
    return window && WindowSystem::Get().Show(window, command) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    // SWP_NOZORDER makes the null insertAfter passed below irrelevant, so a move leaves the
    // stacking order alone.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return WindowSystem::Get().SetPosition(window, nullptr, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = Lookup(hwnd);
    return window && WindowSystem::Get().SetPosition(window, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    // The zero position and size are placeholders that SWP_NOMOVE and SWP_NOSIZE switch off.
    return WindowSystem::Get().SetPosition(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) ? TRUE : FALSE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* window = Lookup(hwnd);
    if (!window || !rect) return FALSE;
    *rect = window->ClientArea();
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* window = Lookup(hwnd);
    if (!window || !rect) return FALSE;
    *rect = window->ScreenWindowRect();
    return TRUE;
}

// Finds the frame's thickness by laying out a large trial window and growing the rectangle by the
// margins around its client area. If the trial's client came out as (4, 23, 4092, 4092), a wanted
// client of (0, 0, 200, 100) would become (-4, -23, 204, 104).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return FALSE;
    constexpr int probe = 4096;
    // Window scroll bars are not counted, as in Win32.
    NonClient::Layout layout = NonClient::LayoutFor(style & ~(WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE), exStyle,
                                                    menu != FALSE, probe, probe);
    rect->left -= layout.client.left;
    rect->top -= layout.client.top;
    rect->right += probe - layout.client.right;
    rect->bottom += probe - layout.client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* window = Lookup(hwnd);
    if (!window || !point) return FALSE;
    // The origin is the sum of the client offsets up the parent chain. With an origin of (100,
    // 50), screen (90, 60) becomes (-10, 10); points outside the client area are converted and not
    // refused.
    POINT origin = window->ClientOrigin();
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* window = Lookup(hwnd);
    if (!window || !point) return FALSE;
    POINT origin = window->ClientOrigin();
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

// Shifts points from one window's client coordinates to another's, a null handle standing for the
// screen. With origins (100, 50) and (30, 20) each point moves by (70, 30).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    WindowSystem& system = WindowSystem::Get();
    Window* source = from ? Lookup(from) : system.Desktop();
    Window* target = to ? Lookup(to) : system.Desktop();
    if (!source || !target || !points) return 0;
    POINT a = source->ClientOrigin(), b = target->ClientOrigin();
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed as two signed 16-bit halves, so a dx of -5 is stored as 0xFFFB. Two
    // windows with the same origin also give 0, so a 0 does not by itself mean failure.
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

HWND WindowFromPoint(POINT point)
{
    Window* window = WindowSystem::Get().WindowAt(point);
    return window ? window->handle : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    Window* window = Lookup(parent);
    if (!window) return nullptr;
    POINT origin = window->ClientOrigin();
    POINT screen{point.x + origin.x, point.y + origin.y};
    // The test uses the whole window rectangle, so a point on the parent's frame, outside its
    // client area, still answers the parent; beyond the frame the answer is null.
    if (!Contains(window->ScreenWindowRect(), screen)) return nullptr;
    Window* child = WindowSystem::Get().ChildAt(window, screen, false, false);
    return child ? child->handle : window->handle;
}

HWND GetParent(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    if (!window) return nullptr;
    if (window->IsChild()) return window->parent->handle;
    return window->owner ? window->owner->handle : nullptr;
}

// Moves a window to another parent without shifting it on the screen, and puts it on top of its
// new siblings. Its style bits are left alone, WS_CHILD included.
HWND SetParent(HWND hwnd, HWND parent)
{
    WindowSystem& system = WindowSystem::Get();
    Window* window = Lookup(hwnd);
    Window* newParent = parent ? Lookup(parent) : system.Desktop();
    // Hanging a window under itself or one of its descendants would make a ring that the walks
    // along the parent links never leave. The desktop is turned away by the same tests, which is
    // why the old parent below is not null.
    if (!window || !newParent || window == newParent || window->IsAncestorOf(newParent)) return nullptr;
    Window* old = window->parent;
    POINT from = old->ClientOrigin(), to = newParent->ClientOrigin();
    old->RemoveChild(window);
    // From a parent at (100, 100) to one at (40, 60) the offset is (60, 40): a window at (10, 10)
    // goes to (70, 50), which is screen (110, 110) both times.
    window->OffsetBy(from.x - to.x, from.y - to.y);
    window->parent = newParent;
    newParent->children.insert(newParent->children.begin(), window);
    return old->handle;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* window = Lookup(hwnd);
    if (!window) return nullptr;
    // The child and owner relations are answered before the parent test, because they hold for the
    // desktop as well, which has no siblings to look through.
    if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front()->handle;
    if (relation == GW_OWNER) return window->owner ? window->owner->handle : nullptr;
    if (!window->parent) return nullptr;
    // Siblings run from the top of the z-order down, so GW_HWNDNEXT is the window just beneath and
    // GW_HWNDPREV the one just above. The list holds at least this window, so its front and back
    // exist.
    const auto& siblings = window->parent->children;
    size_t index = 0;
    while (index < siblings.size() && siblings[index] != window) ++index;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return index + 1 < siblings.size() ? siblings[index + 1]->handle : nullptr;
    case GW_HWNDPREV: return index > 0 ? siblings[index - 1]->handle : nullptr;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    Window* window = hwnd ? Lookup(hwnd) : WindowSystem::Get().Desktop();
    if (!window || window->children.empty()) return nullptr;
    return window->children.front()->handle;
}

HWND GetDesktopWindow() { return WindowSystem::Get().Desktop()->handle; }

HWND FindWindowA(LPCSTR className, LPCSTR windowName)
{
    // A null class or title matches anything. The class name is compared without case, the title
    // exactly.
    for (Window* top : WindowSystem::Get().TopLevels()) {
        if (className && (!top->windowClass || strcasecmp(top->windowClass->Name().c_str(), className) != 0)) continue;
        if (windowName && top->text != windowName) continue;
        return top->handle;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    // The control id lives in the menu field, which is read as an id for child windows alone.
    return window && window->IsChild() ? int(reinterpret_cast<INT_PTR>(window->menu)) : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = Lookup(dialog);
    if (!window) return nullptr;
    // Searches direct children and not deeper levels. If two share an id, the one higher in the
    // z-order is found.
    for (Window* child : window->children)
        if (int(reinterpret_cast<INT_PTR>(child->menu)) == id) return child->handle;
    return nullptr;
}

namespace {

// Visits a window's descendants, every parent before its own children, until the callback returns
// FALSE; that result is passed up through the recursion so that the outer levels stop too.
bool EnumTree(Window* window, WNDENUMPROC proc, LPARAM param)
{
    // The callback may create, destroy or restack windows, so the walk runs over a copy of handles
    // and not over the live list.
    std::vector<HWND> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (HWND hwnd : children) {
        Window* child = Lookup(hwnd);
        if (!child) continue;
        if (!proc(hwnd, param)) return false;
        // Looked up again because the callback may just have destroyed this child, which would
        // leave the earlier pointer dangling.
        if ((child = Lookup(hwnd)) && !EnumTree(child, proc, param)) return false;
    }
    return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    Window* window = Lookup(parent);
    if (!window || !proc) return FALSE;
    // Stopping early is the callback's choice and not a failure, so the result is not passed on.
    EnumTree(window, proc, param);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    if (!proc) return FALSE;
    // Handles are gathered first for the same reason as in EnumTree; one destroyed by an earlier
    // callback is skipped.
    std::vector<HWND> tops;
    for (Window* top : WindowSystem::Get().TopLevels()) tops.push_back(top->handle);
    for (HWND hwnd : tops)
        if (Lookup(hwnd) && !proc(hwnd, param)) break;
    return TRUE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    // Goes through the window's procedure and does not write the text field directly, so a control
    // can react to its new text.
    return WindowSystem::Get().Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    Window* window = Lookup(hwnd);
    if (!window || !buffer || size <= 0) return 0;
    // Leaves an empty string if the procedure does not handle WM_GETTEXT.
    buffer[0] = 0;
    return int(WindowSystem::Get().Send(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    return window ? int(WindowSystem::Get().Send(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    Window* window = Lookup(hwnd);
    if (!window) return 0;
    // Negative indices name window fields; 0 and up are byte offsets into the extra bytes.
    if (index < 0) return GetSpecial(window, index);
    LONG_PTR value = 0;
    return ReadExtra(window, index, &value) ? value : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    Window* window = Lookup(hwnd);
    if (!window) return 0;
    if (index < 0) return SetSpecial(window, index, value);
    LONG_PTR previous = 0;
    // A 0 can mean a refused offset or a previous value that really was 0.
    return WriteExtra(window, index, value, &previous) ? previous : 0;
}

// Pointers do not fit in 32 bits: the pointer-valued indices are refused here.
static bool PointerIndex(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

LONG GetWindowLongA(HWND hwnd, int index)
{
    Window* window = Lookup(hwnd);
    if (!window || PointerIndex(index)) return 0;
    // The cast keeps the low 32 bits, so wider user data comes back cut.
    if (index < 0) return LONG(GetSpecial(window, index));
    LONG value = 0;
    return ReadExtra(window, index, &value) ? value : 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    Window* window = Lookup(hwnd);
    if (!window || PointerIndex(index)) return 0;
    if (index < 0) return LONG(SetSpecial(window, index, value));
    LONG previous = 0;
    return WriteExtra(window, index, value, &previous) ? previous : 0;
}

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* window = Lookup(hwnd);
    WORD value = 0;
    // Negative indices have no special meaning here: ReadExtra refuses them and the answer is 0.
    return window && ReadExtra(window, index, &value) ? value : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* window = Lookup(hwnd);
    WORD previous = 0;
    return window && WriteExtra(window, index, value, &previous) ? previous : 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc) return 0;
    WindowSystem& system = WindowSystem::Get();
    // The count must be back at its old value when the call ends, so the procedure's result is
    // held until it has been lowered again.
    ++system.sendDepth;
    LRESULT result = proc(hwnd, message, wParam, lParam);
    --system.sendDepth;
    return result;
}
