/*
 * Collects messages and input for one queue and hands them out one at a time. PostInput records
 * raw events and updates the asynchronous key state at once; CookNext later routes the oldest
 * event into a message and holds it in cooked_ until a retrieval removes it or its window is
 * purged. Retrieve drives all of this and updates the synchronous key state only when it removes a
 * message, so a program sees keys change in step with the messages it reads. WaitForMessage
 * repeats a peeking Retrieve, sleeping in the backend between attempts.
 */
#include "platform/user/MessageQueue.h"

#include "platform/backend/Backend.h"
#include "platform/user/InputRouter.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/TimerTable.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"

namespace pn::user {

// The backend clock cut to 32 bits, so message times wrap around; timer due times are compared
// with the uncut clock instead.
DWORD CurrentTime() { return DWORD(pn::backend::Backend::Current().Now()); }
POINT CurrentCursor() { return InputRouter::Get().cursor; }

namespace {

// Returns 0 for a message that is not a plain button press or release, which callers take as "no
// button changed".
UINT ButtonKey(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
    }
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A range of 0 to 0 means no filtering; otherwise both ends are included.
bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

}  // namespace

MessageQueue& MessageQueue::Get()
{
    static MessageQueue queue;
    return queue;
}

void MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    posted_.push_back(MSG{hwnd, message, wParam, lParam, CurrentTime(), CurrentCursor()});
}

// Quit is a flag, not a queued message: a second call before retrieval replaces the exit code and
// still yields one WM_QUIT.
void MessageQueue::PostQuit(int exitCode)
{
    quitPending_ = true;
    quitCode_ = exitCode;
}

void MessageQueue::PostInput(const InputEvent& event)
{
    KeyboardState& keys = KeyboardState::Get();
    InputEvent queued = event;
    if (event.kind == InputEvent::Kind::Key && event.virtualKey == VK_PACKET) {
        // Text without a key arrives as characters alone, a double-byte one as its lead byte
        // and then its trail byte; there is no key to go up.
        if (event.message != WM_KEYDOWN) return;
        // A character such as 0x82A0 is queued as two events, 0x82 by the recursive call and 0xA0
        // by the rest of this one. Each half fits in a byte, so the recursion goes one level deep.
        if (event.character > 0xFF) {
            queued.character = event.character >> 8;
            PostInput(queued);
            queued.character = event.character & 0xFF;
        }
    }
    if (event.kind == InputEvent::Kind::Key) {
        if (event.virtualKey != VK_PACKET) {
            // Read before SetAsync overwrites it; this tells a repeated key-down from a first
            // press.
            queued.wasDown = keys.AsyncDown(event.virtualKey);
            keys.SetAsync(event.virtualKey, event.message == WM_KEYDOWN);
        }
    } else if (event.kind == InputEvent::Kind::Mouse) {
        if (UINT button = ButtonKey(event.message)) keys.SetAsync(button, IsButtonDown(event.message));
        // The cursor moves when the event is posted, so CurrentCursor can be ahead of mouse
        // messages still waiting here.
        InputRouter::Get().cursor = event.screen;
    }
    // Taken after the state change above, so the event's own key or button is counted, and kept
    // with the event because the state may change again before it is routed.
    queued.keys = keys.MouseKeys(true);
    queued.altHeld = keys.AsyncDown(VK_MENU);
    queued.ctrlHeld = keys.AsyncDown(VK_CONTROL);
    // A time of 0 means the sender gave none.
    if (!queued.time) queued.time = CurrentTime();
    input_.push_back(queued);
}

// A window filter also admits messages for the window's descendants. A message for the filter
// handle itself passes without a lookup; for a descendant, both handles must still resolve to
// windows.
bool MessageQueue::Passes(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) const
{
    if (!InRange(msg.message, filterMin, filterMax)) return false;
    if (filter == reinterpret_cast<HWND>(-1)) return msg.hwnd == nullptr;
    if (!filter || msg.hwnd == filter) return true;
    WindowSystem& system = WindowSystem::Get();
    Window* window = system.FromHandle(filter);
    Window* target = system.FromHandle(msg.hwnd);
    return window && target && window->IsAncestorOf(target);
}

