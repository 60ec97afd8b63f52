#include "platform/backend/X11InputMethod.h"
#include "platform/backend/X11InputMethodWatch.h"

#include "platform/controls/ClipboardConversion.h"
#include "platform/text/Codepage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pn::backend {

namespace {

using pn::user::InputContext;

int64_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool SameKey(const XKeyEvent& a, const XKeyEvent& b)
{
    return a.type == b.type && a.keycode == b.keycode && a.time == b.time;
}

// Committed text in CP932; what CP932 cannot hold becomes "?".
std::string CommittedText(const std::string& utf8)
{
    std::string text = pn::controls::ClipboardConversion::Utf8ToText(utf8);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

Window shownWindow = 0;
XErrorHandler previousHandler = nullptr;

// An input method server (or any other client's window) may vanish between two requests that
// name its window; such an error is no fault of ours and must not end the program. Nor may
// anything that goes wrong on the watch's own connection, whose thread runs beside the program.
int IgnoreGoneWindow(Display* display, XErrorEvent* error)
{
    if (X11InputMethodWatch::IsOwnConnection(display)) return 0;
    if (error->error_code == BadWindow && error->resourceid != shownWindow) return 0;
    if (error->error_code == BadDrawable && !X11InputMethodWatch::MadeByOneClient(error->resourceid, shownWindow))
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

void IgnoreErrorsOfGoneWindows(Window shown)
{
    shownWindow = shown;
    XErrorHandler previous = XSetErrorHandler(&IgnoreGoneWindow);
    if (previous != &IgnoreGoneWindow) previousHandler = previous;
}

void KeepErrorsAsBefore()
{
    XErrorHandler ours = XSetErrorHandler(previousHandler);
    if (ours != &IgnoreGoneWindow) XSetErrorHandler(ours);
    shownWindow = 0;
}

}  // namespace

class X11InputMethod::Impl {
public:
    explicit Impl(X11InputMethod& owner) : owner_(owner) {}

    void Attach(X11Backend& backend);
    void Detach();
    bool Filter(XEvent& event);
    bool FilterWatched(XEvent& event);
    int Lookup(XEvent& key, char* utf8, int size, unsigned long* keysym);
    void OpenChanged(bool open);
    void OpenChangedWatched(bool open);
    void PlacementChanged();
    Style style = Style::Absent;

private:
    void Join();
    void Rejoin();
    void Open();
    void Ask();
    void CreateContext();
    void Gone();
    void Abandon();
    void GiveUpKeysHandedAfter(int64_t handedAt);
    void ShowPreedit();

    static void Destroyed(XIM, XPointer client, XPointer);
    static int PreeditStart(XIC, XPointer client, XPointer);
    static void PreeditDone(XIC, XPointer client, XPointer);
    static void PreeditDraw(XIC, XPointer client, XPointer data);
    static void PreeditCaret(XIC, XPointer client, XPointer data);

    bool FilterKey(XEvent& event);

    X11InputMethod& owner_;
    X11InputMethodWatch watch_;
    X11Backend* backend_ = nullptr;
    Display* display_ = nullptr;
    Window window_ = 0;
    XIM im_ = nullptr;
    XIC ic_ = nullptr;
    XFontSet fontSet_ = nullptr;
    Atom servers_ = 0;  // the root window's list of input method servers
    // The server XMODIFIERS names, asked from a window of ours whether it answers again after it
    // was given up.
    Atom server_ = None, locales_ = None, asked_ = None;
    Window asking_ = 0;
    long rootMask_ = 0;
    bool rejoining_ = false;
    static constexpr int kRejoinTries = 3;
    int failedRejoins_ = 0;
    std::vector<XIM> abandoned_;  // given up while their server did not answer
    // The pre-edit as the callbacks gave it: characters (UTF-8 each) and their feedback.
    std::vector<std::string> preedit_;
    std::vector<unsigned long> feedback_;
    int caret_ = 0;
    // Keys handed to the input method that it may still give back.
    struct SentKey {
        XKeyEvent key;
        int64_t handedAt;
    };
    static constexpr size_t kSentKeysKept = 64;
    std::deque<SentKey> sent_;
    // A key the input method gave back only after it held it longer than a call may wait: its
    // front end may have given up on an engine that did not answer, which may still compose it.
    std::optional<SentKey> late_;
    // Keys given up as plain keys while the input method held them: put back on the queue, they
    // pass once; the copies the input method gives back later are dropped.
    std::deque<XKeyEvent> replayed_;
    std::deque<XKeyEvent> givenUp_;
};

void X11InputMethod::Impl::Attach(X11Backend& backend)
{
    backend_ = &backend;
    display_ = backend.XDisplay();
    window_ = backend.XWindow();
    X11InputMethod::UseUtf8Locale();
    if (!XSupportsLocale()) return;
    const char* modifiers = XSetLocaleModifiers("");
    IgnoreErrorsOfGoneWindows(window_);
    servers_ = XInternAtom(display_, "XIM_SERVERS", False);
    if (const char* named = modifiers ? std::strstr(modifiers, "@im=") : nullptr) {
        std::string name(named + 4, std::strcspn(named + 4, "@"));
        if (!name.empty() && name != "none" && name != "local")
            server_ = XInternAtom(display_, ("@server=" + name).c_str(), False);
    }
    locales_ = XInternAtom(display_, "LOCALES", False);
    asked_ = XInternAtom(display_, "PN_INPUT_METHOD_ASKED", False);
    asking_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    // Servers that come and go change the root window's list: one that appears is joined.
    XWindowAttributes root{};
    XGetWindowAttributes(display_, DefaultRootWindow(display_), &root);
    rootMask_ = root.your_event_mask;
    XSelectInput(display_, DefaultRootWindow(display_), rootMask_ | PropertyChangeMask);
    watch_.Start(display_, window_);
    Join();
}

void X11InputMethod::Impl::Join()
{
    bool freed = false;
    {
        X11InputMethodCall call(watch_, &freed);
        Open();
    }
    if (freed) Abandon();
}

void X11InputMethod::Impl::Rejoin()
{
    // What the server still owes the input methods given up is taken in by closing them first:
    // Xlib reads a server's messages without telling its connections apart, and would take them
    // for the answers to the new one.
    rejoining_ = true;
    bool freed = false;
    {
        X11InputMethodCall call(watch_, &freed);
        for (XIM im : abandoned_) XCloseIM(im);
    }
    abandoned_.clear();
    if (!freed) Join();
    rejoining_ = false;
    // A server still busy with what it owes (its engine was stopped) may answer the question and
    // then not the join: it is asked again a few times before it is left until it announces
    // itself anew.
    if (im_) failedRejoins_ = 0;
    else if (++failedRejoins_ < kRejoinTries) Ask();
}

void X11InputMethod::Impl::Ask()
{
    // Any answer to a question about its selection, even a refusal, says the server runs again;
    // the X server itself answers for a server that is gone, which is then joined when it is back.
    if (server_ == None || XGetSelectionOwner(display_, server_) == None) return;
    XConvertSelection(display_, server_, locales_, asked_, asking_, CurrentTime);
    XFlush(display_);
}

void X11InputMethod::UseUtf8Locale()
{
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

void X11InputMethod::Impl::Open()
{
    im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (!im_) return;
    XIMCallback destroyed{XPointer(this), XIMProc(reinterpret_cast<void (*)()>(&Impl::Destroyed))};
    XSetIMValues(im_, XNDestroyCallback, &destroyed, nullptr);
    CreateContext();
    if (ic_ && InputContext::Get().IsOpen()) OpenChanged(true);
}

void X11InputMethod::Impl::CreateContext()
{
    XIMStyles* styles = nullptr;
    if (XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) || !styles) return;
    XIMStyle chosen = 0;
    const XIMStyle preferred[] = {XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditPosition | XIMStatusNothing,
                                  XIMPreeditNothing | XIMStatusNothing};
    for (XIMStyle wanted : preferred) {
        for (unsigned i = 0; i < styles->count_styles && !chosen; ++i)
            if (styles->supported_styles[i] == wanted) chosen = wanted;
        if (chosen) break;
    }
    XFree(styles);
    if (!chosen) return;

    XIMCallback start{XPointer(this), XIMProc(reinterpret_cast<void (*)()>(&Impl::PreeditStart))};
    XIMCallback done{XPointer(this), XIMProc(reinterpret_cast<void (*)()>(&Impl::PreeditDone))};
    XIMCallback draw{XPointer(this), XIMProc(reinterpret_cast<void (*)()>(&Impl::PreeditDraw))};
    XIMCallback caret{XPointer(this), XIMProc(reinterpret_cast<void (*)()>(&Impl::PreeditCaret))};
    XPoint spot{0, 0};
    XVaNestedList preedit = nullptr;
    if (chosen & XIMPreeditCallbacks) {
        preedit = XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                      XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
        style = Style::OnTheSpot;
    } else if (chosen & XIMPreeditPosition) {
        char** missing = nullptr;
        int missingCount = 0;
        char* fallback = nullptr;
        if (!fontSet_) fontSet_ = XCreateFontSet(display_, "-*-*-medium-r-normal--16-*-*-*-*-*-*-*,*", &missing, &missingCount, &fallback);
        if (missing) XFreeStringList(missing);
        preedit = fontSet_ ? XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, fontSet_, nullptr)
                           : XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
        style = Style::OverTheSpot;
    } else {
        style = Style::Root;
    }
    ic_ = preedit ? XCreateIC(im_, XNInputStyle, chosen, XNClientWindow, window_, XNFocusWindow, window_,
                              XNPreeditAttributes, preedit, nullptr)
                  : XCreateIC(im_, XNInputStyle, chosen, XNClientWindow, window_, XNFocusWindow, window_, nullptr);
    if (preedit) XFree(preedit);
    if (!ic_) {
        style = Style::Absent;
        return;
    }
    long mask = 0;
    if (!XGetICValues(ic_, XNFilterEvents, &mask, nullptr)) backend_->AddEventMask(mask);
    InputContext& input = InputContext::Get();
    input.SetHost(&owner_);
    input.SetLayerDrawsComposition(style == Style::OnTheSpot);
    sent_.clear();
    XSetICFocus(ic_);
    PlacementChanged();
}

void X11InputMethod::Impl::Gone()
{
    // The input method closed its side: its contexts are gone with it.
    ic_ = nullptr;
    im_ = nullptr;
    style = Style::Absent;
    preedit_.clear();
    feedback_.clear();
    InputContext& input = InputContext::Get();
    input.SetHost(nullptr);
    input.InputMethodGone();
}

void X11InputMethod::Impl::GiveUpKeysHandedAfter(int64_t handedAt)
{
    // The input method takes its keys in order: those handed to it after the one it held are
    // still with it. Each goes on as a plain key now, in the order typed, and what the input
    // method makes of it later is not taken.
    std::vector<XKeyEvent> held;
    for (const SentKey& sent : sent_)
        if (sent.handedAt >= handedAt) held.push_back(sent.key);
    sent_.clear();
    for (auto key = held.rbegin(); key != held.rend(); ++key) {
        XEvent event{};
        event.xkey = *key;
        XPutBackEvent(display_, &event);
    }
    for (const XKeyEvent& key : held) {
        replayed_.push_back(key);
        givenUp_.push_back(key);
    }
    while (givenUp_.size() > kSentKeysKept) givenUp_.pop_front();
}

void X11InputMethod::Impl::Abandon()
{
    // The server stopped answering. Every further word to it would wait again, so its input
    // method and context are closed only once it answers again. What was being composed is kept
    // as the layer shows it.
    InputContext& input = InputContext::Get();
    if (input.IsComposing()) {
        std::string typed = input.CompositionText();
        input.EndComposition();
        input.Commit(typed);
    }
    if (im_) abandoned_.push_back(im_), Gone();
    // The same server is joined again once it answers.
    if (!rejoining_) {
        failedRejoins_ = 0;
        Ask();
    }
}

void X11InputMethod::Impl::Detach()
{
    if (!display_) return;
    {
        X11InputMethodCall call(watch_, nullptr);
        if (ic_) XDestroyIC(ic_);
        if (im_) XCloseIM(im_);
    }
    watch_.Stop();
    XSelectInput(display_, DefaultRootWindow(display_), rootMask_);
    if (asking_) XDestroyWindow(display_, asking_);
    if (fontSet_) XFreeFontSet(display_, fontSet_);
    ic_ = nullptr, im_ = nullptr, fontSet_ = nullptr, asking_ = 0, server_ = None;
    abandoned_.clear();
    KeepErrorsAsBefore();
    style = Style::Absent;
    if (InputContext::Get().Host() == &owner_) {
        InputContext::Get().SetHost(nullptr);
        InputContext::Get().InputMethodGone();
    }
    display_ = nullptr;
    backend_ = nullptr;
}

void X11InputMethod::Impl::Destroyed(XIM im, XPointer client, XPointer)
{
    // The next server to announce itself is joined. An input method given up before may still
    // end later: that is not the one in use.
    auto* self = reinterpret_cast<Impl*>(client);
    if (im == self->im_) self->Gone();
}

int X11InputMethod::Impl::PreeditStart(XIC ic, XPointer client, XPointer)
{
    auto* self = reinterpret_cast<Impl*>(client);
    // A context given up calls back when its server answers late: it is not the one in use.
    if (ic != self->ic_) return -1;
    X11InputMethodPause pause(self->watch_);
    self->preedit_.clear();
    self->feedback_.clear();
    self->caret_ = 0;
    InputContext& input = InputContext::Get();
    // The user switched the input method on from its own side.
    if (!input.IsOpen()) input.OpenChangedByInputMethod(true);
    input.StartComposition();
    return -1;
}

void X11InputMethod::Impl::PreeditDone(XIC ic, XPointer client, XPointer)
{
    auto* self = reinterpret_cast<Impl*>(client);
    if (ic != self->ic_) return;
    X11InputMethodPause pause(self->watch_);
    self->preedit_.clear();
    self->feedback_.clear();
    InputContext::Get().EndComposition();
}

void X11InputMethod::Impl::PreeditDraw(XIC ic, XPointer client, XPointer data)
{
    auto* self = reinterpret_cast<Impl*>(client);
    if (ic != self->ic_) return;
    X11InputMethodPause pause(self->watch_);
    auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
    size_t first = std::min(size_t(std::max(0, draw->chg_first)), self->preedit_.size());
    size_t count = std::min(size_t(std::max(0, draw->chg_length)), self->preedit_.size() - first);
    self->preedit_.erase(self->preedit_.begin() + long(first), self->preedit_.begin() + long(first + count));
    self->feedback_.erase(self->feedback_.begin() + long(first), self->feedback_.begin() + long(first + count));
    std::vector<std::string> inserted;
    if (XIMText* text = draw->text) {
        if (text->encoding_is_wchar) {
            for (unsigned short i = 0; text->string.wide_char && i < text->length; ++i) {
                std::string character;
                pn::text::AppendUtf8(uint32_t(text->string.wide_char[i]), character);
                inserted.push_back(character);
            }
        } else if (text->string.multi_byte) {
            // UTF-8, the locale's encoding: one entry per character.
            const char* p = text->string.multi_byte;
            while (*p) {
                size_t length = 1;
                while (p[length] && (BYTE(p[length]) & 0xC0) == 0x80) ++length;
                inserted.emplace_back(p, length);
                p += length;
            }
        }
        for (size_t i = 0; i < inserted.size(); ++i) {
            unsigned long look = text->feedback && i < text->length ? text->feedback[i] : XIMUnderline;
            self->feedback_.insert(self->feedback_.begin() + long(first + i), look);
        }
        self->preedit_.insert(self->preedit_.begin() + long(first), inserted.begin(), inserted.end());
    }
    self->caret_ = draw->caret;
    self->ShowPreedit();
}

void X11InputMethod::Impl::PreeditCaret(XIC ic, XPointer client, XPointer data)
{
    auto* self = reinterpret_cast<Impl*>(client);
    if (ic != self->ic_) return;
    X11InputMethodPause pause(self->watch_);
    auto* caret = reinterpret_cast<XIMPreeditCaretCallbackStruct*>(data);
    if (caret->direction == XIMAbsolutePosition) self->caret_ = caret->position;
    else if (caret->direction == XIMForwardChar) ++self->caret_;
    else if (caret->direction == XIMBackwardChar) --self->caret_;
    caret->position = self->caret_;
    self->ShowPreedit();
}

void X11InputMethod::Impl::ShowPreedit()
{
    std::string text;
    std::vector<uint8_t> looks;
    int cursor = -1;
    caret_ = std::clamp(caret_, 0, int(preedit_.size()));
    for (size_t i = 0; i < preedit_.size(); ++i) {
        if (int(i) == caret_) cursor = int(text.size());
        std::string bytes = CommittedText(preedit_[i]);
        uint8_t look = (feedback_[i] & (XIMReverse | XIMHighlight)) ? InputContext::kTarget
                       : (feedback_[i] & XIMUnderline)               ? InputContext::kUnderline
                                                                     : InputContext::kPlain;
        text += bytes;
        looks.insert(looks.end(), bytes.size(), look);
    }
    if (cursor < 0) cursor = int(text.size());
    InputContext::Get().UpdateComposition(text, looks, cursor);
}

bool X11InputMethod::Impl::Filter(XEvent& event)
{
    if (!display_) return false;
    if (event.type == SelectionNotify && event.xselection.requestor == asking_) {
        if (event.xselection.property != None) XDeleteProperty(display_, asking_, event.xselection.property);
        if (!im_) Rejoin();
        return true;
    }
    bool freed = false;
    bool filtered = false;
    late_.reset();
    {
        X11InputMethodCall call(watch_, &freed);
        filtered = FilterWatched(event);
    }
    if (late_) {
        // The held key goes on as a plain key, and so do those handed over after it. Its context
        // is given up before the engine can answer: what the engine composes of them is dropped.
        GiveUpKeysHandedAfter(late_->handedAt);
        late_.reset();
        Abandon();
        return false;
    }
    if (!freed) return filtered;
    // The key the silent server held goes on as a plain key.
    Abandon();
    return false;
}

bool X11InputMethod::Impl::FilterWatched(XEvent& event)
{
    if (event.type == KeyPress || event.type == KeyRelease) return FilterKey(event);
    if (ic_ && event.type == FocusIn && event.xfocus.window == window_) XSetICFocus(ic_);
    if (ic_ && event.type == FocusOut && event.xfocus.window == window_) XUnsetICFocus(ic_);
    // A server appeared: opened once, where Xlib's own watch of the list would open it to look
    // and then again for the program.
    if (!im_ && event.type == PropertyNotify && event.xproperty.atom == servers_ &&
        event.xproperty.state == PropertyNewValue && event.xproperty.window == DefaultRootWindow(display_))
        Open();
    return XFilterEvent(&event, None) == True;
}

bool X11InputMethod::Impl::FilterKey(XEvent& event)
{
    // What the input method gives back (a key it did not use, Xlib's key for its result) goes
    // through Xlib, which answers the server only then; the server holds the next keys till.
    const XKeyEvent& key = event.xkey;
    auto same = [&key](const XKeyEvent& one) { return SameKey(one, key); };
    auto replayed = std::find_if(replayed_.begin(), replayed_.end(), same);
    if (replayed != replayed_.end()) {
        replayed_.erase(replayed);
        return false;
    }
    auto givenUp = std::find_if(givenUp_.begin(), givenUp_.end(), same);
    if (givenUp != givenUp_.end()) {
        givenUp_.erase(givenUp);
        return true;
    }
    auto sent = std::find_if(sent_.begin(), sent_.end(), [&same](const SentKey& one) { return same(one.key); });
    bool fromServer = key.keycode == 0 || sent != sent_.end();
    if (sent != sent_.end()) {
        // A release is of no use to an engine: one that comes back late was answered, not given up.
        const bool late = NowMs() - sent->handedAt > X11InputMethodWatch::Patience();
        if (ic_ && key.type == KeyPress && late) late_ = *sent;
        sent_.erase(sent);
    }
    // A new key while no context is in use goes on plain: the contexts given up must not take it.
    if (!ic_ && !fromServer) return false;
    // A new key for a window that takes no text (a button, a list, a number field, an open
    // menu) goes on plain; nothing of it reaches the input method, which stays as it was (on,
    // say) for when the focus comes back to a window that takes text.
    if (!fromServer && !InputContext::Get().FocusTakesText()) return false;
    bool filtered = XFilterEvent(&event, None) == True;
    if (filtered && ic_ && !fromServer) {
        sent_.push_back(SentKey{key, NowMs()});
        // The ones it kept for its composition never come back.
        if (sent_.size() > kSentKeysKept) sent_.pop_front();
    }
    return filtered && !late_;
}

int X11InputMethod::Impl::Lookup(XEvent& key, char* utf8, int size, unsigned long* keysym)
{
    if (!ic_ || key.type != KeyPress) return -1;
    KeySym symbol = NoSymbol;
    Status status = 0;
    if (key.xkey.keycode == 0) {
        // The input method's result: to the focus window as one string.
        std::vector<char> text(256);
        int length = 0;
        bool freed = false;
        {
            X11InputMethodCall call(watch_, &freed);
            length = Xutf8LookupString(ic_, &key.xkey, text.data(), int(text.size()) - 1, &symbol, &status);
            if (status == XBufferOverflow) {
                text.resize(size_t(length) + 1);
                length = Xutf8LookupString(ic_, &key.xkey, text.data(), int(text.size()) - 1, &symbol, &status);
            }
        }
        if (freed) {
            Abandon();
            return -1;
        }
        if ((status == XLookupChars || status == XLookupBoth) && length > 0)
            InputContext::Get().Commit(CommittedText(std::string(text.data(), size_t(length))));
        *keysym = NoSymbol;
        return 0;
    }
    if (!InputContext::Get().FocusTakesText()) return -1;
    int length = 0;
    bool freed = false;
    {
        X11InputMethodCall call(watch_, &freed);
        length = Xutf8LookupString(ic_, &key.xkey, utf8, size - 1, &symbol, &status);
    }
    if (freed) {
        Abandon();
        return -1;
    }
    if (status == XBufferOverflow || length < 0) return -1;
    if (status != XLookupChars && status != XLookupBoth) length = 0;
    // Plain ASCII keys are left to the others (and to the backend's own lookup); the context
    // answers what only it knows: text beyond ASCII, composed sequences.
    bool beyondAscii = false;
    for (int i = 0; i < length; ++i) beyondAscii = beyondAscii || (BYTE(utf8[i]) & 0x80);
    if (!beyondAscii) return -1;
    utf8[length] = 0;
    *keysym = status == XLookupBoth ? symbol : NoSymbol;
    return length;
}

void X11InputMethod::Impl::OpenChanged(bool open)
{
    if (!ic_) return;
    bool freed = false;
    {
        X11InputMethodCall call(watch_, &freed);
        OpenChangedWatched(open);
    }
    if (freed) Abandon();
}

void X11InputMethod::Impl::OpenChangedWatched(bool open)
{
    if (!open) {
        // What is being composed is committed as it stands, as closing does on the layer's side.
        if (char* pending = Xutf8ResetIC(ic_)) {
            X11InputMethodPause pause(watch_);
            std::string text = CommittedText(pending);
            XFree(pending);
            InputContext::Get().EndComposition();
            InputContext::Get().Commit(text);
        }
    }
    // Input methods that know an on-off state follow the program's.
    XVaNestedList state = XVaCreateNestedList(0, XNPreeditState, open ? XIMPreeditEnable : XIMPreeditDisable, nullptr);
    XSetICValues(ic_, XNPreeditAttributes, state, nullptr);
    XFree(state);
}

void X11InputMethod::Impl::PlacementChanged()
{
    if (!ic_ || style != Style::OverTheSpot) return;
    pn::user::CompositionPlacement place = InputContext::Get().Placement();
    // The spot is the baseline of the composition's first character.
    int ascent = int(std::lround(std::abs(place.font.lfHeight) * 0.88));
    XPoint spot{short(place.point.x), short(place.point.y + ascent)};
    XVaNestedList attributes = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    bool freed = false;
    {
        X11InputMethodCall call(watch_, &freed);
        XSetICValues(ic_, XNPreeditAttributes, attributes, nullptr);
    }
    XFree(attributes);
    if (freed) Abandon();
}

// ---------------------------------------------------------------- X11InputMethod

X11InputMethod::X11InputMethod() : impl_(std::make_unique<Impl>(*this)) {}

X11InputMethod& X11InputMethod::Get()
{
    static X11InputMethod method;
    return method;
}

void X11InputMethod::Attach(X11Backend& backend) { impl_->Attach(backend); }
void X11InputMethod::Detach(X11Backend&) { impl_->Detach(); }
bool X11InputMethod::FilterEvent(XEvent& event) { return impl_->Filter(event); }
int X11InputMethod::LookupKeyText(XEvent& key, char* utf8, int size, unsigned long* keysym)
{
    return impl_->Lookup(key, utf8, size, keysym);
}
void X11InputMethod::OpenChanged(bool open) { impl_->OpenChanged(open); }
void X11InputMethod::PlacementChanged() { impl_->PlacementChanged(); }
X11InputMethod::Style X11InputMethod::CurrentStyle() const { return impl_->style; }

}  // namespace pn::backend
