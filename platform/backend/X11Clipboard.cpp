/*
 * Offers the program's clipboard data to other X clients and fetches theirs, with ClipboardStore
 * as the program's side. Outgoing, Claim takes the selection; each SelectionRequest then reaches
 * Serve through Filter, which answers at once or, for large data, starts a transfer that later
 * PropertyNotify events move on. Incoming, Fetch asks OffersTarget what the owner has and calls
 * Request, which blocks in WaitFor until Filter has raised the flag it waits for. Both directions
 * therefore depend on events reaching Filter. Before Attach and after Detach, Claim, Offers and
 * Fetch find no display and do nothing.
 */
#include "platform/backend/X11Clipboard.h"

#include "platform/controls/ClipboardConversion.h"
#include "platform/text/Codepage.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pn::backend {

namespace {

using pn::controls::ClipboardConversion;
using pn::controls::ClipboardStore;

// Data above this goes by INCR, in pieces of this size.
constexpr size_t kIncrPiece = 256 * 1024;
// How long the clipboard manager may take to copy the data at exit.
constexpr int kSaveTimeoutMs = 2000;
// Milliseconds a transfer may go without its requestor taking a piece. Dropping it frees the copy
// of the data it holds, and the requestor then gets no further pieces.
constexpr uint64_t kStalledTransferMs = 10000;

// The monotonic clock does not jump when the system's date is set, so a wait is neither cut short
// nor stretched, and a later reading minus an earlier one never wraps below zero.
uint64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

// Latin-1 byte values are the Unicode code points themselves: E9 becomes C3 A9. The loop reads
// unsigned char because a plain char may be signed and would turn E9 into a negative number.
std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    for (unsigned char c : latin1) pn::text::AppendUtf8(c, out);
    return out;
}

// A bitmap's pixels as a packed 24-bit DIB.
std::string BitmapToDib(HBITMAP bitmap)
{
    BITMAP info{};
    if (!GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 24;
    // DIB rows are padded to a multiple of four bytes: five pixels take 15 bytes, and (15 + 3) / 4
    // * 4 makes that 16.
    size_t stride = (size_t(info.bmWidth) * 3 + 3) / 4 * 4;
    std::string bits(stride * size_t(info.bmHeight), '\0');
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), bits.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Rows that were not read would stay zero and show as black, so anything short of the full
    // height counts as failure, told by an empty string.
    if (rows != info.bmHeight) return {};
    header.bmiHeader.biSizeImage = DWORD(bits.size());
    std::string dib(reinterpret_cast<const char*>(&header.bmiHeader), sizeof(BITMAPINFOHEADER));
    return dib + bits;
}

}  // namespace

class X11Clipboard::Impl {
public:
    explicit Impl(X11Clipboard& owner) : owner_(owner) {}

    void Attach(X11Backend& backend);
    void Detach();
    bool Filter(XEvent& event);
    void Claim();
    bool IsForeign();
    bool Offers(UINT format);
    HANDLE Fetch(UINT format);

private:
    // It owns its copy of the data, so a send goes on when the program changes or loses the
    // clipboard meanwhile. A requestor of 0 marks a finished transfer, which Filter then erases.
    struct Transfer {  // an INCR send under way
        Window requestor;
        Atom property;
        Atom type;
        std::string data;
        size_t offset;
        uint64_t lastActivity;
    };
    void DropStalledTransfers();

