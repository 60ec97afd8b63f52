/*
 * Keeps a tree of windows under one desktop window and takes each window through creation,
 * placement, activation, focus and destruction by calling its procedure directly. A procedure can
 * destroy windows while it handles a message, so the longer operations look the handle up again
 * after a send before they go on. A destroyed window leaves the handle map and the tree at once,
 * but its memory waits on a zombie list, so that callers further up the stack can still read it.
 * The order of a parent's child list is the stacking order, with the topmost window first. Moves,
 * sizes, maximising and restoring meet in SetPosition, which recalculates the client area, hands
 * the affected areas to the painter and sends the move and size messages.
 */
#include "platform/user/WindowSystem.h"

#include "platform/backend/Backend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/user/Caret.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/NonClient.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowPainter.h"
#include "platform/testing/WindowFaults.h"

#include <algorithm>

namespace pn::user {

namespace {

constexpr int kCascadeStep = 26;

// Window positions and sizes are held to this range, far beyond any screen, so that a window's
// edges and its place on the screen through its parents stay inside the int range.
constexpr int kWindowCoordinateLimit = 1 << 24;
// A left edge and a width both at the limit add up to 33554432, which leaves ample room in an int
// for adding the offsets of several parents.
int Held(int value) { return std::clamp(value, -kWindowCoordinateLimit, kWindowCoordinateLimit); }

using Region = pn::gdi::RectRegion;

// Counts down to the creation a test wants to fail; 0 when none.
int failingCreation = 0;

// Climbs from the window through its parents and tells each one about the event. The climb ends at
// a top-level window, at one with WS_EX_NOPARENTNOTIFY, or below the desktop, which is known by
// having no parent itself.
void SendParentNotify(WindowSystem& system, Window* window, UINT event)
{
    for (Window* child = window; child->IsChild() && !(child->exStyle & WS_EX_NOPARENTNOTIFY);) {
        Window* parent = child->parent;
        if (!parent || !parent->parent) break;
        // For a child the menu field holds its identifier, which goes into the high word. Child 5
        // being created (WM_CREATE is 1) gives 0x00050001. Ancestors further up also receive the
        // original window, not the link in between.
        system.Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, LOWORD(reinterpret_cast<ULONG_PTR>(window->menu))),
                    reinterpret_cast<LPARAM>(window->handle));
        child = parent;
    }
}

int SizeType(const Window* window)
{
    if (window->IsIconic()) return SIZE_MINIMIZED;
    if (window->IsZoomed()) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Lists a window before its descendants. The list stays usable while handles are erased, because
// it holds plain pointers and the tree is not freed in the meantime.
void CollectTree(Window* window, std::vector<Window*>& out)
{
    out.push_back(window);
    for (Window* child : window->children) CollectTree(child, out);
}

}  // namespace

// The single instance is built at the first call, so the screen surface is not asked for before
// then.
WindowSystem& WindowSystem::Get()
{
    static WindowSystem system;
    return system;
}

// Builds the desktop, the root that top-level windows hang from. It has no window class, takes its
// size from the screen surface, and its client area covers all of it.
WindowSystem::WindowSystem()
{
    desktop_ = std::make_unique<Window>(reinterpret_cast<HWND>(uintptr_t(0x10010)), nullptr);
    pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
    desktop_->windowRect = RECT{0, 0, screen->Width(), screen->Height()};
    desktop_->clientRect = desktop_->windowRect;
    desktop_->style = WS_VISIBLE | WS_CLIPCHILDREN;
    windows_[desktop_->handle] = desktop_.get();
    // NewHandle adds 0x10 before it returns, so the first created window gets 0x10030, clear of
    // the desktop's 0x10010.
    nextHandle_ = 0x10020;
    WindowPainter::InstallDcHooks();
    // The desktop is to be painted once.
    desktop_->update = Region::FromRect(desktop_->windowRect);
}

HWND WindowSystem::NewHandle()
{
    // Handles count up and are never given twice, so a stale one never names a new window.
    nextHandle_ += 0x10;
    return reinterpret_cast<HWND>(nextHandle_);
}

// Calls the procedure on the spot and returns its result. A null window, or one whose procedure
// Destroy has cleared, gives 0 and no call. sendDepth is above zero for as long as a procedure
// called from here is still running, and nested sends add to it.
LRESULT WindowSystem::Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || !window->proc) return 0;
    ++sendDepth;
    LRESULT result = window->proc(window->handle, message, wParam, lParam);
    --sendDepth;
    return result;
}

