// Sending, posting and retrieving messages; key states; focus, activation and capture.
#include "platform/user/InputRouter.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Kernel.h"

using namespace pn::user;

namespace {

// The value of HWND_BROADCAST, which stands for the top-level windows.
const HWND kBroadcast = reinterpret_cast<HWND>(0xFFFF);

Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// The character a key gives on a US layout, 0 for none.
WORD CharacterForKey(UINT key, bool shift, bool control, bool capsLock)
{
    // Letters come first because Ctrl turns them into control codes: Ctrl+A gives 1, Ctrl+Z gives
    // 26.
    if (key >= 'A' && key <= 'Z') {
        if (control) return WORD(key - 'A' + 1);
        // Shift and CAPS LOCK cancel each other out, so both together give a small letter. CAPS
        // LOCK touches no other key.
        bool upper = shift != capsLock;
        return WORD(upper ? key : key - 'A' + 'a');
    }
    // Ctrl with any other key gives no character, so the tables below see only plain and shifted
    // keys.
    if (control) {
        if (key == VK_RETURN) return '\n';
        if (key == VK_BACK) return 0x7F;
        if (key == VK_ESCAPE) return 0x1B;
        return 0;
    }
    // The string is indexed by digit, starting at 0: Shift+2 picks '@'.
    if (key >= '0' && key <= '9') return WORD(shift ? ")!@#$%^&*("[key - '0'] : key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return WORD('0' + key - VK_NUMPAD0);
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
    }
}

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    if (hwnd == kBroadcast) {
        // Handles are gathered first and looked up again one by one, because a window procedure
        // may create or destroy top-level windows during the broadcast.
        std::vector<HWND> tops;
        for (Window* top : system.TopLevels()) tops.push_back(top->handle);
        for (HWND top : tops)
            if (Window* window = system.FromHandle(top)) system.Send(window, message, wParam, lParam);
        return 0;
    }
    Window* window = system.FromHandle(hwnd);
    return window ? system.Send(window, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::Get();
    if (hwnd == kBroadcast) {
        for (Window* top : system.TopLevels()) MessageQueue::Get().Post(top->handle, message, wParam, lParam);
        return TRUE;
    }
    // A null window is accepted and queues a message that belongs to no window; a handle that
    // names none is refused.
    if (hwnd && !system.FromHandle(hwnd)) return FALSE;
    MessageQueue::Get().Post(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) { MessageQueue::Get().PostQuit(exitCode); }

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg) return -1;
    // The handle -1 is passed on to the queue as a filter of its own, not looked up. An error
    // answers -1, which a loop that only tests for nonzero takes for a message.
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Lookup(hwnd)) return -1;
    MessageQueue& queue = MessageQueue::Get();
    for (;;) {
        // WM_QUIT is still stored in msg, so the caller can read the exit code from wParam.
        if (queue.Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        if (!queue.WaitForMessage(hwnd, filterMin, filterMax)) {
            // Headless, with nothing left that could ever arrive: the loop ends as if told to quit.
            *msg = MSG{nullptr, WM_QUIT, 0, 0, CurrentTime(), CurrentCursor()};
            return FALSE;
        }
    }
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg) return FALSE;
    // A null answer from the queue returns at once; unlike GetMessageA, this never waits.
    return MessageQueue::Get().Retrieve(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    if (MessageQueue::Get().WaitForMessage(nullptr, 0, 0)) return TRUE;
    // Headless, with nothing left that could ever arrive: the loop is told to end.
    PostQuitMessage(0);
    return TRUE;
}

namespace {

// A double-byte character reaches an ANSI window as its lead byte, then its trail byte.
void PostCharacter(MessageQueue& queue, const MSG& key, UINT charMessage, WORD code)
{
    // For 0x82A0 this posts 0x82 and then 0xA0, both with the key's lParam.
    if (code > 0xFF) queue.Post(key.hwnd, charMessage, code >> 8, key.lParam);
    queue.Post(key.hwnd, charMessage, code & 0xFF, key.lParam);
}

}  // namespace