// Fills the single cooked_ slot if it is empty. A message already there is kept, so peeking
// repeatedly does not route the same event twice. False means that input_ has been used up.
bool MessageQueue::CookNext()
{
    while (!cooked_ && !input_.empty()) {
        InputEvent event = input_.front();
        input_.pop_front();
        MSG msg{};
        // An event that the router turns into no message is dropped, and the next one is tried.
        if (!InputRouter::Get().Route(event, &msg)) continue;
        UINT key = 0;
        bool down = false;
        if (event.kind == InputEvent::Kind::Key) {
            if (event.virtualKey != VK_PACKET) {
                key = event.virtualKey;
                down = event.message == WM_KEYDOWN;
            }
        } else if ((key = ButtonKey(event.message)) != 0) {
            down = IsButtonDown(event.message);
        }
        cooked_ = CookedInput{msg, key, down, event.hostText && event.virtualKey != VK_PACKET, event.character};
    }
    return cooked_.has_value();
}

bool MessageQueue::Retrieve(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowSystem& system = WindowSystem::Get();
    // Windows awaiting disposal are collected only when no send is in progress, since a caller
    // further up the stack may still be using one.
    if (system.sendDepth == 0) system.CollectZombies();
    bool removing = (remove & PM_REMOVE) != 0;

    pn::backend::Backend& backend = pn::backend::Backend::Current();
    bool polled = false;
    for (;;) {
        if (RetrievePosted(msg, filter, filterMin, filterMax, removing)) return true;
        // Compared by size because posted_ may still hold messages the filter rejected.
        size_t postedBefore = posted_.size();
        bool cooked = CookNext();
        // Routing input can post messages (an input method's result as typed bytes); they come first.
        if (posted_.size() != postedBefore) continue;
        // The polled flag limits this to one poll per call; without it, arriving events that
        // produce no message could keep the loop going.
        if (!cooked && !polled) {
            // Input that reached the host since the last look comes before paints and timers.
            polled = true;
            size_t inputBefore = input_.size();
            backend.Poll();
            if (input_.size() != inputBefore || posted_.size() != postedBefore || quitPending_) continue;
        }
        // A cooked message that fails the filter stays in its slot, and the input behind it waits,
        // which keeps input in order.
        if (cooked && Passes(cooked_->msg, filter, filterMin, filterMax)) {
            *msg = cooked_->msg;
            if (removing) {
                // Done on removal only: a peek must leave the synchronous key state as it was.
                if (cooked_->keyChanged) KeyboardState::Get().SetSync(cooked_->keyChanged, cooked_->keyDown);
                if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
                    lastKeyDown_ = LOWORD(msg->wParam);
                    // Cleared for each key-down, so a character from an earlier key cannot be
                    // matched to this one. The copy must be made before cooked_ is reset.
                    lastHostKey_.reset();
                    if (cooked_->hostText) lastHostKey_ = cooked_;
                }
                cooked_.reset();
            }
            last_ = *msg;
            return true;
        }
        break;
    }
    if (RetrieveGenerated(msg, filter, filterMin, filterMax, removing)) return true;
    // Everything handled so far shows before the caller goes on with its own work.
    backend.Present();
    return false;
}

bool MessageQueue::RetrievePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool removing)
{
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!Passes(*it, filter, filterMin, filterMax)) continue;
        *msg = *it;
        if (removing) posted_.erase(it);
        last_ = *msg;
        return true;
    }
    // Reached when no posted message passes, so quitting waits for those. The window filter is not
    // applied to WM_QUIT, only the message range.
    if (quitPending_ && InRange(WM_QUIT, filterMin, filterMax)) {
        *msg = MSG{nullptr, WM_QUIT, WPARAM(quitCode_), 0, CurrentTime(), CurrentCursor()};
        if (removing) quitPending_ = false;
        last_ = *msg;
        return true;
    }
    return false;
}