// Enters the window into the tree and the handle map before its first message, so the procedure
// can already use the handle. The messages then run in a fixed order: WM_GETMINMAXINFO for framed
// windows, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, the notice to the parents and
// last the showing. The result is null if the class or parent is not found, if the procedure
// refuses, or if the window is gone by the end.
HWND WindowSystem::Create(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int width,
                          int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // With the counter at 3, two creations go through, the third returns null, and the counter
    // rests at 0 so later ones succeed.
    if (failingCreation > 0 && --failingCreation == 0) return nullptr;
    WindowClass* windowClass = WindowClass::Find(className);
    if (!windowClass) return nullptr;
    Window* given = parentHandle ? FromHandle(parentHandle) : nullptr;
    if (parentHandle && !given) return nullptr;
    // A child needs an existing parent other than the desktop.
    if ((style & WS_CHILD) && (!given || given == desktop_.get())) return nullptr;

    HWND hwnd = NewHandle();
    Window* window = new Window(hwnd, windowClass);
    // Destroy takes this count down again, also for a window whose procedure refuses its creation
    // below.
    ++windowClass->liveWindows;
    window->proc = windowClass->proc;
    window->instance = instance;
    window->extra.assign(size_t(windowClass->windowExtra), 0);
    bool wantVisible = (style & WS_VISIBLE) != 0;
    DWORD startState = style & (WS_MAXIMIZE | WS_MINIMIZE);
    // The visible, maximised and minimised bits are held back until the end. Were they set now,
    // Show would take the window for already visible or already maximised and skip WM_SHOWWINDOW
    // and the placement.
    window->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    window->exStyle = exStyle;
    window->hasInputContext = windowClass->takesText;
    if (style & WS_CHILD) {
        window->parent = given;
        window->menu = menu;
    } else {
        window->parent = desktop_.get();
        // The owner is a top-level window: if the caller passes a nested child, the window at the
        // top of that child's branch is used.
        window->owner = given ? given->TopLevel() : nullptr;
        window->menu = menu;
        if (!menu && !windowClass->menuName.empty() && extensions.loadClassMenu) {
            // A class menu given by number is kept as text, so it is turned back into a resource
            // id before loading.
            LPCSTR name = windowClass->menuIsId ? MAKEINTRESOURCEA(std::stoi(windowClass->menuName))
                                                : windowClass->menuName.c_str();
            window->menu = extensions.loadClassMenu(instance, name);
        }
        // Top-level windows always clip each other; an overlapped one always has a caption.
        window->style |= WS_CLIPSIBLINGS;
        if (!(style & WS_POPUP)) window->style |= WS_CAPTION;
    }

    RECT screen = desktop_->windowRect;
    // Default placement is meant for overlapped windows. When x is the default, y is ignored and
    // both take the same cascade offset.
    if (!window->IsChild() && !(style & WS_POPUP)) {
        if (x == CW_USEDEFAULT) {
            // The offsets run 0, 26, 52 and so on up to 182, then begin again at 0 with the ninth
            // window.
            x = y = kCascadeStep * (cascade_++ % 8);
        }
        if (width == CW_USEDEFAULT) {
            // On an 800 by 600 screen this gives 600 by 450. The height passed in is ignored when
            // the width is the default.
            width = Width(screen) * 3 / 4;
            height = Height(screen) * 3 / 4;
        }
    }
    // Children and popups get 0 for a default value. This has to come before Held, which would
    // turn CW_USEDEFAULT, the lowest int, into a position of -16777216.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    x = Held(x), y = Held(y), width = Held(width), height = Held(height);
    // A negative size becomes an empty rectangle, so right and bottom never lie before left and
    // top.
    window->windowRect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    window->clientRect = window->windowRect;
    window->restoreRect = window->windowRect;

    Window* parent = window->parent;
    // A new window goes to the front, except that an ordinary top-level window is put below the
    // topmost ones: with T1, T2, A in the list it lands between T2 and A.
    auto position = parent->children.begin();
    if (!window->IsChild() && !(exStyle & WS_EX_TOPMOST))
        while (position != parent->children.end() && ((*position)->exStyle & WS_EX_TOPMOST)) ++position;
    parent->children.insert(position, window);
    windows_[hwnd] = window;

    // The procedure sees the style as the caller passed it, including the bits held back above,
    // but the position and size after defaults and limits were applied.
    CREATESTRUCTA create{param, instance, menu, parentHandle, height, width, y, x, LONG(style), name,
                         className, exStyle};
    // Handles are not reused, so a failed lookup can only mean that this window was destroyed
    // during a send.
    auto alive = [&] { return FromHandle(hwnd) != nullptr; };

    bool framed = !window->IsChild() && ((style & WS_THICKFRAME) || NonClient::HasCaption(window->style));
    if (framed) {
        MINMAXINFO limits{};
        limits.ptMaxSize = POINT{Width(screen), Height(screen)};
        limits.ptMaxTrackSize = limits.ptMaxSize;
        Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    }
    if (!alive()) return nullptr;
    // A zero answer refuses the window. It may have destroyed itself while answering, so Destroy
    // is called only if it still lives.
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (alive()) Destroy(window);
        return nullptr;
    }
    window->created = true;
    // The message receives the outer rectangle and the procedure shrinks it to the client area.
    // Until then the two rectangles are equal.
    RECT client = window->windowRect;
    Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!alive()) return nullptr;
    window->clientRect = client;
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (alive()) Destroy(window);
        return nullptr;
    }
    if (!alive()) return nullptr;
    Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(window->clientRect), Height(window->clientRect)));
    if (!alive()) return nullptr;
    Send(window, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(window->clientRect.left)), WORD(SHORT(window->clientRect.top))));
    if (!alive()) return nullptr;
    SendParentNotify(*this, window, WM_CREATE);
    if (!alive()) return nullptr;
    if (wantVisible) {
        // If both start states are given, maximised wins.
        int command = startState & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : startState & WS_MINIMIZE ? SW_SHOWMINIMIZED : SW_SHOW;
        Show(window, command);
    } else if (startState & WS_MAXIMIZE) {
        window->style |= WS_MAXIMIZE;
        // A window created maximised but not visible gets its full size now and stays hidden.
        PlaceMaximised(window);
    }
    return alive() ? hwnd : nullptr;
}