    void Serve(const XSelectionRequestEvent& request);
    std::vector<Atom> TargetsOffered();
    bool Render(Atom target, std::string& data, Atom& type);
    void Put(Window requestor, Atom property, Atom type, std::string data);
    void Continue(Transfer& transfer);
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);
    bool ReadProperty(std::string& data, Atom& type, int& format);
    // Blocks until the owner has answered or a wait runs out; data and type count only when it
    // returns true.
    bool Request(Atom target, std::string& data, Atom& type);
    bool FetchText(std::string& utf8);
    bool FetchDib(std::string& dib);
    Atom PrivateTarget(UINT format);
    bool OffersTarget(Atom target);
    void SaveForManager();

    X11Clipboard& owner_;
    X11Backend* backend_ = nullptr;
    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, utf8_ = 0, textPlain_ = 0, text_ = 0, png_ = 0, bmp_ = 0, incr_ = 0;
    Atom timestamp_ = 0, saveTargets_ = 0, manager_ = 0, property_ = 0;
    bool owning_ = false;
    Time ownedSince_ = 0;
    std::vector<Transfer> transfers_;
    // The targets of another client's data, known for one owner window.
    bool targetsKnown_ = false;
    // The list in offered_ holds for this window only; another owner, Claim or a SelectionClear
    // makes OffersTarget ask again.
    Window targetsOwner_ = 0;
    std::vector<Atom> offered_;
    // The request waiting for its answer.
    Atom waitingTarget_ = 0;
    // Filter sets replied_, newValue_ and saved_ while Request or SaveForManager waits; each is
    // cleared before the wait it belongs to.
    bool replied_ = false;
    Atom replyProperty_ = 0;
    bool newValue_ = false;
    bool saved_ = false;
};

void X11Clipboard::Impl::Attach(X11Backend& backend)
{
    backend_ = &backend;
    display_ = backend.XDisplay();
    window_ = backend.XWindow();
    // The atoms are picked out below by their place in this list, so a new name needs its place in
    // both, and the array size and the count of 12 must follow.
    const char* names[] = {"CLIPBOARD", "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "image/png",
                           "image/bmp", "INCR", "TIMESTAMP", "SAVE_TARGETS", "CLIPBOARD_MANAGER", "PN_CLIPBOARD"};
    Atom atoms[12];
    XInternAtoms(display_, const_cast<char**>(names), 12, False, atoms);
    clipboard_ = atoms[0], targets_ = atoms[1], utf8_ = atoms[2], textPlain_ = atoms[3], text_ = atoms[4];
    png_ = atoms[5], bmp_ = atoms[6], incr_ = atoms[7], timestamp_ = atoms[8], saveTargets_ = atoms[9];
    manager_ = atoms[10], property_ = atoms[11];
    // State left by an earlier Attach is cleared before SetHost lets the store call in.
    owning_ = false;
    targetsKnown_ = false;
    transfers_.clear();
    ClipboardStore::Get().SetHost(&owner_);
}

void X11Clipboard::Impl::Detach()
{
    if (!display_) return;
    // This must come before the rest is torn down: the manager reads the data by ordinary
    // requests, which Serve refuses once owning_ is false and cannot answer without display_.
    if (owning_) SaveForManager();
    ClipboardStore::Get().SetHost(nullptr);
    transfers_.clear();
    owning_ = false;
    display_ = nullptr;
    backend_ = nullptr;
}

// ---------------------------------------------------------------- the program's data, going out

std::vector<Atom> X11Clipboard::Impl::TargetsOffered()
{
    ClipboardStore& store = ClipboardStore::Get();
    // Serve answers these two itself. The targets added below are produced by Render, so the two
    // methods must be kept in step.
    std::vector<Atom> list{targets_, timestamp_};
    if (store.FindOwn(CF_TEXT)) list.insert(list.end(), {utf8_, textPlain_, XA_STRING, text_});
    if (store.FindOwn(CF_DIB) || store.FindOwn(CF_BITMAP)) list.insert(list.end(), {png_, bmp_});
    for (UINT format = store.Next(0); format; format = store.Next(format))
        if (Atom target = PrivateTarget(format)) list.push_back(target);
    return list;
}

// Equal names give equal atoms throughout one X server, so two programs that register a format
// under the same name meet on the same target. 0 means the format has no name.
Atom X11Clipboard::Impl::PrivateTarget(UINT format)
{
    const std::string* name = ClipboardStore::Get().NameOf(format);
    return name ? XInternAtom(display_, name->c_str(), False) : 0;
}

