/*
 * Drives the window system from a test, without a display or real time. Input functions only post
 * events to the message queue; RunUntilIdle and RunFor then pump the messages. When the queue is
 * empty, RunWatchers gives actions registered by the test their turn, which is how a test gets
 * into a dialog that is running its own loop. ResetWindowSystem comes before everything else, as
 * it installs the headless backend and clears the shared singletons. Screen reads work on a
 * composed copy.
 */
#include "platform/testing/Headless.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/Handles.h"
#include "platform/user/Caret.h"
#include "platform/user/HookChain.h"
#include "platform/user/InputContext.h"
#include "platform/user/InputRouter.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/SystemLook.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <cstring>
#include <strings.h>

namespace pn::testing {

namespace {

using pn::backend::HeadlessBackend;
using namespace pn::user;

constexpr int kHeadlessScreenWidth = 1024;
constexpr int kHeadlessScreenHeight = 768;

// Waits for one window and fires once. anyTitle keeps a null title, meaning whatever title, apart
// from an empty one, which a std::string alone could not do.
struct Watcher {
    std::string className;
    std::string title;
    bool anyTitle;
    std::function<void(HWND)> action;
};

std::vector<Watcher>& Watchers()
{
    static std::vector<Watcher> watchers;
    return watchers;
}

// Class names compare without case, titles byte for byte. A null argument matches everything, but
// a window without a class is never matched.
bool Matches(const Window* window, LPCSTR className, LPCSTR title)
{
    if (!window->windowClass) return false;
    if (className && strcasecmp(window->windowClass->Name().c_str(), className) != 0) return false;
    return !title || window->text == title;
}

// Each child is tested before its own children, in the order of the children list; the window
// passed in is not tested itself.
void Collect(Window* window, LPCSTR className, LPCSTR title, std::vector<HWND>& out)
{
    for (Window* child : window->children) {
        if (Matches(child, className, title)) out.push_back(child->handle);
        Collect(child, className, title, out);
    }
}

std::vector<std::function<bool()>>& IdleActions()
{
    static std::vector<std::function<bool()>> actions;
    return actions;
}

// Runs at most one action that does something and returns true, so that the caller looks at the
// queue again before the next. False means there was nothing to do.
bool RunWatchers()
{
    auto& idle = IdleActions();
    for (size_t i = 0; i < idle.size(); ++i) {
        // An idle action that returns false stays registered and is asked again at the next idle
        // moment; one that returns true is removed.
        if (!idle[i]()) continue;
        idle.erase(idle.begin() + long(i));
        return true;
    }
    auto& watchers = Watchers();
    for (size_t i = 0; i < watchers.size(); ++i) {
        Watcher& watcher = watchers[i];
        for (HWND hwnd : FindWindowsOf(watcher.className.c_str(), watcher.anyTitle ? nullptr : watcher.title.c_str())) {
            // A window that exists but is still hidden leaves its watcher waiting.
            if (!IsWindowVisible(hwnd)) continue;
            // The action is moved out and the watcher erased before the call, because the action
            // may pump messages and come back into this function; it would otherwise fire a second
            // time. The watcher reference is dead after the erase, hence the return straight after
            // the call.
            auto action = std::move(watcher.action);
            watchers.erase(watchers.begin() + long(i));
            action(hwnd);
            return true;
        }
    }
    return false;
}

void Key(UINT message, UINT virtualKey, WORD character = 0)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.message = message;
    event.virtualKey = virtualKey;
    event.character = character;
    MessageQueue::Get().PostInput(event);
    HeadlessBackend::Get().NoteActivity();
}

void Mouse(UINT message, POINT screen)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.message = message;
    event.screen = screen;
    MessageQueue::Get().PostInput(event);
    HeadlessBackend::Get().NoteActivity();
}