// Takes down a window with its descendants and the windows it owns. It first hides the window and
// moves activation, focus and capture away, then sends the destroy messages, and only then removes
// the tree from the tables. The desktop is refused; a nested call for a window already being
// destroyed returns true and does nothing.
bool WindowSystem::Destroy(Window* window)
{
    if (!window || window == desktop_.get()) return false;
    if (window->destroying) return true;
    window->destroying = true;
    HWND hwnd = window->handle;

    if (window->IsChild()) SendParentNotify(*this, window, WM_DESTROY);
    // The destroying flag stops a nested call for this window, but a notified parent may have
    // destroyed itself and taken this child along.
    if (!FromHandle(hwnd)) return true;

    if (window->IsVisible()) {
        // The area and the shown state are read while the visible bit is still set. The exposure
        // follows after it is cleared, so that the area counts as belonging to what lies behind.
        Region uncovered = Region::FromRect(window->ScreenWindowRect());
        bool wasShown = window->IsShownOnScreen();
        window->style &= ~WS_VISIBLE;
        if (wasShown) WindowPainter::ExposeScreen(uncovered);
    }
    // Owned windows go first.
    for (bool found = true; found;) {
        found = false;
        // Destroying an owned window changes this list, so the scan breaks off and starts again
        // from the front until it finds none left.
        for (Window* top : desktop_->children) {
            if (top->owner == window && !top->destroying) {
                Destroy(top);
                found = true;
                break;
            }
        }
    }
    if (active == window) ActivateAnother(window);
    if (focus && (focus == window || window->IsAncestorOf(focus))) {
        Window* lost = focus;
        // A child hands the focus to its parent, unless the parent is going too; otherwise the
        // focus is simply dropped.
        if (window->IsChild() && !window->parent->destroying) {
            SetFocusTo(window->parent);
        } else if (focus == lost) {
            focus = nullptr;
            Send(lost, WM_KILLFOCUS, 0, 0);
        }
    }
    if (capture && (capture == window || window->IsAncestorOf(capture))) {
        Window* lost = capture;
        // Cleared before the message, so the procedure no longer finds itself holding the capture.
        capture = nullptr;
        Send(lost, WM_CAPTURECHANGED, 0, 0);
    }
    SendDestroy(window);
    SendNcDestroy(window);

    std::vector<Window*> tree;
    CollectTree(window, tree);
    for (Window* gone : tree) {
        // Timers, queued messages and the caret refer to the window by handle or pointer and are
        // cleared before its memory can be freed.
        Caret::Get().OwnerGone(gone);
        TimerTable::Get().KillWindow(gone->handle);
        MessageQueue::Get().PurgeWindow(gone->handle);
        windows_.erase(gone->handle);
        if (focus == gone) focus = nullptr;
        if (active == gone) active = nullptr;
        if (capture == gone) capture = nullptr;
        // Top-level windows that still name this one as owner lose the link, which would otherwise
        // point to freed memory later.
        for (Window* top : desktop_->children)
            if (top->owner == gone) top->owner = nullptr;
        --gone->windowClass->liveWindows;
        // From here on Send answers 0 for this window, even if an outer call still holds the
        // pointer.
        gone->proc = nullptr;
    }
    // Only the root is unlinked. Its descendants stay attached to it, and FreeTree reaches them
    // that way.
    window->parent->RemoveChild(window);
    zombies_.push_back(window);
    return true;
}