// Converts the stored data at the moment it is asked for. False, whether nothing suits the target
// or a picture cannot be converted, makes Serve refuse the request.
bool X11Clipboard::Impl::Render(Atom target, std::string& data, Atom& type)
{
    ClipboardStore& store = ClipboardStore::Get();
    type = target;
    if (target == utf8_ || target == textPlain_ || target == XA_STRING || target == text_) {
        HANDLE text = store.FindOwn(CF_TEXT);
        if (!text) return false;
        data = ClipboardConversion::TextToUtf8(ClipboardConversion::FromGlobal(static_cast<HGLOBAL>(text)));
        // TEXT leaves the encoding to the owner, so the type has to name the one that was used.
        if (target == text_) type = utf8_;
        return true;
    }
    if (target == png_ || target == bmp_) {
        std::string dib;
        if (HANDLE packed = store.FindOwn(CF_DIB))
            dib = ClipboardConversion::FromGlobal(static_cast<HGLOBAL>(packed));
        else if (HANDLE bitmap = store.FindOwn(CF_BITMAP))
            dib = BitmapToDib(static_cast<HBITMAP>(bitmap));
        return target == png_ ? ClipboardConversion::DibToPng(dib, data) : ClipboardConversion::DibToBmp(dib, data);
    }
    for (UINT format = store.Next(0); format; format = store.Next(format)) {
        // Registered formats begin at 0xC000. Below that a handle need not be global memory
        // (CF_BITMAP holds a bitmap handle), so it must not get to FromGlobal.
        if (format < 0xC000 || PrivateTarget(format) != target) continue;
        data = ClipboardConversion::FromGlobal(static_cast<HGLOBAL>(store.FindOwn(format)));
        return true;
    }
    return false;
}

// Up to and including 256 KiB goes in one write. 300 KiB is announced as INCR with the size
// 307200; Continue then sends 262144 bytes, 45056 bytes and an empty piece.
void X11Clipboard::Impl::Put(Window requestor, Atom property, Atom type, std::string data)
{
    if (data.size() <= kIncrPiece) {
        XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        return;
    }
    // Large data: the requestor deletes the property for each next piece.
    long size = long(data.size());
    // This must precede the write: the requestor may delete the property at once, and a deletion
    // before the mask is set would go unseen and stall the transfer. The mask is this client's own
    // and leaves the requestor's untouched.
    XSelectInput(display_, requestor, PropertyChangeMask);
    XChangeProperty(display_, requestor, property, incr_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    transfers_.push_back(Transfer{requestor, property, type, std::move(data), 0, MonotonicMs()});
}

// A requestor that went away mid-transfer never asks for the rest.
void X11Clipboard::Impl::DropStalledTransfers()
{
    // This runs when a request comes in, not by a timer, so a stalled transfer can outlast the
    // limit. Going from the back keeps the indexes still to be visited valid after an erase.
    uint64_t now = MonotonicMs();
    for (size_t i = transfers_.size(); i-- > 0;)
        if (now - transfers_[i].lastActivity > kStalledTransferMs) transfers_.erase(transfers_.begin() + long(i));
}

// Each deletion of the property by the requestor leads here once. The first one removes the INCR
// announcement and brings out the first piece.
void X11Clipboard::Impl::Continue(Transfer& transfer)
{
    size_t piece = std::min(kIncrPiece, transfer.data.size() - transfer.offset);
    XChangeProperty(display_, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.offset), int(piece));
    transfer.offset += piece;
    transfer.lastActivity = MonotonicMs();
    // The empty piece after the last one ends the transfer.
    if (piece == 0) transfer.requestor = 0;
    XFlush(display_);
}

