#pragma once
// The X11 backend: one X window shows the virtual screen, one pixel for one pixel, and follows
// its size; X input becomes layer input; the bell rings; cursors become X cursors.
//
// Other parts of the layer that meet the X server (the clipboard over selections, the input
// method over XIM) plug in as X11Service objects: each is attached once the display and the
// window exist, sees every X event before the backend's own dispatch (and may consume it), may
// supply the text of key presses, and is detached before the display closes. Coordinates in
// the X window are screen coordinates of the layer.

#include "platform/backend/Backend.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace pn::backend {

class X11Backend;

class X11Service {
public:
    virtual ~X11Service() = default;
    // The display and the shown window exist.
    virtual void Attach(X11Backend& backend) = 0;
    // The display is about to close; free every X resource made on it.
    virtual void Detach(X11Backend& backend) = 0;
    // Sees each X event before the backend dispatches it (XFilterEvent, SelectionRequest,
    // SelectionNotify, PropertyNotify, ...); true when it consumed the event.
    virtual bool FilterEvent(XEvent& event) { (void)event; return false; }
    // The text of a key press (event.xkey) that no filter consumed, in UTF-8 into `utf8` (at
    // most `size` bytes, NUL-terminated), and its keysym. Answers the byte count, or -1 to leave
    // the key to the next service and finally to the backend's own lookup.
    virtual int LookupKeyText(XEvent& key, char* utf8, int size, unsigned long* keysym)
    {
        (void)key, (void)utf8, (void)size, (void)keysym;
        return -1;
    }
    // A descriptor of the service's own that the backend's wait watches beside the display's
    // connection, or -1.
    virtual int Descriptor() { return -1; }
    // Called at the end of every pump, with whether the descriptor has data; true when it gave
    // the program something to do.
    virtual bool Serve(bool readable)
    {
        (void)readable;
        return false;
    }
};

class X11Backend : public Backend {
public:
    // Connects to the display (null: $DISPLAY) and creates the window at the screen's size,
    // not yet mapped. None when no display can be opened; `error` then says why.
    static std::unique_ptr<X11Backend> Open(const char* displayName, std::string* error);
    // The X11 backend that exists now, if any.
    static X11Backend* Existing();
    ~X11Backend() override;

    // Services of later stages; those added before Open are attached by it. A service stays
    // owned by its caller and is detached by RemoveService or the backend's end.
    static void AddService(X11Service* service);
    static void RemoveService(X11Service* service);

    Display* XDisplay() const { return display_; }
    // The X Window id of the shown window.
    unsigned long XWindow() const { return window_; }
    // Server time of the last event that carried one (for selection ownership).
    unsigned long LastEventTime() const { return lastEventTime_; }
    // Adds bits to the event mask of the shown window (e.g. what an input context filters).
    void AddEventMask(long mask);

    // Maps the window and waits until it shows.
    bool Show();
    // Handles the X events already arrived, waiting for none.
    void Pump();
    // Typed text (CP932) as layer input: WM_CHAR alone for each byte, no key going down.
    void PostCharacters(const char* cp932);

    uint64_t Now() override;
    bool Wait(bool hasDeadline, uint64_t deadline) override;
    void Poll() override;
    void Beep(UINT type) override;
    void Help(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) override;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override;
    // Sends what changed on the screen since the last time to the X window.
    void Present() override;

    // For tests and benchmarks: whether images go through shared memory.
    bool UsesSharedMemory() const;

private:
    class Impl;
    X11Backend(Display* display);

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long lastEventTime_ = 0;
    // Above zero while X events are handled: a window procedure that peeks at the queue
    // meanwhile takes in nothing more, so the events keep their order.
    int pumping_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pn::backend