// Sends WM_DESTROY to a window before its children. It walks a copy of the child list, since a
// handler may change the real one, and marks each child first so that a Destroy from its handler
// does nothing.
void WindowSystem::SendDestroy(Window* window)
{
    Send(window, WM_DESTROY, 0, 0);
    std::vector<Window*> children = window->children;
    for (Window* child : children) {
        child->destroying = true;
        SendDestroy(child);
    }
}

// Runs the other way round from SendDestroy: children are told first, so a window's WM_NCDESTROY
// comes after those of its descendants.
void WindowSystem::SendNcDestroy(Window* window)
{
    std::vector<Window*> children = window->children;
    for (Window* child : children) SendNcDestroy(child);
    Send(window, WM_NCDESTROY, 0, 0);
}

void WindowSystem::FreeTree(Window* window)
{
    for (Window* child : window->children) FreeTree(child);
    delete window;
}

// Frees the windows that Destroy set aside. Call it when no function up the stack still holds a
// pointer to one of them, as the memory is gone afterwards.
void WindowSystem::CollectZombies()
{
    std::vector<Window*> zombies;
    zombies.swap(zombies_);
    for (Window* window : zombies) FreeTree(window);
}

// Chooses the owner of the leaving window if it qualifies, otherwise the highest qualifying
// top-level window. Hidden, disabled, minimised and dying windows are passed over, as are those
// the leaving window owns. With no candidate, Activate gets null and nothing stays active.
void WindowSystem::ActivateAnother(Window* leaving)
{
    auto candidate = [&](Window* w) {
        return w && w != leaving && !w->destroying && w->IsVisible() && w->IsEnabled() && !w->IsIconic() &&
               w->owner != leaving;
    };
    Window* next = candidate(leaving->owner) ? leaving->owner : nullptr;
    if (!next)
        for (Window* top : desktop_->children)
            if (candidate(top)) {
                next = top;
                break;
            }
    Activate(next, WA_ACTIVE, true);
}

// Makes the top-level window of the given one active; null or the desktop means none. The old
// window is told first, then the new one is raised and told. Handlers may call back in here, so
// the work stops if the new window has died or is no longer the active one.
void WindowSystem::Activate(Window* topLevel, int how, bool giveFocus)
{
    if (topLevel) topLevel = topLevel->TopLevel();
    if (topLevel == desktop_.get()) topLevel = nullptr;
    // For the window that is already active only the focus can change, and only if it is not yet
    // somewhere inside it.
    if (topLevel == active) {
        if (topLevel && giveFocus && !(focus && (focus == topLevel || topLevel->IsAncestorOf(focus))))
            SetFocusTo(topLevel);
        return;
    }
    Window* old = active;
    HWND oldHandle = old ? old->handle : nullptr;
    if (topLevel && !appActive) {
        // Set before the messages, so a nested activation from a handler does not announce the
        // application a second time.
        appActive = true;
        // A copy, because handlers may create, raise or destroy top-level windows during the loop.
        std::vector<Window*> tops = desktop_->children;
        for (Window* top : tops)
            if (FromHandle(top->handle)) Send(top, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (old) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        if (FromHandle(oldHandle))
            Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->IsIconic() ? 1 : 0),
                 reinterpret_cast<LPARAM>(topLevel ? topLevel->handle : nullptr));
    }
    // The old window has heard of its deactivation while it was still recorded as active; the new
    // one is recorded before it hears anything.
    active = topLevel;
    if (!topLevel) {
        if (focus && old && (focus == old || old->IsAncestorOf(focus))) {
            Window* lost = focus;
            focus = nullptr;
            Send(lost, WM_KILLFOCUS, 0, 0);
        }
        return;
    }
    HWND handle = topLevel->handle;
    BringToTop(topLevel);
    Send(topLevel, WM_NCACTIVATE, TRUE, 0);
    if (!FromHandle(handle) || active != topLevel) return;
    // Set only for the length of WM_ACTIVATE, for callers such as SetFocusTo that place the focus
    // themselves afterwards.
    suppressActivateFocus = !giveFocus;
    Send(topLevel, WM_ACTIVATE, MAKEWPARAM(how, topLevel->IsIconic() ? 1 : 0), reinterpret_cast<LPARAM>(oldHandle));
    suppressActivateFocus = false;
    if (!FromHandle(handle) || active != topLevel) return;
    // The focus never stays in a window that lost the activation.
    if (giveFocus && focus && old && (focus == old || old->IsAncestorOf(focus))) {
        // Reached when the handling of WM_ACTIVATE left the focus in the old window. Afterwards no
        // window has it.
        Window* lost = focus;
        focus = nullptr;
        Send(lost, WM_KILLFOCUS, 0, 0);
    }
}