bool MessageQueue::RetrieveGenerated(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool removing)
{
    WindowSystem& system = WindowSystem::Get();
    if (InRange(WM_PAINT, filterMin, filterMax) && filter != reinterpret_cast<HWND>(-1)) {
        // Pending frames are painted even when no WM_PAINT follows.
        WindowPainter::PaintFrames();
        Window* limit = filter ? system.FromHandle(filter) : nullptr;
        // A filter handle that resolves to no window must not fall through as a null limit, which
        // would stand for all windows.
        if (!filter || limit) {
            if (Window* target = WindowPainter::NextPaintTarget(limit)) {
                // Retrieval clears just this flag; it does not validate the window's update
                // region.
                if (removing) target->internalPaint = false;
                *msg = MSG{target->handle, WM_PAINT, 0, 0, CurrentTime(), CurrentCursor()};
                last_ = *msg;
                return true;
            }
        }
    }
    if (InRange(WM_TIMER, filterMin, filterMax) &&
        TimerTable::Get().TakeDue(pn::backend::Backend::Current().Now(), filter, removing, msg)) {
        msg->time = CurrentTime();
        msg->pt = CurrentCursor();
        last_ = *msg;
        return true;
    }
    return false;
}

bool MessageQueue::WaitForMessage(HWND filter, UINT filterMin, UINT filterMax)
{
    for (;;) {
        MSG msg;
        // Peeks, so the message is still there for the caller's own Retrieve. Waking up is no
        // proof of a match, hence the loop.
        if (Retrieve(&msg, filter, filterMin, filterMax, PM_NOREMOVE)) return true;
        uint64_t due = 0;
        bool hasTimer = TimerTable::Get().NextDue(&due);
        if (!pn::backend::Backend::Current().Wait(hasTimer, due)) return false;
    }
}

// Both words of the result carry the same bits: what is waiting now. With a button press as the
// only input and QS_MOUSE asked for, the result is 0x00040004.
DWORD MessageQueue::Status(UINT flags)
{
    DWORD status = 0;
    if (!posted_.empty()) status |= QS_POSTMESSAGE;
    for (const InputEvent& event : input_)
        status |= event.kind != InputEvent::Kind::Mouse ? QS_KEY
                  : event.message == WM_MOUSEMOVE     ? QS_MOUSEMOVE
                                                      : QS_MOUSEBUTTON;
    if (cooked_) status |= cooked_->msg.message >= WM_KEYFIRST && cooked_->msg.message <= WM_KEYLAST ? QS_KEY : QS_MOUSE;
    if (WindowPainter::AnyPaintPending()) status |= QS_PAINT;
    uint64_t due = 0;
    if (TimerTable::Get().NextDue(&due) && due <= pn::backend::Backend::Current().Now()) status |= QS_TIMER;
    status &= flags;
    return MAKELONG(status, status);
}

// Compares everything but the cursor position, so a message altered or built by the caller does
// not match. On false, *character is left untouched.
bool MessageQueue::HostCharacterOf(const MSG& msg, WORD* character) const
{
    if (!lastHostKey_) return false;
    const MSG& key = lastHostKey_->msg;
    if (key.hwnd != msg.hwnd || key.message != msg.message || key.wParam != msg.wParam || key.lParam != msg.lParam ||
        key.time != msg.time)
        return false;
    *character = lastHostKey_->character;
    return true;
}

void MessageQueue::PurgeWindow(HWND hwnd)
{
    // Raw events in input_ stay, as they get their target window only when routed.
    for (auto it = posted_.begin(); it != posted_.end();) it = it->hwnd == hwnd ? posted_.erase(it) : it + 1;
    if (cooked_ && cooked_->msg.hwnd == hwnd) cooked_.reset();
}

// Clears the queue's own state; key states and the cursor are kept elsewhere and are not touched.
void MessageQueue::Reset()
{
    posted_.clear();
    input_.clear();
    cooked_.reset();
    quitPending_ = false;
    quitCode_ = 0;
    last_ = MSG{};
    lastKeyDown_ = 0;
    lastHostKey_.reset();
}

}  // namespace pn::user
