#include "platform/backend/X11InputMethodWatch.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace pn::backend {

namespace {

std::atomic<long> patienceMs{3000};
// Between two events sent for one call: Xlib may go on to its next wait after the first.
constexpr long kBetweenMs = 500;
constexpr XID kResourceBits = 0x1FFFFF;

// What Xlib's waits for the server take as the answer: a refused selection while it asks the
// server for its locales and transport, the server's connect message, a protocol message.
enum Step { kRefuseSelection, kConnect, kProtocol, kSteps };
// The length the protocol message gives its missing data.
constexpr long kMissingLength = 4;

// The watches' own connections, read by the process's error handler on any thread.
std::mutex ownConnectionsMutex;
std::vector<Display*> ownConnections;

void NoteOwnConnection(Display* display, bool own)
{
    std::lock_guard<std::mutex> lock(ownConnectionsMutex);
    auto found = std::find(ownConnections.begin(), ownConnections.end(), display);
    if (own && found == ownConnections.end()) ownConnections.push_back(display);
    if (!own && found != ownConnections.end()) ownConnections.erase(found);
}

}  // namespace

long X11InputMethodWatch::Patience() { return patienceMs; }

void X11InputMethodWatch::SetPatienceForTesting(long milliseconds) { patienceMs = milliseconds; }

bool X11InputMethodWatch::MadeByOneClient(XID first, XID second)
{
    return (first & ~kResourceBits) == (second & ~kResourceBits);
}

bool X11InputMethodWatch::IsOwnConnection(Display* display)
{
    std::lock_guard<std::mutex> lock(ownConnectionsMutex);
    return std::find(ownConnections.begin(), ownConnections.end(), display) != ownConnections.end();
}

bool X11InputMethodWatch::Start(Display* display, Window window)
{
    Stop();
    own_ = XOpenDisplay(DisplayString(display));
    if (!own_) return false;
    // A display lost while the watch talks to it ends the program through the program's own
    // connection, not from this thread.
    XSetIOErrorExitHandler(own_, [](Display*, void*) {}, nullptr);
    NoteOwnConnection(own_, true);
    program_ = display;
    window_ = window;
    marker_ = XInternAtom(display, "PN_INPUT_METHOD_SILENT", False);
    connect_ = XInternAtom(display, "_XIM_XCONNECT", False);
    protocol_ = XInternAtom(display, "_XIM_PROTOCOL", False);
    moreData_ = XInternAtom(display, "_XIM_MOREDATA", False);
    stopping_ = false;
    depth_ = 0;
    thread_ = std::thread([this] { Run(); });
    pthread_setname_np(thread_.native_handle(), "pn-im-watch");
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
    NoteOwnConnection(own_, false);
    own_ = nullptr;
    program_ = nullptr;
}

void X11InputMethodWatch::Enter()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_++ == 0) {
        entered_ = std::chrono::steady_clock::now();
        steps_ = 0;
        sent_ = 0;
        paused_ = false;
    } else if (paused_) {
        // A call made from the program's callback is watched from its start.
        entered_ = std::chrono::steady_clock::now();
        paused_ = false;
    } else {
        return;
    }
    if (idle_) changed_.notify_all();
}

bool X11InputMethodWatch::Leave()
{
    int sent = 0;
    bool stepped = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (depth_ == 0 || --depth_ > 0) return false;
        stepped = steps_ > 0;
        sent = sent_;
        steps_ = 0;
        sent_ = 0;
    }
    if (!stepped || !program_) return false;
    // Freed only when Xlib's wait took one of the events: else the server answered by itself.
    return DropSentEvents() < sent;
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
    if (steps_ == 0) entered_ = std::chrono::steady_clock::now();
    if (idle_) changed_.notify_all();
}

void X11InputMethodWatch::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (depth_ == 0 || paused_) {
            // Nothing to watch: asleep until a call starts.
            idle_ = true;
            changed_.wait(lock);
            idle_ = false;
            continue;
        }
        const auto due = entered_ + std::chrono::milliseconds(patienceMs + steps_ * kBetweenMs);
        if (std::chrono::steady_clock::now() < due) {
            // Calls that leave meanwhile are many and short: the next one is looked at when due.
            changed_.wait_until(lock, due);
            continue;
        }
        // Sent under the lock: once the call has left, nothing more arrives for it.
        sent_ += SendNext(steps_ % kSteps);
        ++steps_;
    }
}

int X11InputMethodWatch::SendNext(int step)
{
    int sent = 0;
    if (step == kRefuseSelection) sent = SendSelectionRefusal();
    // A connect message naming the program's own window as the server's: what Xlib then writes
    // to the server comes back to the program, and it takes that as a refusal.
    if (step == kConnect) SendClientMessage(connect_, long(window_), 0), sent = 1;
    // A protocol message whose data is a property that is not there: the read fails.
    if (step == kProtocol) SendClientMessage(protocol_, kMissingLength, long(marker_)), sent = 1;
    XSync(own_, False);
    return sent;
}

int X11InputMethodWatch::SendSelectionRefusal()
{
    // Xlib asks for the server's selections from a window of its own, 1 by 1 at the root's
    // corner; the answer it waits for names that window. Such a window goes as soon as the
    // answer came, so the answers are sent to the program's window, which stays: each one
    // arrives, taken or not.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(own_, DefaultRootWindow(own_), &root, &parent, &children, &count)) return 0;
    std::vector<Window> askers;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == window_ || !MadeByOneClient(children[i], window_)) continue;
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
        XSendEvent(own_, window_, False, NoEventMask, &event);
    }
    return int(askers.size());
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

int X11InputMethodWatch::DropSentEvents()
{
    // What was sent and not taken, and what Xlib wrote to the program's window as the server's,
    // must not answer a later call to a server that is well. Everything the watch sent is in the
    // queue once the program's connection has caught up with the server.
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
    int found = 0;
    XEvent event;
    while (XCheckIfEvent(program_, &event, isSent, reinterpret_cast<XPointer>(&sent))) {
        // The watch's own, told apart from what Xlib wrote.
        const bool own = event.type == SelectionNotify ||
                         (event.xclient.format == 32 &&
                          ((event.xclient.message_type == connect_ && event.xclient.data.l[0] == long(window_)) ||
                           (event.xclient.message_type == protocol_ && event.xclient.data.l[0] == kMissingLength &&
                            event.xclient.data.l[1] == long(marker_))));
        found += own;
    }
    return found;
}

}  // namespace pn::backend