// Follows the whole application gaining or losing activation. On loss it notes the active window
// and clears activation and focus without choosing a successor; on return it activates the noted
// window again.
void WindowSystem::SetAppActive(bool becomeActive)
{
    if (becomeActive == appActive) return;
    if (!becomeActive) {
        Window* old = active;
        if (old) {
            HWND oldHandle = old->handle;
            // Kept as a handle, not a pointer, because the window may be destroyed before the
            // application comes back.
            lastActiveBeforeDisable = oldHandle;
            Send(old, WM_NCACTIVATE, FALSE, 0);
            if (FromHandle(oldHandle)) Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        }
        active = nullptr;
        appActive = false;
        std::vector<Window*> tops = desktop_->children;
        for (Window* top : tops)
            if (FromHandle(top->handle)) Send(top, WM_ACTIVATEAPP, FALSE, 0);
        if (focus) {
            Window* lost = focus;
            focus = nullptr;
            Send(lost, WM_KILLFOCUS, 0, 0);
        }
        return;
    }
    Window* back = FromHandle(lastActiveBeforeDisable);
    if (back && back->IsVisible()) {
        // appActive is still false here, so Activate sets it and sends WM_ACTIVATEAPP itself. The
        // other branch has no window to activate and must do both.
        Activate(back, WA_ACTIVE, true);
    } else {
        appActive = true;
        std::vector<Window*> tops = desktop_->children;
        for (Window* top : tops)
            if (FromHandle(top->handle)) Send(top, WM_ACTIVATEAPP, TRUE, 0);
    }
}

// Moves the focus and returns the window that had it; null clears it. A window under an inactive
// top-level one has that activated first, without giving it the focus, since the focus goes to the
// requested window.
Window* WindowSystem::SetFocusTo(Window* window)
{
    Window* old = focus;
    if (window == focus) return old;
    if (window) {
        HWND handle = window->handle;
        Window* top = window->TopLevel();
        if (top != active && top != desktop_.get()) {
            Activate(top, WA_ACTIVE, false);
            if (!FromHandle(handle)) return nullptr;
            // Handlers run by the activation may have moved the focus, so the previous holder is
            // read again.
            old = focus;
            if (window == focus) return old;
        }
    }
    // Changed before either message, so a handler that asks already sees the new holder. If the
    // WM_KILLFOCUS handler moves the focus elsewhere, WM_SETFOCUS is not sent here.
    focus = window;
    if (old && FromHandle(old->handle))
        Send(old, WM_KILLFOCUS, WPARAM(window ? window->handle : nullptr), 0);
    if (window && focus == window && FromHandle(window->handle))
        Send(window, WM_SETFOCUS, WPARAM(old ? old->handle : nullptr), 0);
    return old;
}

// Records the new holder first and then tells the old one. Setting the same window again sends
// nothing.
Window* WindowSystem::SetCaptureTo(Window* window)
{
    Window* old = capture;
    capture = window;
    if (old && old != window && FromHandle(old->handle))
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window ? window->handle : nullptr));
    return old;
}

