#pragma once
// Xlib waits without end for an input method server's answers. A server that dies or stops
// between a request and its answer (killed while it starts, stopped, hung) would leave the
// program frozen in that wait for good. The watch sees a call into the input method that has
// lasted too long and, over a connection of its own, sends the program the event that ends
// Xlib's wait with a failure. Only when one of those events did end the wait was the call freed:
// the program then gives that input method up and goes on with plain keys. A server that was
// merely slow answers the call itself, and what was sent is taken off the queue unread.

#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pn::backend {

class X11InputMethodWatch {
public:
    X11InputMethodWatch() = default;
    X11InputMethodWatch(const X11InputMethodWatch&) = delete;
    X11InputMethodWatch& operator=(const X11InputMethodWatch&) = delete;
    ~X11InputMethodWatch() { Stop(); }

    // Watches calls made on `display` for the program's window `window`.
    bool Start(Display* display, Window window);
    void Stop();

    // Around every call that may wait for the server; calls nest. Leave answers whether the
    // outermost call was freed by what the watch sent, after the rest is taken off the queue.
    void Enter();
    bool Leave();
    // While the program's own callbacks run inside such a call, that time is not the server's.
    void Pause();
    void Resume();

    // How long a call may wait before it is freed.
    static long Patience();
    static void SetPatienceForTesting(long milliseconds);

    // Whether `display` is a watch's own connection: what goes wrong on it (a window gone between
    // two of its requests) is never the program's fault.
    static bool IsOwnConnection(Display* display);
    // The X servers' usual split of an id into client and resource: whether two ids share the
    // bits above it, made by one connection.
    static bool MadeByOneClient(XID first, XID second);

private:
    void Run();
    int SendNext(int step);
    int SendSelectionRefusal();
    void SendClientMessage(Atom type, long first, long second);
    int DropSentEvents();

    Display* program_ = nullptr;
    Window window_ = 0;
    Display* own_ = nullptr;
    Atom marker_ = 0, connect_ = 0, protocol_ = 0, moreData_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    int depth_ = 0;
    bool paused_ = false;
    bool idle_ = false;  // the thread waits for a call to watch
    std::chrono::steady_clock::time_point entered_;
    int steps_ = 0;  // steps taken to free the current call
    int sent_ = 0;   // events those steps sent
};

// Enters the watch for one call and leaves it at the end of the scope.
class X11InputMethodCall {
public:
    explicit X11InputMethodCall(X11InputMethodWatch& watch, bool* freed) : watch_(watch), freed_(freed) { watch_.Enter(); }
    ~X11InputMethodCall()
    {
        if (watch_.Leave() && freed_) *freed_ = true;
    }
    X11InputMethodCall(const X11InputMethodCall&) = delete;
    X11InputMethodCall& operator=(const X11InputMethodCall&) = delete;

private:
    X11InputMethodWatch& watch_;
    bool* freed_;
};

// The program's own callback within a watched call.
class X11InputMethodPause {
public:
    explicit X11InputMethodPause(X11InputMethodWatch& watch) : watch_(watch) { watch_.Pause(); }
    ~X11InputMethodPause() { watch_.Resume(); }
    X11InputMethodPause(const X11InputMethodPause&) = delete;
    X11InputMethodPause& operator=(const X11InputMethodPause&) = delete;

private:
    X11InputMethodWatch& watch_;
};

}  // namespace pn::backend