BOOL TranslateMessage(const MSG* msg)
{
    // Only key presses are translated, and the answer is TRUE for them even when the key gives no
    // character.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    MessageQueue& queue = MessageQueue::Get();
    UINT key = LOWORD(msg->wParam);
    WORD hostCharacter = 0;
    // A character from the host's layout replaces the US table. A host character of 0 means the
    // key gives none, and the table is not asked then either.
    if (queue.HostCharacterOf(*msg, &hostCharacter)) {
        if (hostCharacter) PostCharacter(queue, *msg, charMessage, hostCharacter);
        return TRUE;
    }
    KeyboardState& keys = KeyboardState::Get();
    bool shift = keys.SyncDown(VK_SHIFT);
    // Read from the synchronous state, which belongs to the message being translated and not to
    // keys pressed since. Alt switches the control codes off, so Ctrl+Alt+A gives a letter and not
    // code 1.
    bool control = keys.SyncDown(VK_CONTROL) && !keys.SyncDown(VK_MENU);
    bool capsLock = (keys.SyncState(VK_CAPITAL) & 1) != 0;
    WORD character = CharacterForKey(key, shift, control, capsLock);
    if (character) queue.Post(msg->hwnd, charMessage, character, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg) return 0;
    WindowSystem& system = WindowSystem::Get();
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only the procedure a live timer was set with is called: a posted WM_TIMER cannot
        // send the program to an arbitrary address.
        if (TimerTable::Get().IsTimerProc(msg->hwnd, msg->wParam, proc)) {
            // The direct call is counted in sendDepth just as long as the timer procedure runs;
            // the count must go back down before returning.
            ++system.sendDepth;
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            --system.sendDepth;
            return 0;
        }
        // When the procedure matches no live timer, a message with a window still goes to that
        // window as an ordinary WM_TIMER.
        if (!msg->hwnd) return 0;
    }
    Window* window = system.FromHandle(msg->hwnd);
    return window ? system.Send(window, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD GetQueueStatus(UINT flags) { return MessageQueue::Get().Status(flags); }
DWORD GetMessageTime() { return MessageQueue::Get().LastMessage().time; }

DWORD GetMessagePos()
{
    POINT pt = MessageQueue::Get().LastMessage().pt;
    // Each coordinate is cut to 16 bits, so the caller has to read both halves as signed to get
    // negative positions back.
    return MAKELONG(WORD(SHORT(pt.x)), WORD(SHORT(pt.y)));
}

BOOL InSendMessage() { return FALSE; }

SHORT GetKeyState(int virtualKey) { return KeyboardState::Get().SyncState(UINT(virtualKey)); }
SHORT GetAsyncKeyState(int virtualKey) { return KeyboardState::Get().AsyncState(UINT(virtualKey)); }

BOOL GetKeyboardState(BYTE* state)
{
    if (!state) return FALSE;
    const BYTE* table = KeyboardState::Get().SyncTable();
    for (int i = 0; i < 256; ++i) state[i] = table[i];
    return TRUE;
}

HWND SetFocus(HWND hwnd)
{
    WindowSystem& system = WindowSystem::Get();
    Window* window = nullptr;
    // A null handle is valid and takes the focus away from all windows, while an unknown one
    // returns here and leaves the focus alone.
    if (hwnd && !(window = system.FromHandle(hwnd))) return nullptr;
    if (window && window->IsDesktop()) return nullptr;
    Window* old = system.SetFocusTo(window);
    return old && system.FromHandle(old->handle) ? old->handle : nullptr;
}

HWND GetFocus()
{
    Window* focus = WindowSystem::Get().focus;
    return focus ? focus->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    WindowSystem& system = WindowSystem::Get();
    Window* window = system.FromHandle(hwnd);
    if (!window || window->IsDesktop()) return nullptr;
    Window* old = system.active;
    // Taken before Activate, which changes the active window and runs program code.
    HWND previous = old ? old->handle : nullptr;
    system.Activate(window, WA_ACTIVE, true);
    return previous;
}

HWND GetActiveWindow()
{
    Window* active = WindowSystem::Get().active;
    return active ? active->handle : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
// SetActiveWindow also answers null when no window was active before, so the second test tells
// that success from a failure.
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || GetActiveWindow() == hwnd; }

HWND SetCapture(HWND hwnd)
{
    WindowSystem& system = WindowSystem::Get();
    Window* window = system.FromHandle(hwnd);
    // A null or unknown handle leaves the present capture in place; letting go of it is left to
    // ReleaseCapture.
    if (!window || window->IsDesktop()) return nullptr;
    Window* old = system.SetCaptureTo(window);
    return old ? old->handle : nullptr;
}

BOOL ReleaseCapture()
{
    WindowSystem::Get().SetCaptureTo(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    Window* capture = WindowSystem::Get().capture;
    return capture ? capture->handle : nullptr;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) return FALSE;
    *point = InputRouter::Get().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // The jump enters the input queue as a mouse move, so it is routed in order with other input
    // and the window below gets its hit test and WM_SETCURSOR.
    InputEvent move;
    move.kind = InputEvent::Kind::Mouse;
    move.message = WM_MOUSEMOVE;
    move.screen = POINT{x, y};
    MessageQueue::Get().PostInput(move);
    return TRUE;
}

// Has to equal kDoubleClickTime in the input router, or programs that time clicks themselves would
// disagree with the double clicks they receive.
UINT GetDoubleClickTime() { return 500; }
