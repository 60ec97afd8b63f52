/*
 * Runs one X window as the program's screen. X events come in through Pump and become queued input
 * or window messages; Present sends back the damaged parts of the screen surface with the caret
 * and the composition drawn over them. Wait ties the two together: it presents, handles events
 * that are already there, and otherwise sleeps until X input, a service's descriptor, the caller's
 * deadline or the next caret blink. Services live in a list shared by the whole process, see
 * events first, and are attached and detached with the one backend that may exist at a time.
 */
#include "platform/backend/X11Backend.h"

#include "platform/backend/X11Clipboard.h"
#include "platform/backend/X11Cursors.h"
#include "platform/backend/X11InputMethod.h"
#include "platform/backend/X11Keys.h"
#include "platform/backend/X11Screen.h"
#include "platform/backend/X11SessionClient.h"
#include "platform/backend/SessionEnd.h"
#include "platform/backend/TerminationSignals.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/ScreenDamage.h"
#include "platform/text/Codepage.h"
#include "platform/user/Caret.h"
#include "platform/user/InputContext.h"
#include "platform/user/InputRouter.h"
#include "platform/user/KeyboardState.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Strings.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <cstring>

namespace pn::backend {

namespace {

using pn::user::InputEvent;
using pn::user::MessageQueue;
using pn::user::WindowSystem;

constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;
constexpr int kShowTimeoutMs = 5000;
constexpr int kWheelLines = 3;
// The length of one phase, shown or hidden; a full blink takes 1060 ms.
constexpr UINT kCaretBlinkMs = 530;
constexpr const char* kWindowClassName = "pennaril";
constexpr const char* kUntitled = "Pennaril";

// Not an owner: Open sets it once the window is made, and the destructor clears it.
X11Backend* existing = nullptr;

std::vector<X11Service*>& Services()
{
    // Built at first use, so that a service may be added during static initialization.
    static std::vector<X11Service*> services;
    return services;
}

uint64_t MonotonicMs()
{
    // The monotonic clock does not jump when the time of day is set, so deadlines and blinks stay
    // right.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Overlaps(const RECT& a, const RECT& b)
{
    // Right and bottom edges are exclusive: spans 0 to 10 and 10 to 20 only touch. The all-zero
    // rectangle that stands for "nothing shown" overlaps no area starting at 0 or beyond.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The window the program thinks of as its main one: its first visible unowned overlapped window.
pn::user::Window* MainFrame() { return SessionEnd::MainWindow(); }

// A window with a vertical scroll bar that the wheel moves, with the bar's control when the
// bar is a control of its own.
bool WheelTarget(POINT screen, HWND* target, HWND* control)
{
    WindowSystem& system = WindowSystem::Get();
    for (pn::user::Window* window = system.WindowAt(screen); window && !window->IsDesktop(); window = window->parent) {
        // A disabled window anywhere up the parent chain ends the search, so the wheel is dropped
        // instead of scrolling something further out.
        for (pn::user::Window* w = window; w && !w->IsDesktop(); w = w->parent)
            if (!w->IsEnabled()) return false;
        if (window->style & WS_VSCROLL) {
            *target = window->handle;
            *control = nullptr;
            return true;
        }
        // A scroll bar control does not scroll itself: its parent gets the message, with the bar's
        // handle to tell which bar it was.
        bool verticalBar = window->windowClass && strcasecmp(window->windowClass->Name().c_str(), "scrollbar") == 0 &&
                           (window->style & SBS_VERT) && window->IsChild();
        if (verticalBar) {
            *target = window->parent->handle;
            *control = window->handle;
            return true;
        }
    }
    return false;
}

}  // namespace

// Keeps Xlib's types and macros out of X11Backend.h. It translates events and composes the
// picture, and reaches the window id, the clock and the last event time through owner_.
class X11Backend::Impl {
public:
    Impl(X11Backend& owner, Display* display) : start(MonotonicMs()), owner_(owner), display_(display) {}

    bool CreateWindow(std::string* error);
    void Destroy();
    void Handle(XEvent& event);
    void Present();
    uint64_t NextBlink(uint64_t now);
    // Waits up to `timeoutMs` (-1: no limit) for the display or a service's descriptor, then lets
    // every service serve; true when one gave the program something to do.
    bool ServeDescriptors(int timeoutMs);

    X11Screen screen;
    X11Cursors cursors;
    long eventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                     PointerMotionMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    // Set by MapNotify; Show waits for it.
    bool mapped = false;
    bool iconic = false;
    uint64_t start;

private:
    void HandleKey(XEvent& event, bool press);
    void HandleButton(const XButtonEvent& button, bool press);
    void HandleWheel(POINT screen, bool up);
    void HandleClose();
    void HandleFocus(bool in);
    void NoteIconic(bool nowIconic);
    void ShowTitle();
    void Post(const InputEvent& event);
    RECT CaretRect();

    X11Backend& owner_;
    Display* display_;
    Atom wmProtocols_ = 0;
    Atom wmDeleteWindow_ = 0;
    Atom netWmName_ = 0;
    Atom utf8String_ = 0;
    std::string titleShown_;
    bool titleSet_ = false;
    // Where the caret was last drawn in the image, empty while it is hidden. The next change has
    // to restore this area from the surface.
    RECT caretShown_{0, 0, 0, 0};
    RECT compositionShown_{0, 0, 0, 0};
    unsigned compositionGeneration_ = 0;
    // Where the caret stands even during its hidden phase; caretSince_ is when it came there, and
    // the blink phases count from that time.
    RECT caretPlace_{0, 0, 0, 0};
    uint64_t caretSince_ = 0;
};

// Makes the window at the size of the screen surface and sets all its hints before anything maps
// it. A failure after the window exists leaves its id in the owner, whose destructor then destroys
// it.
bool X11Backend::Impl::CreateWindow(std::string* error)
{
    int screenNumber = DefaultScreen(display_);
    pn::gdi::GdiBitmap* surface = pn::gdi::DeviceContext::ScreenSurface();
    XSetWindowAttributes attributes{};
    // Without a background the server does not clear exposed areas first, which would flicker; the
    // gravity keeps the old picture at the top left corner during a resize.
    attributes.background_pixmap = None;
    attributes.event_mask = eventMask;
    attributes.bit_gravity = NorthWestGravity;
    ::Window window =
        XCreateWindow(display_, RootWindow(display_, screenNumber), 0, 0, unsigned(surface->Width()),
                      unsigned(surface->Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixmap | CWEventMask | CWBitGravity, &attributes);
    if (!window) {
        if (error) *error = "Pennaril cannot create its window on the X display.";
        return false;
    }
    owner_.window_ = window;

    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    // With this protocol the close box sends a ClientMessage, which Handle passes to HandleClose;
    // without it a window manager may simply cut the connection.
    XSetWMProtocols(display_, window, &wmDeleteWindow_, 1);

    XClassHint classHint{};
    std::string className = kWindowClassName;
    classHint.res_name = className.data();
    classHint.res_class = className.data();
    XSetClassHint(display_, window, &classHint);

    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = PMinSize;
    sizeHints->min_width = kMinimumWidth;
    sizeHints->min_height = kMinimumHeight;
    XSetWMNormalHints(display_, window, sizeHints);
    XFree(sizeHints);

    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(display_, window, hints);
    XFree(hints);

    // Held keys repeat as presses alone, as Win32 delivers them.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);

    if (!screen.Create(display_, window, surface->Width(), surface->Height())) {
        if (error) *error = "Pennaril cannot make the image of its window on the X display.";
        return false;
    }
    cursors.Attach(display_, window);
    ShowTitle();
    return true;
}

void X11Backend::Impl::Destroy()
{
    // Cursors and image are released while their window and display still exist.
    cursors.Detach();
    screen.Destroy();
    if (owner_.window_) XDestroyWindow(display_, owner_.window_);
    owner_.window_ = 0;
}

void X11Backend::Impl::Post(const InputEvent& event)
{
    // Stamps a copy with the backend's own clock, not the server's time. The value is cut to 32
    // bits and so wraps after about 49.7 days.
    InputEvent timed = event;
    timed.time = DWORD(owner_.Now());
    MessageQueue::Get().PostInput(timed);
}

void X11Backend::Impl::Handle(XEvent& event)
{
    // The server time is noted before the services run, so that it is current for them and also
    // counts events they consume.
    switch (event.type) {
    case KeyPress:
    case KeyRelease: owner_.lastEventTime_ = event.xkey.time; break;
    case ButtonPress:
    case ButtonRelease: owner_.lastEventTime_ = event.xbutton.time; break;
    case MotionNotify: owner_.lastEventTime_ = event.xmotion.time; break;
    case PropertyNotify: owner_.lastEventTime_ = event.xproperty.time; break;
    default: break;
    }
    // The loop runs over a copy, since a service may add or remove services while it handles the
    // event.
    for (X11Service* service : std::vector<X11Service*>(Services()))
        if (service->FilterEvent(event)) return;

    switch (event.type) {
    case Expose:
        screen.Resend(RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                           event.xexpose.y + event.xexpose.height});
        break;
    case ConfigureNotify:
        // Only the virtual screen is resized here; Present later finds that the image differs in
        // size from the surface and remakes it. The lower bound of 1 keeps both sides above zero.
        WindowSystem::Get().ResizeScreen(std::max(event.xconfigure.width, 1), std::max(event.xconfigure.height, 1));
        break;
    case MapNotify:
        mapped = true;
        NoteIconic(false);
        break;
    case UnmapNotify:
        mapped = false;
        NoteIconic(true);
        break;
    case ClientMessage:
        if (event.xclient.message_type == wmProtocols_ && Atom(event.xclient.data.l[0]) == wmDeleteWindow_) HandleClose();
        break;
    case FocusIn:
    case FocusOut:
        // Focus moving inside the window, or for a pointer grab of the window manager, is no
        // change of the application's activation.
        if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) break;
        HandleFocus(event.type == FocusIn);
        break;
    case KeyPress:
    case KeyRelease: HandleKey(event, event.type == KeyPress); break;
    case ButtonPress:
    case ButtonRelease: HandleButton(event.xbutton, event.type == ButtonPress); break;
    case MotionNotify: {
        InputEvent move;
        move.kind = InputEvent::Kind::Mouse;
        move.message = WM_MOUSEMOVE;
        move.screen = POINT{event.xmotion.x, event.xmotion.y};
        Post(move);
        break;
    }
    case MappingNotify:
        // Xlib caches the keyboard mapping, and without the refresh keys would keep the symbols of
        // the old layout. A changed pointer mapping does not touch that cache.
        if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
        break;
    default: break;
    }
}

// Finds the text of the key first, from a service or from Xlib, then the virtual key from its
// symbols, and last posts them: together as one key event where they fit, otherwise the text on
// its own through PostCharacters.
void X11Backend::Impl::HandleKey(XEvent& event, bool press)
{
    XKeyEvent& key = event.xkey;
    char text[64] = {};
    KeySym keysym = NoSymbol;
    // Below zero means that no service answered. Zero is an answer too, a press without text, and
    // then Xlib is not asked.
    int length = -1;
    std::string serviceText;
    if (press) {
        for (X11Service* service : Services()) {
            length = service->LookupKeyText(event, text, int(sizeof text), &keysym);
            if (length < 0) continue;
            // Bounds a byte count larger than the buffer, keeping one place for the terminating
            // NUL.
            length = std::min(length, int(sizeof text) - 1);
            if (length > 0) pn::text::Utf8ToCp932(std::string_view(text, size_t(length)), serviceText);
            break;
        }
    }
    bool fromService = length >= 0;
    if (!fromService) length = XLookupString(&key, text, int(sizeof text) - 1, &keysym, nullptr);

    X11KeySymbols symbols;
    symbols.keycode = key.keycode;
    int group = XkbGroupForCoreState(key.state);
    // The first two symbols are the unshifted and shifted ones of the active layout; the third is
    // the unshifted one of the first layout, whichever is active.
    symbols.level0 = XkbKeycodeToKeysym(display_, KeyCode(key.keycode), group, 0);
    symbols.level1 = XkbKeycodeToKeysym(display_, KeyCode(key.keycode), group, 1);
    symbols.firstLayout = XkbKeycodeToKeysym(display_, KeyCode(key.keycode), 0, 0);
    symbols.typed = keysym;
    // Keycode 0 belongs to no real key; input methods use it for committed text. Such an event
    // gets no virtual key, so its text goes out as typed characters.
    X11Key winKey = key.keycode ? KeyOfSymbols(symbols) : X11Key{};

    WORD character = 0;
    std::string rest;
    if (fromService) {
        // One CP932 character goes with its key; longer text follows the key as typed text.
        size_t first = serviceText.empty() ? 0 : (IsDBCSLeadByte(BYTE(serviceText[0])) && serviceText.size() > 1 ? 2 : 1);
        // The bytes 0x82 0xA0 are one double-byte character: first is 2, the whole length, and the
        // character is 0x82A0. For "ab" first is 1 of 2 bytes, so both go to rest.
        if (first == serviceText.size() && first > 0 && winKey.virtualKey) {
            character = first == 2 ? WORD((BYTE(serviceText[0]) << 8) | BYTE(serviceText[1])) : BYTE(serviceText[0]);
        } else {
            rest = serviceText;
        }
    } else if (press) {
        character = TypedCharacter(text, length, keysym);
    }
    // Delete types nothing in Win32, though X gives it the DEL character.
    if (winKey.virtualKey == VK_DELETE) character = 0;

    if (winKey.virtualKey) {
        InputEvent event;
        event.kind = InputEvent::Kind::Key;
        event.message = press ? WM_KEYDOWN : WM_KEYUP;
        event.virtualKey = winKey.virtualKey;
        event.scanCode = winKey.scanCode;
        event.extended = winKey.extended;
        event.hostText = true;
        event.character = character;
        Post(event);
    } else if (press && character) {
        // Without a virtual key the character is turned back into bytes, high byte first, as
        // PostCharacters reads them: 0x82A0 becomes 0x82, 0xA0.
        rest = character > 0xFF ? std::string{char(character >> 8), char(character & 0xFF)} : std::string(1, char(character));
    }
    // Posted after the key event, so that the key's message comes before the text it produced.
    if (!rest.empty()) owner_.PostCharacters(rest.c_str());
}

void X11Backend::Impl::HandleButton(const XButtonEvent& button, bool press)
{
    POINT point{button.x, button.y};
    UINT message = 0;
    switch (button.button) {
    case Button1: message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case Button2: message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case Button3: message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case Button4:
    case Button5:
        // X reports each wheel notch as a press and a release of button 4 or 5. Only the press
        // counts, or every notch would scroll twice.
        if (press) HandleWheel(point, button.button == Button4);
        return;
    default: return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.message = message;
    event.screen = point;
    Post(event);
}

void X11Backend::Impl::HandleWheel(POINT point, bool up)
{
    HWND target = nullptr, control = nullptr;
    if (!WheelTarget(point, &target, &control)) return;
    // One notch posts three line steps and then the end of the scroll, as a user clicking the
    // bar's arrow would cause. The control is null when the bar belongs to the window itself.
    for (int line = 0; line < kWheelLines; ++line)
        MessageQueue::Get().Post(target, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, reinterpret_cast<LPARAM>(control));
    MessageQueue::Get().Post(target, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(control));
}

void X11Backend::Impl::HandleClose()
{
    pn::user::Window* frame = MainFrame();
    if (!frame) {
        // Nothing of the program shows: closing the window ends it.
        MessageQueue::Get().PostQuit(0);
        return;
    }
    // Behind a modal dialog the frame is disabled and the dialog wants an answer first.
    if (!SessionEnd::RequestClose()) owner_.Beep(MB_OK);
}

void X11Backend::Impl::HandleFocus(bool in)
{
    if (!in) {
        // Keys released while another window had the keyboard never come back to us.
        pn::user::KeyboardState& keys = pn::user::KeyboardState::Get();
        for (UINT key : {UINT(VK_SHIFT), UINT(VK_CONTROL), UINT(VK_MENU)}) {
            // Both key states are cleared, so that a Ctrl let go in another window does not turn
            // later keys here into commands.
            keys.SetAsync(key, false);
            keys.SetSync(key, false);
        }
    }
    WindowSystem::Get().SetAppActive(in);
}

void X11Backend::Impl::NoteIconic(bool nowIconic)
{
    // Repeated notices stop here. The first MapNotify does too, since the window starts as not
    // iconic, so showing it at start sends no WM_SIZE.
    if (nowIconic == iconic) return;
    // Recorded even when no main window exists, so that the next change is still compared with the
    // true state.
    iconic = nowIconic;
    pn::user::Window* frame = MainFrame();
    if (!frame) return;
    WindowSystem& system = WindowSystem::Get();
    if (nowIconic) {
        system.Send(frame, WM_SIZE, SIZE_MINIMIZED, 0);
        return;
    }
    RECT client = frame->clientRect;
    // The frame's own state decides the type, so a maximized frame comes back as maximized, with
    // its client size in the message.
    WPARAM type = frame->IsZoomed() ? SIZE_MAXIMIZED : frame->IsIconic() ? SIZE_MINIMIZED : SIZE_RESTORED;
    system.Send(frame, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void X11Backend::Impl::ShowTitle()
{
    pn::user::Window* frame = MainFrame();
    std::string title = frame && !frame->text.empty() ? frame->text : std::string(kUntitled);
    // Present calls this each time, so an unchanged title must cost no X request.
    if (titleSet_ && title == titleShown_) return;
    titleShown_ = title;
    titleSet_ = true;
    std::string utf8;
    // A caption CP932 cannot decode (a damaged name) still shows, with its bytes dropped.
    if (!pn::text::Cp932ToUtf8(title, utf8)) utf8 = kUntitled;
    auto bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    // Both properties carry the same UTF-8 text: _NET_WM_NAME for window managers that know it,
    // WM_NAME for the others.
    XChangeProperty(display_, owner_.window_, netWmName_, utf8String_, 8, PropModeReplace, bytes, int(utf8.size()));
    XChangeProperty(display_, owner_.window_, XA_WM_NAME, utf8String_, 8, PropModeReplace, bytes, int(utf8.size()));
}

// Answers the area where the caret has to show now, which is empty during the hidden phase. It
// also updates the place and time that NextBlink counts from.
RECT X11Backend::Impl::CaretRect()
{
    RECT place = pn::user::Caret::Get().ScreenRect();
    uint64_t now = owner_.Now();
    // A caret that moves or appears shows at once, then blinks.
    if (!SameRect(place, caretPlace_)) {
        caretPlace_ = place;
        caretSince_ = now;
    }
    // Even phases show the caret: 600 ms after it came, 600 / 530 is 1 and it is hidden; after
    // 1100 ms the quotient is 2 and it shows again.
    bool on = ((now - caretSince_) / kCaretBlinkMs) % 2 == 0;
    return on ? place : RECT{0, 0, 0, 0};
}

uint64_t X11Backend::Impl::NextBlink(uint64_t now)
{
    // Without a caret there is nothing to wake for, and Wait reads 0 as no blink.
    if (caretPlace_.left >= caretPlace_.right) return 0;
    // The next phase boundary, later than now: with a caret since 1000 and now at 1600, one phase
    // has passed, so the answer is 1000 + 2 * 530 = 2060.
    return caretSince_ + ((now - caretSince_) / kCaretBlinkMs + 1) * kCaretBlinkMs;
}

// Copies the damaged surface areas into the image, which wipes any overlay there, then draws the
// caret and over it the composition, and sends the result. The overlays go into the image alone,
// so the surface can restore what lies under them.
void X11Backend::Impl::Present()
{
    pn::gdi::GdiBitmap* surface = pn::gdi::DeviceContext::ScreenSurface();
    if (surface->Width() != screen.Width() || surface->Height() != screen.Height()) {
        // On failure the damage has not been taken yet, so it waits for the next Present.
        if (!screen.Resize(surface->Width(), surface->Height())) return;
        pn::gdi::ScreenDamage::AddWholeScreen();
    }
    surface->Flush();
    std::vector<RECT> damage = pn::gdi::ScreenDamage::Take();
    RECT caret = CaretRect();
    bool caretChanged = !SameRect(caret, caretShown_);
    // Damage under a visible caret erases it from the image, so it must be drawn again even if it
    // did not move.
    for (const RECT& area : damage)
        if (caret.left < caret.right && Overlaps(area, caret)) caretChanged = true;
    if (caretChanged) {
        // Both the old and the new place are copied afresh, which removes the old caret and gives
        // the new one a clean ground.
        damage.push_back(caretShown_);
        damage.push_back(caret);
    }
    // The composition the layer draws goes over the screen like the caret, redrawn when it
    // changed or something beneath it did.
    pn::user::InputContext& input = pn::user::InputContext::Get();
    // A changed caret forces the composition to be redrawn too, which keeps it on top.
    bool compositionChanged = input.OverlayGeneration() != compositionGeneration_ || caretChanged;
    for (const RECT& area : damage)
        if (Overlaps(area, compositionShown_)) compositionChanged = true;
    if (compositionChanged) damage.push_back(compositionShown_);
    screen.TakeChanges(surface->Pixels(), damage);
    if (caretChanged) {
        pn::gdi::PixelImage shown = screen.Shown();
        if (caret.left < caret.right) pn::user::Caret::Get().DrawOverlay(shown);
        // The caret was drawn after TakeChanges, so its area has to be named again to be sent.
        screen.Resend(caret);
        caretShown_ = caret;
    }
    if (compositionChanged) {
        pn::gdi::PixelImage shown = screen.Shown();
        // The drawing reports the area it covered, kept so that the next change can restore it.
        compositionShown_ = input.DrawOverlay(shown);
        screen.Resend(compositionShown_);
        compositionGeneration_ = input.OverlayGeneration();
    }
    screen.Send();
    ShowTitle();
    cursors.Show(pn::user::InputRouter::Get().currentCursor);
}

bool X11Backend::Impl::ServeDescriptors(int timeoutMs)
{
    // Each service's entry stands one place further on in the watched list, after the display's.
    // The copy keeps this pairing even when a service changes the list while it serves.
    std::vector<X11Service*> services(Services());
    std::vector<pollfd> watched{{ConnectionNumber(display_), POLLIN, 0}};
    // poll skips a descriptor of -1 and leaves its result at zero, so services without one need no
    // special case.
    for (X11Service* service : services) watched.push_back(pollfd{service->Descriptor(), POLLIN, 0});
    // The display's own result is not looked at: waking up is enough, since Wait pumps afterwards.
    // If a signal interrupts the wait, the results stay zero and that pump finds the signal's
    // byte.
    poll(watched.data(), nfds_t(watched.size()), timeoutMs);
    bool served = false;
    for (size_t n = 0; n < services.size(); ++n) {
        const pollfd& entry = watched[n + 1];
        // Every service runs, readable or not, because one may hold a request from earlier, such
        // as a close that waits for a dialog. A hangup or error counts as readable, so that the
        // service meets it when it reads.
        served |= services[n]->Serve(entry.fd >= 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    }
    return served;
}

// ---------------------------------------------------------------- X11Backend

X11Backend::X11Backend(Display* display) : display_(display), impl_(std::make_unique<Impl>(*this, display)) {}

std::unique_ptr<X11Backend> X11Backend::Open(const char* displayName, std::string* error)
{
    if (existing) {
        if (error) *error = "Pennaril already shows on an X display.";
        return nullptr;
    }
    Display* display = XOpenDisplay(displayName);
    if (!display) {
        // XDisplayName with null answers the name taken from the DISPLAY variable, so the message
        // tells which display was tried.
        const char* name = displayName ? displayName : XDisplayName(nullptr);
        if (error) *error = std::string("Pennaril cannot open the X display \"") + (name ? name : "") + "\".";
        return nullptr;
    }
    // From here the backend owns the display, and an early return closes it through the
    // destructor.
    std::unique_ptr<X11Backend> backend(new X11Backend(display));
    if (!backend->impl_->CreateWindow(error)) return nullptr;
    // The clipboard over selections and the input method over XIM come with every display.
    AddService(&X11Clipboard::Get());
    AddService(&X11InputMethod::Get());
    // The end of the session, of the process and of the display reach the program as Win32 does it.
    AddService(&X11SessionClient::Get());
    AddService(&TerminationSignals::Get());
    SessionEnd::WatchConnection(display);
    // Set only after the services above are registered: AddService would otherwise attach them at
    // once, and the loop below a second time.
    existing = backend.get();
    pn::gdi::ScreenDamage::SetTracking(true);
    // Nothing has been sent yet, so the first Present must send everything.
    pn::gdi::ScreenDamage::AddWholeScreen();
    for (X11Service* service : std::vector<X11Service*>(Services())) service->Attach(*backend);
    XFlush(display);
    // The program's first text needs the installed fonts: fontconfig reads them while the window is
    // shown and the program starts. The locale is settled before that thread runs.
    X11InputMethod::UseUtf8Locale();
    FontCatalog::StartReading();
    return backend;
}

X11Backend* X11Backend::Existing() { return existing; }

X11Backend::~X11Backend()
{
    // A backend whose window could not be made never became the existing one, so it leaves the
    // services and the connection watch alone.
    if (existing == this) {
        // Services free their X resources here, while the window and the display are still open.
        for (X11Service* service : std::vector<X11Service*>(Services())) service->Detach(*this);
        existing = nullptr;
        pn::gdi::ScreenDamage::SetTracking(false);
        SessionEnd::StopWatching();
    }
    // The program must not keep a current backend that is being destroyed.
    if (&Backend::Current() == this) Backend::Install(nullptr);
    impl_->Destroy();
    if (display_) XCloseDisplay(display_);
}

void X11Backend::AddService(X11Service* service)
{
    // Null and services already listed are ignored, so a later Open can add its own services again
    // without doubling them.
    if (!service || std::find(Services().begin(), Services().end(), service) != Services().end()) return;
    Services().push_back(service);
    if (existing) service->Attach(*existing);
}

void X11Backend::RemoveService(X11Service* service)
{
    auto it = std::find(Services().begin(), Services().end(), service);
    if (it == Services().end()) return;
    // Taken off the list before Detach, so that it gets no more events once it has let go of the
    // display.
    Services().erase(it);
    if (existing) service->Detach(*existing);
}

void X11Backend::AddEventMask(long mask)
{
    // XSelectInput replaces the whole mask, so the sum of all bits is kept and sent each time.
    impl_->eventMask |= mask;
    XSelectInput(display_, window_, impl_->eventMask);
}

bool X11Backend::Show()
{
    XMapRaised(display_, window_);
    XFlush(display_);
    uint64_t giveUp = MonotonicMs() + kShowTimeoutMs;
    while (!impl_->mapped) {
        // Events that Xlib has already read no longer make the connection readable, so poll may
        // only be used once its queue is empty.
        if (!XPending(display_)) {
            uint64_t now = MonotonicMs();
            // This check also keeps the timeout below positive; a negative one would make poll
            // wait without limit.
            if (now >= giveUp) return false;
            pollfd wait{ConnectionNumber(display_), POLLIN, 0};
            poll(&wait, 1, int(giveUp - now));
        }
        Pump();
    }
    Present();
    return true;
}

void X11Backend::Pump()
{
    // A count rather than a flag, because a window procedure called from Handle can lead to
    // another Pump; Poll stays quiet until the outermost one is done.
    ++pumping_;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        // Of a run of pointer moves only the last one matters.
        while (event.type == MotionNotify && XPending(display_)) {
            XEvent next;
            XPeekEvent(display_, &next);
            // The other event was only peeked at and stays queued, so a button press still follows
            // the last move before it.
            if (next.type != MotionNotify) break;
            XNextEvent(display_, &event);
        }
        impl_->Handle(event);
    }
    impl_->ServeDescriptors(0);
    --pumping_;
}

void X11Backend::PostCharacters(const char* cp932)
{
    for (const char* p = cp932; p && *p;) {
        WORD code = BYTE(*p);
        // A lead byte at the very end has no second byte, so it goes out alone and the loop does
        // not step over the NUL.
        if (IsDBCSLeadByte(BYTE(*p)) && p[1]) {
            code = WORD((BYTE(p[0]) << 8) | BYTE(p[1]));
            p += 2;
        } else {
            ++p;
        }
        InputEvent event;
        event.kind = InputEvent::Kind::Key;
        event.message = WM_KEYDOWN;
        // The virtual key Win32 uses for characters that come without a key of their own.
        event.virtualKey = VK_PACKET;
        event.character = code;
        event.time = DWORD(Now());
        MessageQueue::Get().PostInput(event);
    }
}

// Counts from the making of the backend; deadlines given to Wait are on this clock.
uint64_t X11Backend::Now() { return MonotonicMs() - impl_->start; }

bool X11Backend::Wait(bool hasDeadline, uint64_t deadline)
{
    // The picture is brought up to date before any sleep. This call also refreshes the caret's
    // place, which NextBlink needs.
    Present();
    if (XPending(display_)) {
        Pump();
        return true;
    }
    uint64_t now = Now();
    uint64_t blink = impl_->NextBlink(now);
    // The blink becomes the deadline when it comes first, so that the next Wait can present the
    // caret's new phase.
    if (blink && (!hasDeadline || blink < deadline)) {
        hasDeadline = true;
        deadline = blink;
    }
    int timeout = -1;
    // A deadline already reached gives 0, since the unsigned difference would wrap. The cap of one
    // minute keeps the value within int; waking early does no harm, as the caller can wait again.
    if (hasDeadline) timeout = deadline > now ? int(std::min<uint64_t>(deadline - now, 60000)) : 0;
    // A request that waited for a dialog to close is taken before the wait.
    if (impl_->ServeDescriptors(0)) return true;
    // With no deadline and no blink the timeout is -1, and the wait lasts until something arrives.
    if (timeout != 0) impl_->ServeDescriptors(timeout);
    Pump();
    return true;
}

// A signal or a session request is noticed here too, so that a long job keeps answering them.
void X11Backend::Poll()
{
    if (pumping_ == 0) Pump();
}

// The flush makes the bell ring now; the request would otherwise sit in Xlib's buffer until
// something else sends it.
void X11Backend::Beep(UINT) { XBell(display_, 0), XFlush(display_); }

// No help viewer exists on the desktop; the request is dropped.
void X11Backend::Help(HWND, LPCSTR, UINT, ULONG_PTR) {}

// Message boxes are the layer's own dialogs on this screen; nothing answers for the user.
int X11Backend::MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return 0; }

void X11Backend::Present() { impl_->Present(); }

bool X11Backend::UsesSharedMemory() const { return impl_->screen.UsesSharedMemory(); }

}  // namespace pn::backend