void X11Clipboard::Impl::Serve(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that it was refused; it stays so unless a branch below writes the
    // property.
    reply.property = None;
    DropStalledTransfers();
    // Clients of the old conventions name no property.
    Atom property = request.property != None ? request.property : request.target;
    if (owning_ && request.selection == clipboard_) {
        if (request.target == targets_) {
            // Xlib takes format 32 data as an array of long, whatever the size of long. Atom is an
            // unsigned long, so the vector's memory can be passed as it is.
            std::vector<Atom> list = TargetsOffered();
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
            reply.property = property;
        } else if (request.target == timestamp_) {
            long since = long(ownedSince_);
            XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&since), 1);
            reply.property = property;
        } else {
            std::string data;
            Atom type;
            if (Render(request.target, data, type)) {
                Put(request.requestor, property, type, std::move(data));
                reply.property = property;
            }
        }
    }
    // The reply goes out after the property is written, since the requestor reads it on receipt.
    // It is sent on refusal too, or the requestor would be left waiting.
    XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
}

void X11Clipboard::Impl::Claim()
{
    if (!display_) return;
    Time time = backend_->LastEventTime() ? Time(backend_->LastEventTime()) : CurrentTime;
    XSetSelectionOwner(display_, clipboard_, window_, time);
    // The server ignores a claim dated before the last change of owner, so success is not assumed
    // but looked up.
    owning_ = XGetSelectionOwner(display_, clipboard_) == window_;
    ownedSince_ = time;
    targetsKnown_ = false;
    XFlush(display_);
}

void X11Clipboard::Impl::SaveForManager()
{
    if (XGetSelectionOwner(display_, manager_) == None || !ClipboardStore::Get().Next(0)) return;
    saved_ = false;
    // The manager answers by requesting the data from the CLIPBOARD selection. Those requests, and
    // the pieces of large data, are served through Filter in the loop below until the manager's
    // notice sets saved_.
    XConvertSelection(display_, manager_, saveTargets_, None, window_, CurrentTime);
    XFlush(display_);
    // The backend is going away: events are taken here, and only the clipboard's are handled.
    uint64_t deadline = MonotonicMs() + kSaveTimeoutMs;
    while (!saved_) {
        // The queue must be emptied before poll: events Xlib has already read no longer show on
        // the connection, and poll would sleep past them.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            Filter(event);
        }
        if (saved_) break;
        uint64_t now = MonotonicMs();
        if (now >= deadline) break;
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        poll(&wait, 1, int(deadline - now));
    }
}

// ---------------------------------------------------------------- another client's data, coming in

bool X11Clipboard::Impl::WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    // The condition is tested before the clock, so an answer already here counts even when the
    // time is up. Pump has to bring events to Filter for the condition to change; a SelectionClear
    // handled meanwhile can alter the clipboard state under the caller.
    uint64_t deadline = MonotonicMs() + uint64_t(timeoutMs);
    for (;;) {
        backend_->Pump();
        if (done()) return true;
        uint64_t now = MonotonicMs();
        if (now >= deadline) return false;
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        poll(&wait, 1, int(deadline - now));
    }
}

bool X11Clipboard::Impl::ReadProperty(std::string& data, Atom& type, int& format)
{
    data.clear();
    long offset = 0;
    for (;;) {
        unsigned long count = 0, after = 0;
        unsigned char* bytes = nullptr;
        if (XGetWindowProperty(display_, window_, property_, offset, LONG_MAX / 4, False, AnyPropertyType, &type, &format,
                               &count, &after, &bytes) != Success)
            return false;
        // Xlib hands out format 32 items as longs, so where long has 8 bytes each takes 8 in
        // memory though 4 in the property.
        size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        if (bytes) {
            data.append(reinterpret_cast<const char*>(bytes), count * unit);
            XFree(bytes);
        }
        if (after == 0 || count == 0) break;
        // Offsets count 32-bit units of the property, not bytes in memory: 4096 items of format 8
        // move it by 4096 * 8 / 32 = 1024.
        offset += long(count * size_t(format) / 32);
    }
    // In an INCR transfer this deletion tells the owner to write the next piece, so it waits until
    // the whole value has been read.
    XDeleteProperty(display_, window_, property_);
    return true;
}

