#pragma once
// An input method server that takes the server's name and then never answers, as one does that
// is stopped or dies while it starts: a test's own X client, served from a thread.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <time.h>

// Owns "@server=ibus" and lists it among the root window's servers. It answers the questions
// about locales and transport or not, and never answers the connection itself.
class SilentInputMethodServer {
public:
    enum class Answers { Nothing, SelectionsOnly };

    bool Start(const std::string& display, Answers answers)
    {
        display_ = XOpenDisplay(display.c_str());
        if (!display_) return false;
        answers_ = answers;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        name_ = XInternAtom(display_, "@server=ibus", False);
        servers_ = XInternAtom(display_, "XIM_SERVERS", False);
        locales_ = XInternAtom(display_, "LOCALES", False);
        transport_ = XInternAtom(display_, "TRANSPORT", False);
        XSetSelectionOwner(display_, name_, window_, CurrentTime);
        XChangeProperty(display_, DefaultRootWindow(display_), servers_, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&name_), 1);
        XSync(display_, False);
        serving_ = std::thread([this] { Serve(); });
        return true;
    }

    // Gone as a server that ends: its name free and out of the list.
    void Stop()
    {
        if (!display_) return;
        done_ = true;
        serving_.join();
        XDeleteProperty(display_, DefaultRootWindow(display_), servers_);
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    ~SilentInputMethodServer() { Stop(); }

    std::atomic<int> questions{0};  // selection requests it was asked

private:
    void Serve()
    {
        while (!done_) {
            if (!XPending(display_)) {
                timespec pause{0, 5000000};
                nanosleep(&pause, nullptr);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != SelectionRequest) continue;
            ++questions;
            if (answers_ == Answers::Nothing) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            const char* answer = request.target == locales_     ? "@locale=C,C.UTF-8,en_US.UTF-8,ja_JP.UTF-8"
                                 : request.target == transport_ ? "@transport=X/"
                                                                : nullptr;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (answer) {
                XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(answer), int(std::strlen(answer)));
                reply.xselection.property = request.property;
            }
            XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
            XFlush(display_);
        }
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Atom name_ = 0, servers_ = 0, locales_ = 0, transport_ = 0;
    Answers answers_ = Answers::Nothing;
    std::atomic<bool> done_{false};
    std::thread serving_;
};