// Returns whether the window was disabled before the call. Without a change no message is sent:
// enabling an enabled window compares false with false and returns at once.
bool WindowSystem::Enable(Window* window, bool enable)
{
    bool wasDisabled = !window->IsEnabled();
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // Focus is taken from the window and its descendants alike, but capture only from the
        // window itself.
        if (focus && (focus == window || window->IsAncestorOf(focus))) SetFocusTo(nullptr);
        if (capture == window) SetCaptureTo(nullptr);
    }
    Send(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Raises a window among its siblings; an ordinary top-level window stops below the topmost ones.
// With T, A, B in the list and T topmost, raising B gives T, B, A.
void WindowSystem::BringToTop(Window* window)
{
    Window* parent = window->parent;
    if (!parent) return;
    auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    if (it == siblings.end()) return;
    bool moved = it != siblings.begin();
    siblings.erase(it);
    auto position = siblings.begin();
    if (!window->IsChild() && !(window->exStyle & WS_EX_TOPMOST))
        while (position != siblings.end() && ((*position)->exStyle & WS_EX_TOPMOST)) ++position;
    // This stays false only if the window was first and goes back to first place; then no repaint
    // is asked for.
    moved = moved || position != siblings.begin();
    siblings.insert(position, window);
    // Owned windows stay above their owner.
    if (!window->IsChild()) {
        // Gathered beforehand, because the moves below change the list being scanned.
        std::vector<Window*> owned;
        for (Window* top : siblings)
            if (top->owner == window) owned.push_back(top);
        for (auto ownedIt = owned.rbegin(); ownedIt != owned.rend(); ++ownedIt) {
            siblings.erase(std::find(siblings.begin(), siblings.end(), *ownedIt));
            siblings.insert(std::find(siblings.begin(), siblings.end(), window), *ownedIt);
        }
    }
    if (moved && window->IsShownOnScreen()) WindowPainter::Invalidate(window, nullptr, true, true);
}

// Sends WM_MOVE before WM_SIZE and skips the second if the first destroyed the window. Client
// positions are packed as signed 16-bit values, so a left edge of -8 travels as 0xFFF8.
void WindowSystem::SendSizeMove(Window* window, bool moved, bool sized)
{
    HWND hwnd = window->handle;
    if (moved)
        Send(window, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(window->clientRect.left)), WORD(SHORT(window->clientRect.top))));
    if (sized && FromHandle(hwnd))
        Send(window, WM_SIZE, SizeType(window), MAKELPARAM(Width(window->clientRect), Height(window->clientRect)));
}

// Works out the client area again while the outer rectangle stays, as needed when the frame
// changes. Move and size messages go out only if the client area really shifted or changed size.
void WindowSystem::RecalculateFrame(Window* window)
{
    RECT oldClient = window->clientRect;
    RECT client = window->windowRect;
    Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    if (!FromHandle(window->handle)) return;
    window->clientRect = client;
    if (window->IsShownOnScreen()) WindowPainter::Invalidate(window, nullptr, true, true);
    bool moved = client.left != oldClient.left || client.top != oldClient.top;
    bool sized = Width(client) != Width(oldClient) || Height(client) != Height(oldClient);
    SendSizeMove(window, moved, sized);
}