bool X11Clipboard::Impl::Request(Atom target, std::string& data, Atom& type)
{
    // Removes what an abandoned request may have left, so that old data is not taken for this
    // answer.
    XDeleteProperty(display_, window_, property_);
    replied_ = false;
    replyProperty_ = None;
    waitingTarget_ = target;
    Time time = backend_->LastEventTime() ? Time(backend_->LastEventTime()) : CurrentTime;
    XConvertSelection(display_, clipboard_, target, property_, window_, time);
    XFlush(display_);
    bool answered = WaitFor([this] { return replied_; }, owner_.timeoutMs_);
    waitingTarget_ = None;
    if (!answered || replyProperty_ == None) return false;
    int format = 0;
    // The arrival of the answer, an INCR announcement included, may have raised the flag already;
    // the first wait below must be for the first piece.
    newValue_ = false;
    if (!ReadProperty(data, type, format)) return false;
    if (type != incr_) return true;
    // INCR: each piece arrives as a new value of the property; an empty one ends it.
    std::string whole;
    for (;;) {
        // The limit applies to each piece, not to the whole: a long transfer may go on well past
        // it while it keeps moving.
        if (!WaitFor([this] { return newValue_; }, owner_.timeoutMs_)) return false;
        newValue_ = false;
        std::string piece;
        // The type is overwritten with every piece, so the caller gets the one given with the
        // closing empty piece instead of INCR.
        if (!ReadProperty(piece, type, format)) return false;
        if (piece.empty()) break;
        whole += piece;
    }
    data = std::move(whole);
    return true;
}

bool X11Clipboard::Impl::IsForeign()
{
    if (!display_) return false;
    // The server is asked because owning_ lags behind until the SelectionClear event has been
    // handled.
    Window owner = XGetSelectionOwner(display_, clipboard_);
    return owner != None && owner != window_;
}

bool X11Clipboard::Impl::OffersTarget(Atom target)
{
    Window owner = XGetSelectionOwner(display_, clipboard_);
    // Each fetch of the list may block for the whole timeout, and Offers can come here four times
    // for text alone, so the list is kept per owner window.
    if (!targetsKnown_ || owner != targetsOwner_) {
        // An owner that does not answer is asked again only once the clipboard changes hands.
        targetsKnown_ = true;
        targetsOwner_ = owner;
        offered_.clear();
        std::string data;
        Atom type;
        // A refusal, silence or another type leaves offered_ empty, and the owner counts as
        // offering nothing.
        if (Request(targets_, data, type) && type == XA_ATOM) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data.data());
            offered_.assign(atoms, atoms + data.size() / sizeof(Atom));
        }
    }
    return std::find(offered_.begin(), offered_.end(), target) != offered_.end();
}

bool X11Clipboard::Impl::Offers(UINT format)
{
    if (!IsForeign()) return false;
    switch (format) {
    case CF_TEXT:
        return OffersTarget(utf8_) || OffersTarget(textPlain_) || OffersTarget(XA_STRING) || OffersTarget(text_);
    case CF_DIB:
    case CF_BITMAP: return OffersTarget(png_) || OffersTarget(bmp_);
    default: {
        Atom target = format >= 0xC000 ? PrivateTarget(format) : 0;
        return target && OffersTarget(target);
    }
    }
}

bool X11Clipboard::Impl::FetchText(std::string& utf8)
{
    for (Atom target : {utf8_, textPlain_, XA_STRING, text_}) {
        Atom type;
        std::string data;
        if (!OffersTarget(target) || !Request(target, data, type)) continue;
        // The returned type decides, not the target: an owner asked for TEXT may answer in STRING,
        // which is Latin-1. Another type, such as COMPOUND_TEXT, is passed over and the next
        // target tried.
        if (type == XA_STRING) data = Latin1ToUtf8(data);
        else if (type != utf8_ && type != textPlain_) continue;
        utf8 = std::move(data);
        return true;
    }
    return false;
}

bool X11Clipboard::Impl::FetchDib(std::string& dib)
{
    std::string data;
    Atom type;
    // A PNG that cannot be read or converted is no failure yet; the BMP is tried after it.
    if (OffersTarget(png_) && Request(png_, data, type) && ClipboardConversion::PngToDib(data, dib)) return true;
    return OffersTarget(bmp_) && Request(bmp_, data, type) && ClipboardConversion::BmpToDib(data, dib);
}