UINT ButtonMessage(UINT button, bool down)
{
    switch (button) {
    case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    // Any button other than the right and middle ones counts as the left.
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

// A copy of the screen as shown.
pn::gdi::GdiBitmap* ComposeScreen(bool withCaret)
{
    // Pending frame painting is done first so that the copy shows it. The caller owns the returned
    // bitmap and must delete it; nullptr means it could not be created.
    WindowPainter::PaintFrames();
    pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
    screen->Flush();
    pn::gdi::GdiBitmap* frame = pn::gdi::GdiBitmap::Create(screen->Width(), screen->Height(), false);
    if (!frame) return nullptr;
    frame->Flush();
    pn::gdi::PixelImage from = screen->Pixels(), to = frame->Pixels();
    // Copied row by row through Row, at four bytes a pixel, so the two bitmaps need not share a
    // row pitch.
    for (int y = 0; y < from.height; ++y) std::memcpy(to.Row(y), from.Row(y), size_t(from.width) * 4);
    // The overlays are drawn on the copy, which keeps the caret out of the real surface. The input
    // context's overlay is drawn even when the caret is not asked for.
    if (withCaret) Caret::Get().DrawOverlay(to);
    InputContext::Get().DrawOverlay(to);
    frame->MarkDirty();
    return frame;
}

}  // namespace

void ResetWindowSystem()
{
    HeadlessBackend& backend = HeadlessBackend::Get();
    // The backend goes in first, so that the resets below already run against it.
    pn::backend::Backend::Install(&backend);
    WindowSystem::Get().Reset();
    WindowSystem::Get().ResizeScreen(kHeadlessScreenWidth, kHeadlessScreenHeight);
    MessageQueue::Get().Reset();
    TimerTable::Get().Reset();
    HookChain::Get().Reset();
    Caret::Get().Destroy();
    KeyboardState::Get().Reset();
    InputRouter::Get().Reset();
    InputContext::Get().Reset();
    SystemLook::ResetColours();
    // Actions that never fired in one test must not fire in the next.
    Watchers().clear();
    IdleActions().clear();
    backend.Reset();
    // Set after the backend's own reset, so the handler is in place whatever that reset clears.
    backend.SetIdleHandler(&RunWatchers);
}

void ResizeScreen(int width, int height) { WindowSystem::Get().ResizeScreen(width, height); }

void AdvanceClock(DWORD milliseconds) { HeadlessBackend::Get().Advance(milliseconds); }
uint64_t Clock() { return HeadlessBackend::Get().Now(); }

// Returns the number of messages dispatched, which is also what limit bounds; watcher actions and
// WM_QUIT are not counted.
int RunUntilIdle(int limit)
{
    int count = 0;
    MSG msg;
    while (count < limit) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // An action that ran may have posted messages, so the queue is looked at again; the
            // loop ends only when both are exhausted.
            if (!RunWatchers()) break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Left for the program's own loop to find.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

// Moves the clock from one due timer to the next instead of in one leap, so each timer's messages
// are handled at their own time. With a 40 ms timer started at 0, a run of 100 ms stops at 40, 80
// and 100.
void RunFor(DWORD milliseconds)
{
    uint64_t end = Clock() + milliseconds;
    RunUntilIdle();
    for (;;) {
        uint64_t due = 0;
        bool hasTimer = TimerTable::Get().NextDue(&due);
        uint64_t next = hasTimer && due < end ? due : end;
        // A timer already due needs no advance; the pump below then handles it at the present
        // time.
        if (next > Clock()) AdvanceClock(DWORD(next - Clock()));
        RunUntilIdle();
        if (Clock() >= end) break;
    }
}

void KeyDown(UINT virtualKey) { Key(WM_KEYDOWN, virtualKey); }
void KeyUp(UINT virtualKey) { Key(WM_KEYUP, virtualKey); }

void PressKey(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void PressKeyWith(UINT virtualKey, std::initializer_list<UINT> modifiers)
{
    for (UINT modifier : modifiers) KeyDown(modifier);
    PressKey(virtualKey);
    // Modifiers are released in the reverse order of pressing, as nested keys are: Ctrl, Shift,
    // key, then Shift up, Ctrl up.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) KeyUp(*it);
}

// Sends each character as a VK_PACKET key-down with its code, bypassing the keyboard layout; no
// key-up follows. A null text types nothing.
void TypeText(const char* text)
{
    for (const char* p = text; p && *p;) {
        BYTE lead = BYTE(*p);
        WORD code = lead;
        // A double-byte character becomes one event with the lead byte on top: 0x82 followed by
        // 0xA0 gives 0x82A0. A lead byte at the very end goes out alone, so the loop does not step
        // over the terminator.
        if (IsDBCSLeadByte(lead) && p[1]) {
            code = WORD((lead << 8) | BYTE(p[1]));
            p += 2;
        } else {
            ++p;
        }
        Key(WM_KEYDOWN, VK_PACKET, code);
    }
}

void MouseMove(POINT screen) { Mouse(WM_MOUSEMOVE, screen); }
void MouseDown(POINT screen, UINT button) { Mouse(ButtonMessage(button, true), screen); }
void MouseUp(POINT screen, UINT button) { Mouse(ButtonMessage(button, false), screen); }

void Click(POINT screen, UINT button)
{
    MouseDown(screen, button);
    MouseUp(screen, button);
}

POINT ScreenPoint(HWND hwnd, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    return point;
}

// Writes both key states directly and posts no event, so the program sees the key held without
// receiving a message for it.
void SetKeyState(UINT virtualKey, bool down)
{
    KeyboardState::Get().SetAsync(virtualKey, down);
    KeyboardState::Get().SetSync(virtualKey, down);
}

void SetAppActive(bool active) { WindowSystem::Get().SetAppActive(active); }

HWND FindWindowOf(LPCSTR className, LPCSTR title)
{
    std::vector<HWND> found = FindWindowsOf(className, title);
    return found.empty() ? nullptr : found.front();
}

std::vector<HWND> FindWindowsOf(LPCSTR className, LPCSTR title)
{
    std::vector<HWND> found;
    Collect(WindowSystem::Get().Desktop(), className, title, found);
    return found;
}

// An unknown handle gives a zeroed state, with visible and enabled false; rectangles are in screen
// coordinates.
WindowState StateOf(HWND hwnd)
{
    WindowState state{};
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    if (!window) return state;
    state.className = window->windowClass ? window->windowClass->Name() : "";
    state.title = window->text;
    state.windowRect = window->ScreenWindowRect();
    state.clientRect = window->ScreenClientRect();
    state.visible = window->IsShownOnScreen();
    state.enabled = window->IsEnabled();
    return state;
}

void WhenWindowAppears(LPCSTR className, LPCSTR title, std::function<void(HWND)> action)
{
    Watchers().push_back(Watcher{className ? className : "", title ? title : "", title == nullptr, std::move(action)});
}

void WhenIdle(std::function<bool()> action) { IdleActions().push_back(std::move(action)); }

int BeepCount() { return HeadlessBackend::Get().BeepCount(); }

std::vector<MessageBoxCall> MessageBoxCalls()
{
    std::vector<MessageBoxCall> calls;
    for (const auto& box : HeadlessBackend::Get().MessageBoxes()) calls.push_back(MessageBoxCall{box.text, box.caption, box.type});
    return calls;
}

// Every box gets the same answer, whatever its text or buttons, until another answer is set.
void AnswerMessageBoxes(int answer)
{
    HeadlessBackend::Get().SetMessageBoxAnswer([answer](const HeadlessBackend::MessageBoxRecord&) { return answer; });
}

std::vector<HelpCall> HelpCalls()
{
    std::vector<HelpCall> calls;
    for (const auto& help : HeadlessBackend::Get().HelpRequests()) calls.push_back(HelpCall{help.file, help.command, help.data});
    return calls;
}

HCURSOR CurrentCursor() { return InputRouter::Get().currentCursor; }

// CLR_INVALID stands for a point outside the screen as well as a failed copy. Each call composes
// the whole screen, so CaptureScreen suits a test that reads many pixels.
COLORREF ScreenPixel(int x, int y, bool withCaret)
{
    pn::gdi::GdiBitmap* frame = ComposeScreen(withCaret);
    if (!frame) return CLR_INVALID;
    COLORREF colour = CLR_INVALID;
    pn::gdi::PixelImage pixels = frame->Pixels();
    if (x >= 0 && y >= 0 && x < pixels.width && y < pixels.height) colour = pn::gdi::ColourFromPixel(pixels.Row(y)[x]);
    delete frame;
    return colour;
}

ScreenImage CaptureScreen(bool withCaret)
{
    ScreenImage image;
    pn::gdi::GdiBitmap* frame = ComposeScreen(withCaret);
    if (!frame) return image;
    pn::gdi::PixelImage pixels = frame->Pixels();
    image.width = pixels.width;
    image.height = pixels.height;
    image.pixels.reserve(size_t(pixels.width) * size_t(pixels.height));
    // Stored row by row from the top, so the pixel at x, y is found at y * width + x.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) image.pixels.push_back(pn::gdi::ColourFromPixel(pixels.Row(y)[x]));
    delete frame;
    return image;
}

bool SaveScreen(const char* hostPath, bool withCaret)
{
    pn::gdi::GdiBitmap* frame = ComposeScreen(withCaret);
    if (!frame) return false;
    BOOL saved = PnSaveBitmapToPng(pn::gdi::HandleOf<HBITMAP>(frame), hostPath);
    // Freed only after the save, which reads the bitmap through its handle.
    delete frame;
    return saved != FALSE;
}

}  // namespace pn::testing
