#pragma once
// The one window system of the process: the handle table, the tree under the desktop window,
// activation, focus and capture, and the operations that move windows about in Win32's order.

#include "platform/user/Window.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace pn::user {

// What the later stages of the layer plug in; each does nothing while unset.
struct LayerExtensions {
    // The menu loop, for WM_SYSCOMMAND SC_KEYMENU and SC_MOUSEMENU.
    void (*menuLoop)(HWND hwnd, WPARAM command, LPARAM lParam) = nullptr;
    // Whether a menu loop owns the keyboard now.
    bool (*inMenuLoop)() = nullptr;
    // A press inside an MDI child that is not the active one activates it.
    void (*activateMdiChildOf)(HWND pressed) = nullptr;
    // The class menu of a top-level window created without one.
    HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
    // The items of a menu bar, drawn into its rectangle (window coordinates of the DC).
    void (*drawMenuBar)(HWND hwnd, HMENU menu, HDC hdc, const RECT& bar) = nullptr;
};

class WindowSystem {
public:
    static WindowSystem& Get();

    // None for a handle that never named a window or names a destroyed one.
    Window* FromHandle(HWND hwnd) const
    {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : it->second;
    }
    Window* Desktop() { return desktop_.get(); }
    const std::vector<Window*>& TopLevels() { return desktop_->children; }

    HWND Create(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
    bool Destroy(Window* window);

    LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

    bool Show(Window* window, int command);
    bool SetPosition(Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Recomputes the client rectangle through WM_NCCALCSIZE; WM_MOVE/WM_SIZE follow any change.
    void RecalculateFrame(Window* window);
    void BringToTop(Window* window);

    // The screen takes another size (the host window showing it was resized): the desktop
    // follows and maximised top-level windows fill it again.
    void ResizeScreen(int width, int height);

    void Activate(Window* topLevel, int how, bool giveFocus);
    void SetAppActive(bool active);
    Window* SetFocusTo(Window* window);
    Window* SetCaptureTo(Window* window);
    bool Enable(Window* window, bool enable);

    LayerExtensions extensions;

    Window* active = nullptr;
    Window* focus = nullptr;
    Window* capture = nullptr;
    bool appActive = false;
    HWND lastActiveBeforeDisable = nullptr;
    // Set while an activation is made by SetFocus, which then places the focus itself.
    bool suppressActivateFocus = false;

    // Deepest visible window under a screen point, disabled children left to their parents.
    // Windows in `passed` (that answered HTTRANSPARENT) are looked through to the ones below.
    Window* WindowAt(POINT screen, const std::vector<Window*>* passed = nullptr);
    Window* ChildAt(Window* parent, POINT screen, bool skipHidden, bool skipDisabled,
                    const std::vector<Window*>* passed = nullptr);

    // Windows are freed only when no message to them is on the stack.
    int sendDepth = 0;
    void CollectZombies();

    // Back to an empty screen: every window destroyed, the program's classes and all state gone.
    void Reset();

private:
    WindowSystem();
    HWND NewHandle();
    void DestroyTree(Window* window);
    void SendDestroy(Window* window);
    void SendNcDestroy(Window* window);
    void FreeTree(Window* window);
    void ActivateAnother(Window* leaving);
    void PlaceMaximised(Window* window);
    void PlaceMinimised(Window* window);
    void SendSizeMove(Window* window, bool moved, bool sized);

    std::unique_ptr<Window> desktop_;
    std::unordered_map<HWND, Window*> windows_;
    std::vector<Window*> zombies_;
    uintptr_t nextHandle_ = 0x10000;
    int cascade_ = 0;
};

}  // namespace pn::user