HANDLE X11Clipboard::Impl::Fetch(UINT format)
{
    if (!IsForeign()) return nullptr;
    if (format == CF_TEXT) {
        std::string utf8;
        if (!FetchText(utf8)) return nullptr;
        return ClipboardConversion::ToGlobal(ClipboardConversion::Utf8ToText(utf8, &owner_.lastReplaced_));
    }
    if (format == CF_DIB || format == CF_BITMAP) {
        std::string dib;
        if (!FetchDib(dib)) return nullptr;
        if (format == CF_DIB) return ClipboardConversion::ToGlobal(dib);
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
        // The pixels follow the header and its colour table of four-byte entries: with biClrUsed 0
        // they start at 40, with 16 at 40 + 64 = 104.
        size_t bitsOffset = sizeof(BITMAPINFOHEADER) + size_t(header->biClrUsed) * 4;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, dib.data() + bitsOffset,
                                        reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }
    Atom target = format >= 0xC000 ? PrivateTarget(format) : 0;
    std::string data;
    Atom type;
    if (!target || !OffersTarget(target) || !Request(target, data, type)) return nullptr;
    // The other program decides the size, so empty data and data beyond the limit count as not
    // available.
    if (data.empty() || data.size() > ClipboardConversion::kMaxPrivateSize) return nullptr;
    return ClipboardConversion::ToGlobal(data);
}

bool X11Clipboard::Impl::Filter(XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != window_) return false;
        Serve(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != window_ || event.xselectionclear.selection != clipboard_) return false;
        owning_ = false;
        targetsKnown_ = false;
        ClipboardStore::Get().LostToAnotherProgram();
        return true;
    case SelectionNotify:
        if (event.xselection.requestor != window_) return false;
        if (event.xselection.selection == manager_ && event.xselection.target == saveTargets_) {
            // Any answer ends the wait in SaveForManager, a refusal included.
            saved_ = true;
        } else if (event.xselection.selection == clipboard_ && event.xselection.target == waitingTarget_) {
            replied_ = true;
            replyProperty_ = event.xselection.property;
        }
        return true;
    case PropertyNotify:
        if (event.xproperty.window == window_) {
            if (event.xproperty.atom == property_ && event.xproperty.state == PropertyNewValue) newValue_ = true;
            return false;
        }
        for (size_t i = 0; i < transfers_.size(); ++i) {
            Transfer& transfer = transfers_[i];
            if (transfer.requestor != event.xproperty.window || transfer.property != event.xproperty.atom) continue;
            // Writes made by Continue are reported here as new values. They are used up without
            // action, or each piece would bring on the next before the requestor had read it.
            if (event.xproperty.state == PropertyDelete) Continue(transfer);
            // Erasing invalidates the reference and the index, so the loop is left at once.
            if (!transfer.requestor) transfers_.erase(transfers_.begin() + long(i));
            return true;
        }
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------- X11Clipboard

X11Clipboard::X11Clipboard() : impl_(std::make_unique<Impl>(*this)) {}

// Impl and, while attached, ClipboardStore refer to this object by address, so it must not move.
X11Clipboard& X11Clipboard::Get()
{
    static X11Clipboard clipboard;
    return clipboard;
}

void X11Clipboard::Attach(X11Backend& backend) { impl_->Attach(backend); }
void X11Clipboard::Detach(X11Backend&) { impl_->Detach(); }
bool X11Clipboard::FilterEvent(XEvent& event) { return impl_->Filter(event); }
void X11Clipboard::Claim() { impl_->Claim(); }
bool X11Clipboard::IsForeign() { return impl_->IsForeign(); }
bool X11Clipboard::Offers(UINT format) { return impl_->Offers(format); }
HANDLE X11Clipboard::Fetch(UINT format) { return impl_->Fetch(format); }

}  // namespace pn::backend
