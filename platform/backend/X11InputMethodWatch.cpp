#include "platform/backend/X11InputMethodWatch.h"

#include <atomic>
#include <vector>

namespace pn::backend {

namespace {

std::atomic<long> patienceMs{3000};
// Between two events sent for one call: Xlib may go on to its next wait after the first.
constexpr long kBetweenMs = 500;
// The X servers' usual split of an id into client and resource: windows whose ids share the
// bits above it were made by one connection.
constexpr XID kResourceBits = 0x1FFFFF;

// What Xlib's waits for the server take as the answer: a refused selection while it asks the
// server for its locales and transport, the server's connect message, a protocol message.
enum Step { kRefuseSelection, kConnect, kProtocol, kSteps };

}  // namespace

void X11InputMethodWatch::SetPatienceForTesting(long milliseconds) { patienceMs = milliseconds; }

bool X11InputMethodWatch::Start(Display* display, Window window)
{
    Stop();
    own_ = XOpenDisplay(DisplayString(display));
    if (!own_) return false;
    // A display lost while the watch talks to it ends the program through the program's own
    // connection, not from this thread.
    XSetIOErrorExitHandler(own_, [](Display*, void*) {}, nullptr);
    program_ = display;
    window_ = window;
    marker_ = XInternAtom(display, "PN_INPUT_METHOD_SILENT", False);
    connect_ = XInternAtom(display, "_XIM_XCONNECT", False);
    protocol_ = XInternAtom(display, "_XIM_PROTOCOL", False);
    moreData_ = XInternAtom(display, "_XIM_MOREDATA", False);
    stopping_ = false;
    depth_ = 0;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void X11InputMethodWatch::Stop()
{
    if (!own_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    XCloseDisplay(own_);
    own_ = nullptr;
    program_ = nullptr;
}

void X11InputMethodWatch::Enter()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_++ == 0) {
        entered_ = std::chrono::steady_clock::now();
        sent_ = 0;
        paused_ = false;
    } else if (paused_) {
        // A call made from the program's callback is watched from its start.
        entered_ = std::chrono::steady_clock::now();
        paused_ = false;
    }
}

bool X11InputMethodWatch::Leave()
{
    bool freed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (depth_ == 0 || --depth_ > 0) return false;
        freed = sent_ > 0;
        sent_ = 0;
    }
    if (freed && program_) DropSentEvents();
    return freed;
}

void X11InputMethodWatch::Pause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = true;
}

void X11InputMethodWatch::Resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
    if (sent_ == 0) entered_ = std::chrono::steady_clock::now();
}

void X11InputMethodWatch::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        changed_.wait_for(lock, std::chrono::milliseconds(100));
        if (stopping_ || depth_ == 0 || paused_) continue;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - entered_);
        if (waited.count() < patienceMs + sent_ * kBetweenMs) continue;
        // Sent under the lock: once the call has left, nothing more arrives for it.
        SendNext(sent_ % kSteps);
        ++sent_;
    }
}

void X11InputMethodWatch::SendNext(int step)
{
    if (step == kRefuseSelection) SendSelectionRefusal();
    // A connect message naming the program's own window as the server's: what Xlib then writes
    // to the server comes back to the program, and it takes that as a refusal.
    if (step == kConnect) SendClientMessage(connect_, long(window_), 0);
    // A protocol message whose data is a property that is not there: the read fails.
    if (step == kProtocol) SendClientMessage(protocol_, 4, long(marker_));
    XSync(own_, False);
}

void X11InputMethodWatch::SendSelectionRefusal()
{
    // Xlib asks for the server's selections from a window of its own, 1 by 1 at the root's
    // corner; the answer it waits for names that window.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(own_, DefaultRootWindow(own_), &root, &parent, &children, &count)) return;
    std::vector<Window> askers;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == window_ || (children[i] & ~kResourceBits) != (window_ & ~kResourceBits)) continue;
        Window under = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(own_, children[i], &under, &x, &y, &width, &height, &border, &depth) && x == 0 && y == 0 &&
            width == 1 && height == 1 && border == 1)
            askers.push_back(children[i]);
    }
    if (children) XFree(children);
    for (Window asker : askers) {
        XEvent event{};
        event.xselection.type = SelectionNotify;
        event.xselection.requestor = asker;
        event.xselection.selection = None;
        event.xselection.target = marker_;
        event.xselection.property = None;
        event.xselection.time = CurrentTime;
        XSendEvent(own_, asker, False, NoEventMask, &event);
    }
}

void X11InputMethodWatch::SendClientMessage(Atom type, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(own_, window_, False, NoEventMask, &event);
}

void X11InputMethodWatch::DropSentEvents()
{
    // What was sent and not taken, and what Xlib wrote to the program's window as the server's,
    // must not answer a later call to a server that is well.
    XSync(program_, False);
    struct Sent {
        Window window;
        Atom marker, connect, protocol, moreData;
    } sent{window_, marker_, connect_, protocol_, moreData_};
    auto isSent = [](Display*, XEvent* event, XPointer arg) -> Bool {
        const Sent& s = *reinterpret_cast<Sent*>(arg);
        if (event->type == SelectionNotify) return event->xselection.send_event && event->xselection.target == s.marker;
        if (event->type != ClientMessage || event->xclient.window != s.window) return False;
        Atom type = event->xclient.message_type;
        return type == s.connect || type == s.protocol || type == s.moreData;
    };
    XEvent event;
    while (XCheckIfEvent(program_, &event, isSent, reinterpret_cast<XPointer>(&sent))) {
    }
}

}  // namespace pn::backend