// Applies order, position, size and visibility in one call, as far as the flags allow. Returns
// false for the desktop or if the window dies in WM_NCCALCSIZE; if it dies in a later message, the
// result is still true.
bool WindowSystem::SetPosition(Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (window == desktop_.get()) return false;
    HWND hwnd = window->handle;
    bool wasShown = window->IsShownOnScreen();
    // The old place is recorded before anything changes, because it has to be exposed and compared
    // with the new one further down.
    RECT oldScreen = window->ScreenWindowRect();
    RECT oldWindow = window->windowRect;
    RECT oldClient = window->clientRect;

    if (!(flags & SWP_NOZORDER)) {
        auto& siblings = window->parent->children;
        if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            BringToTop(window);
        } else if (insertAfter == HWND_BOTTOM) {
            siblings.erase(std::find(siblings.begin(), siblings.end(), window));
            siblings.push_back(window);
        } else if (Window* after = FromHandle(insertAfter); after && after->parent == window->parent && after != window) {
            siblings.erase(std::find(siblings.begin(), siblings.end(), window));
            // Placed directly below the given sibling, whose position is looked up after the erase
            // since that shifts it. Putting A after C in A, B, C gives B, C, A.
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, window);
        }
    }
    RECT rect = window->windowRect;
    x = Held(x), y = Held(y), cx = Held(cx), cy = Held(cy);
    // The move comes first, so the size below is measured from the new corner.
    if (!(flags & SWP_NOMOVE)) rect = Offset(rect, x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    bool geometry = rect.left != oldWindow.left || rect.top != oldWindow.top || Width(rect) != Width(oldWindow) ||
                    Height(rect) != Height(oldWindow);
    if (geometry || (flags & SWP_FRAMECHANGED)) {
        window->windowRect = rect;
        RECT client = rect;
        Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
        if (!FromHandle(hwnd)) return false;
        window->clientRect = client;
    }
    if (flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
    bool nowShown = window->IsShownOnScreen();
    // A request for a new order counts as a change even if position and size stay the same.
    bool changed = geometry || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(flags & SWP_NOZORDER);
    if (changed && !(flags & SWP_NOREDRAW)) {
        // Exposes the place the window had, while the next line repaints it where it is now. After
        // a move both areas are out of date.
        if (wasShown) WindowPainter::ExposeScreen(Region::FromRect(oldScreen));
        if (nowShown) WindowPainter::InvalidateWithChildren(window, nullptr, true, true);
    }
    if ((flags & SWP_HIDEWINDOW) && active == window) ActivateAnother(window);
    if (!(flags & SWP_NOACTIVATE) && !window->IsChild() && nowShown) Activate(window, WA_ACTIVE, true);
    if (!FromHandle(hwnd)) return true;
    // A child placed without SWP_NOACTIVATE is told so; the MDI child's default procedure acts on it.
    if (!(flags & SWP_NOACTIVATE) && window->IsChild() && nowShown) Send(window, WM_CHILDACTIVATE, 0, 0);
    if (!FromHandle(hwnd)) return true;
    // Measured against the client area from before the call, so a frame change that only shifts
    // the client is reported too.
    bool moved = window->clientRect.left != oldClient.left || window->clientRect.top != oldClient.top;
    bool sized = Width(window->clientRect) != Width(oldClient) || Height(window->clientRect) != Height(oldClient);
    SendSizeMove(window, moved, sized);
    return true;
}

void WindowSystem::ResizeScreen(int width, int height)
{
    pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
    if (width <= 0 || height <= 0 || (width == screen->Width() && height == screen->Height())) return;
    pn::gdi::DeviceContext::SetScreenSize(width, height);
    // The same surface object after the call is taken to mean that the size was not changed, so
    // the desktop keeps its old rectangle.
    if (pn::gdi::DeviceContext::ScreenSurface() == screen) return;
    desktop_->windowRect = RECT{0, 0, width, height};
    desktop_->clientRect = desktop_->windowRect;
    WindowPainter::ExposeScreen(Region::FromRect(desktop_->windowRect));
    std::vector<Window*> tops = desktop_->children;
    for (Window* top : tops)
        if (FromHandle(top->handle) && top->IsZoomed()) PlaceMaximised(top);
}

// Lets the frame hang over the edges of the parent, so that the inside fills it. An area from 0,0
// to 800,600 with a frame of 4 puts the window at -4,-4 with a size of 808 by 608.
void WindowSystem::PlaceMaximised(Window* window)
{
    RECT area = window->parent->ClientArea();
    int frame = NonClient::FrameWidth(window->style, window->exStyle);
    area.left -= frame;
    area.top -= frame;
    area.right += frame;
    area.bottom += frame;
    SetPosition(window, nullptr, area.left, area.top, Width(area), Height(area), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lines minimised windows up along the bottom of the parent. The slot is the number of other
// minimised siblings, so with two of them the window starts 320 pixels from the left; a frame of 4
// makes it 27 high.
void WindowSystem::PlaceMinimised(Window* window)
{
    RECT area = window->parent->ClientArea();
    int frame = NonClient::FrameWidth(window->style, window->exStyle);
    int width = 160, height = 19 + 2 * frame;  // SM_CXMINIMIZED, caption and frame
    int slot = 0;
    for (Window* sibling : window->parent->children)
        if (sibling != window && sibling->IsIconic()) ++slot;
    SetPosition(window, nullptr, area.left + slot * width, area.bottom - height, width, height,
                SWP_NOZORDER | SWP_NOACTIVATE);
}

// Carries out a show command and returns whether the window was visible before, not whether it
// worked.
bool WindowSystem::Show(Window* window, int command)
{
    if (window == desktop_.get()) return false;
    HWND hwnd = window->handle;
    bool wasVisible = window->IsVisible();
    auto alive = [&] { return FromHandle(hwnd) != nullptr; };

    if (command == SW_HIDE) {
        if (!wasVisible) return false;
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        if (!alive()) return true;
        bool wasShown = window->IsShownOnScreen();
        window->style &= ~WS_VISIBLE;
        if (wasShown) WindowPainter::ExposeScreen(Region::FromRect(window->ScreenWindowRect()));
        if (focus && (focus == window || window->IsAncestorOf(focus))) {
            // A top-level window needs nothing here; its focus is dealt with when activation
            // passes on below.
            if (window->IsChild()) SetFocusTo(window->parent);
        }
        if (alive() && active == window) ActivateAnother(window);
        return true;
    }

    // Makes a hidden window visible and leaves a visible one alone. WM_SHOWWINDOW goes out before
    // the bit is set and may destroy the window, so callers check again afterwards.
    auto reveal = [&] {
        if (window->IsVisible()) return;
        Send(window, WM_SHOWWINDOW, TRUE, 0);
        if (!alive()) return;
        window->style |= WS_VISIBLE;
        if (window->IsShownOnScreen()) WindowPainter::InvalidateWithChildren(window, nullptr, true, true);
    };
    bool activate = !window->IsChild();
    switch (command) {
    case SW_SHOWMAXIMIZED:
        reveal();
        if (!alive()) return wasVisible;
        if (!window->IsZoomed()) {
            // Saved only from the normal state. A minimised window already has its normal
            // rectangle stored, and saving now would replace it with the small one.
            if (!window->IsIconic()) window->restoreRect = window->windowRect;
            // The state bits change before the placement, so that the frame width and the type
            // sent with WM_SIZE match the new state.
            window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            PlaceMaximised(window);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        reveal();
        if (!alive()) return wasVisible;
        if (!window->IsIconic()) {
            if (!window->IsZoomed()) window->restoreRect = window->windowRect;
            window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            PlaceMinimised(window);
        }
        if (command == SW_MINIMIZE && alive() && active == window) {
            ActivateAnother(window);
            activate = false;
        }
        // Of the three minimising commands only SW_SHOWMINIMIZED goes on to activate the window.
        // SW_MINIMIZE passes activation to another one, and SW_SHOWMINNOACTIVE leaves it as it is.
        activate = activate && command == SW_SHOWMINIMIZED;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        reveal();
        if (!alive()) return wasVisible;
        if (window->IsZoomed() || window->IsIconic()) {
            window->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
            RECT r = window->restoreRect;
            SetPosition(window, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        reveal();
        activate = false;
        break;
    // Takes SW_SHOW and any command not listed above.
    default:
        reveal();
        break;
    }
    if (alive() && activate && window->IsVisible()) Activate(window, WA_ACTIVE, true);
    return wasVisible;
}

// Returns the highest direct child under the point, or null if there is none or the point lies
// outside the parent's client area. A child on the passed list is not returned itself, but a hit
// inside it is.
Window* WindowSystem::ChildAt(Window* parent, POINT screen, bool skipHidden, bool skipDisabled,
                              const std::vector<Window*>* passed)
{
    if (!Contains(parent->ScreenClientRect(), screen)) return nullptr;
    for (Window* child : parent->children) {
        if (skipHidden && !child->IsVisible()) continue;
        if (skipDisabled && !child->IsEnabled()) continue;
        if (!Contains(child->ScreenWindowRect(), screen)) continue;
        // A transparent window is passed over unless something inside it is hit.
        if (passed && std::find(passed->begin(), passed->end(), child) != passed->end()) {
            if (Window* inner = ChildAt(child, screen, skipHidden, skipDisabled, passed)) return inner;
            continue;
        }
        return child;
    }
    return nullptr;
}

// Finds the highest visible top-level window under the point and then goes down child by child to
// the innermost hit. Disabled children are skipped, so the point falls to their parent, while a
// disabled top-level window is still found. The result is null over the bare desktop.
Window* WindowSystem::WindowAt(POINT screen, const std::vector<Window*>* passed)
{
    Window* found = nullptr;
    for (Window* top : desktop_->children) {
        if (top->IsVisible() && Contains(top->ScreenWindowRect(), screen) &&
            !(passed && std::find(passed->begin(), passed->end(), top) != passed->end())) {
            found = top;
            break;
        }
    }
    while (found) {
        Window* child = ChildAt(found, screen, true, true, passed);
        if (!child) break;
        found = child;
    }
    return found;
}

// Returns to an empty desktop that is to be painted again. Handle numbering is not restarted, so
// handles from before the reset stay invalid.
void WindowSystem::Reset()
{
    failingCreation = 0;
    std::vector<Window*> tops = desktop_->children;
    // One destroy may take owned windows from this copy along. Their handles can still be read for
    // the check, because the memory is not freed until the loop is over.
    for (Window* top : tops)
        if (FromHandle(top->handle)) Destroy(top);
    CollectZombies();
    active = focus = capture = nullptr;
    appActive = false;
    lastActiveBeforeDisable = nullptr;
    suppressActivateFocus = false;
    cascade_ = 0;
    desktop_->update = Region();
    WindowPainter::ExposeScreen(Region::FromRect(desktop_->windowRect));
}

}  // namespace pn::user

namespace pn::testing {

// A value of 1 fails the very next creation; zero or less switches the failure off.
void FailWindowCreation(int nth) { pn::user::failingCreation = nth > 0 ? nth : 0; }

}  // namespace pn::testing
