#pragma once
// The test API of the headless window system: inject keys, characters and mouse events, move
// the virtual clock, run the queue until idle, find windows and read their state, act when a
// window appears inside any modal loop, count beeps, save the screen as PNG.
// Only tests call these; the program never does.

#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pn::testing {

// An empty screen: every window destroyed, queue, timers, hooks, caret, key states, colours,
// records and the clock back to their start.
void ResetWindowSystem();
// The screen at another size (a larger or a portrait monitor); windows maximised afterwards fill it.
void ResizeScreen(int width, int height);

// ---------------------------------------------------------------- clock and queue
void AdvanceClock(DWORD milliseconds);
uint64_t Clock();
// Retrieves, translates and dispatches until nothing is left to do now (the clock stands);
// returns how many messages were dispatched. Stops after `limit` as a guard against a window
// that never validates.
int RunUntilIdle(int limit = 100000);
// Advances the clock in steps to each due timer up to `milliseconds` later, running the
// queue at each step.
void RunFor(DWORD milliseconds);

// ---------------------------------------------------------------- input
void KeyDown(UINT virtualKey);
void KeyUp(UINT virtualKey);
void PressKey(UINT virtualKey);
// Down and up of each modifier around the key: e.g. PressKeyWith(VK_F4, {VK_MENU}).
void PressKeyWith(UINT virtualKey, std::initializer_list<UINT> modifiers);
// Text as an input method gives it: WM_CHAR alone for each byte of the text, a double-byte
// character as its lead byte and then its trail byte; no key goes down.
void TypeText(const char* text);

void MouseMove(POINT screen);
void MouseDown(POINT screen, UINT button = VK_LBUTTON);
void MouseUp(POINT screen, UINT button = VK_LBUTTON);
void Click(POINT screen, UINT button = VK_LBUTTON);
// A point given in a window's client coordinates, on the screen.
POINT ScreenPoint(HWND hwnd, int x, int y);

// Sets a key as held or released at once, for GetKeyState and GetAsyncKeyState alike, without
// any message.
void SetKeyState(UINT virtualKey, bool down);

// The program as a whole gains or loses the activation (WM_ACTIVATEAPP).
void SetAppActive(bool active);

// ---------------------------------------------------------------- windows
struct WindowState {
    std::string className;
    std::string title;
    RECT windowRect;
    RECT clientRect;  // on the screen
    bool visible;
    bool enabled;
};
// Any window of the tree, top-level or child; null class or title matches every one.
HWND FindWindowOf(LPCSTR className, LPCSTR title = nullptr);
std::vector<HWND> FindWindowsOf(LPCSTR className, LPCSTR title = nullptr);
WindowState StateOf(HWND hwnd);
// Runs `action` once, when a visible window of that class and title is there while a message
// loop (the program's or any modal one) has nothing else to do.
void WhenWindowAppears(LPCSTR className, LPCSTR title, std::function<void(HWND)> action);
// Runs each time a loop has nothing to do, until it answers true (it acted: typed, clicked,
// posted); then it is dropped.
void WhenIdle(std::function<bool()> action);

// ---------------------------------------------------------------- observables
int BeepCount();
struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type;
};
std::vector<MessageBoxCall> MessageBoxCalls();
// The answer of later message boxes; by default the first button.
void AnswerMessageBoxes(int answer);
struct HelpCall {
    std::string file;
    UINT command;
    ULONG_PTR data;
};
std::vector<HelpCall> HelpCalls();
HCURSOR CurrentCursor();

// The screen as shown (frames and desktop brought up to date, the caret laid over it), one
// pixel as a COLORREF.
COLORREF ScreenPixel(int x, int y, bool withCaret = true);
bool SaveScreen(const char* hostPath, bool withCaret = true);
// The whole screen as shown, for tests that look at many pixels.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)] : CLR_INVALID;
    }
};
ScreenImage CaptureScreen(bool withCaret = true);

}  // namespace pn::testing
