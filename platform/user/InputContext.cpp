/*
 * Carries text from an input method to the focus window and keeps what is needed to draw a
 * composition in progress. Starting, updating and ending a composition change the shared text,
 * looks, cursor and placement, which DrawOverlay hands to the painter. A commit takes two steps:
 * the text is queued together with a marker event in the input queue, and when the router meets
 * that event, DeliverNextResult sends the oldest text. A new setter that affects the overlay has
 * to raise generation_ as the others do.
 */
#include "platform/user/InputContext.h"

#include "platform/user/Caret.h"
#include "platform/user/CompositionPainter.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cstring>

namespace pn::user {

namespace {

// The handle is only compared, never dereferenced.
const uintptr_t kContextHandle = 0x1411;

// Falls back on the active window as key routing does, so text and reports go where the keys go.
// The result can be null.
Window* FocusTarget()
{
    WindowSystem& system = WindowSystem::Get();
    return system.focus ? system.focus : system.active;
}

LOGFONTA FontOf(HFONT font)
{
    LOGFONTA logFont{};
    // GetObjectA answers the number of bytes it wrote, so a handle that is no font fails the size
    // test and the system font stands in. Passing null asks for that default.
    if (!font || GetObjectA(font, sizeof logFont, &logFont) != int(sizeof logFont))
        GetObjectA(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
    return logFont;
}

}  // namespace

InputContext& InputContext::Get()
{
    static InputContext context;
    return context;
}

HIMC InputContext::Handle() const { return reinterpret_cast<HIMC>(kContextHandle); }

void InputContext::NotifyOpen(UINT report)
{
    // Posted, so the window sees the report when it next retrieves messages, not inside the call
    // that changed the status.
    if (Window* target = FocusTarget()) MessageQueue::Get().Post(target->handle, WM_IME_REPORT, report, 0);
}

void InputContext::SetOpen(bool open)
{
    if (open == open_) return;
    open_ = open;
    // The host is told before composing_ is tested, because it may end the composition itself; the
    // text is then not committed twice.
    if (host_) host_->OpenChanged(open);
    if (!open && composing_) {
        // What the user typed is kept: it goes to the window as if converted as it stands.
        std::string typed = text_;
        // This clears text_, hence the copy taken first.
        EndComposition();
        Commit(typed);
    }
    NotifyOpen(open ? IR_OPENCONVERT : IR_CLOSECONVERT);
}

void InputContext::SetFont(const LOGFONTA& font)
{
    font_ = font;
    hasFont_ = true;
    if (composing_) {
        place_ = Placement();
        ++generation_;
    }
    if (host_) host_->PlacementChanged();
}

void InputContext::SetForm(const COMPOSITIONFORM& form)
{
    form_ = form;
    Window* target = FocusTarget();
    // Kept as a handle, so Placement can look it up again and get null once the window is gone.
    formWindow_ = target ? target->handle : nullptr;
    if (composing_) {
        place_ = Placement();
        ++generation_;
    }
    if (host_) host_->PlacementChanged();
}

void InputContext::RecordConfigure(HWND owner, DWORD mode, const char* word)
{
    configure_.push_back(ConfigureRequest{owner, mode, word ? word : ""});
}

bool InputContext::FocusTakesText() const
{
    // An open menu takes the keys for its mnemonics, whichever window has the focus.
    LayerExtensions& extensions = WindowSystem::Get().extensions;
    if (extensions.inMenuLoop && extensions.inMenuLoop()) return false;
    Window* target = FocusTarget();
    return target && target->hasInputContext;
}

CompositionPlacement InputContext::Placement() const
{
    CompositionPlacement place;
    WindowSystem& system = WindowSystem::Get();
    Window* target = FocusTarget();
    Window* formWindow = system.FromHandle(formWindow_);
    // The form counts only while its window still exists and no other window has taken the focus;
    // otherwise the caret decides.
    bool useForm = form_.dwStyle != CFS_DEFAULT && formWindow && (!target || target == formWindow);
    Window* base = useForm ? formWindow : target;
    if (!base) return place;
    place.window = base->handle;
    POINT origin = base->ClientOrigin();
    place.area = base->ScreenClientRect();
    if (useForm) {
        place.point = POINT{origin.x + form_.ptCurrentPos.x, origin.y + form_.ptCurrentPos.y};
        if (form_.dwStyle & CFS_RECT) place.area = Offset(form_.rcArea, origin.x, origin.y);
        place.font = hasFont_ ? font_ : FontOf(nullptr);
    } else {
        Caret& caret = Caret::Get();
        // A caret that belongs to another window says nothing about this one, so the start falls
        // back to the client origin.
        POINT at = caret.Owner() == base->handle ? caret.Position() : POINT{0, 0};
        place.point = POINT{origin.x + at.x, origin.y + at.y};
        place.font = FontOf(reinterpret_cast<HFONT>(system.Send(base, WM_GETFONT, 0, 0)));
    }
    // A vertical face, or any face turned to run down the page, composes down a column.
    const int escapement = ((place.font.lfEscapement % 3600) + 3600) % 3600;
    // Escapement is in tenths of a degree and is first brought into 0 to 3599: -900 becomes 2700
    // and so counts as vertical.
    place.vertical = place.font.lfFaceName[0] == '@' || escapement == 2700;
    if (place.vertical) place.font.lfEscapement = place.font.lfOrientation = 2700;
    // The area is stretched to hold the start point, which may lie outside the client: with right
    // at 640 and the point at x 700, right becomes 701.
    place.area.left = std::min(place.area.left, place.point.x);
    place.area.top = std::min(place.area.top, place.point.y);
    place.area.right = std::max(place.area.right, place.point.x + 1);
    place.area.bottom = std::max(place.area.bottom, place.point.y + 1);
    return place;
}

void InputContext::OpenChangedByInputMethod(bool open)
{
    if (open == open_) return;
    open_ = open;
    // Unlike in SetOpen, the text is dropped and the host is not called, since the change came
    // from its side.
    if (!open && composing_) EndComposition();
    NotifyOpen(open ? IR_OPENCONVERT : IR_CLOSECONVERT);
}

void InputContext::StartComposition()
{
    ++generation_;
    composing_ = true;
    text_.clear();
    looks_.clear();
    cursor_ = 0;
    place_ = Placement();
}

void InputContext::UpdateComposition(const std::string& text, const std::vector<uint8_t>& looks, int cursor)
{
    if (!composing_) StartComposition();
    text_ = text;
    looks_ = looks;
    // Fits the looks to the text: two looks for five bytes gain three underlined ones, and surplus
    // looks are cut off.
    looks_.resize(text_.size(), kUnderline);
    cursor_ = std::clamp(cursor, 0, int(text_.size()));
    place_ = Placement();
    ++generation_;
}

void InputContext::EndComposition()
{
    ++generation_;
    composing_ = false;
    text_.clear();
    looks_.clear();
    cursor_ = 0;
}

void InputContext::Commit(const std::string& text)
{
    if (text.empty()) return;
    results_.push_back(text);
    InputEvent event;
    event.kind = InputEvent::Kind::ImeResult;
    MessageQueue::Get().PostInput(event);
}

void InputContext::InputMethodGone()
{
    // Ended first, whether or not the context is open; the call below returns early when it is
    // already closed.
    EndComposition();
    OpenChangedByInputMethod(false);
    layerDraws_ = true;
}

void InputContext::DeliverNextResult()
{
    if (results_.empty()) return;
    std::string text = std::move(results_.front());
    results_.pop_front();
    Deliver(text);
}

void InputContext::Deliver(const std::string& text)
{
    Window* target = FocusTarget();
    if (!target) return;
    HWND hwnd = target->handle;
    LRESULT taken = 0;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* bytes = GlobalLock(memory)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // Sent, not posted, so the block outlives the window's handling of it. It is freed
            // right after, so the window must copy the text.
            taken = SendMessageA(hwnd, WM_IME_REPORT, IR_STRING, reinterpret_cast<LPARAM>(memory));
        }
        GlobalFree(memory);
    }
    if (taken || !IsWindow(hwnd)) return;
    // Not taken: the same text as typed bytes. The end report goes before the last character,
    // so that a window collecting between the reports takes the text as one piece.
    size_t last = 0;
    // Steps by whole characters, so last is the lead byte of a final double-byte one. Two such
    // characters give last = 2, and the end report goes before bytes 2 and 3.
    for (size_t i = 0; i < text.size(); i += IsDBCSLeadByte(BYTE(text[i])) && i + 1 < text.size() ? 2 : 1) last = i;
    MessageQueue& queue = MessageQueue::Get();
    queue.Post(hwnd, WM_IME_REPORT, IR_STRINGSTART, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == last) queue.Post(hwnd, WM_IME_REPORT, IR_STRINGEND, 0);
        queue.Post(hwnd, WM_CHAR, BYTE(text[i]), 1);
    }
}

RECT InputContext::DrawOverlay(pn::gdi::PixelImage& frame) const
{
    if (!composing_ || !layerDraws_ || text_.empty() || !place_.window) return RECT{0, 0, 0, 0};
    // The window may have been destroyed since the placement was taken.
    if (!WindowSystem::Get().FromHandle(place_.window)) return RECT{0, 0, 0, 0};
    return CompositionPainter::Paint(frame, text_, looks_, cursor_, place_);
}

void InputContext::Reset()
{
    // The host stays attached, and generation_ goes on counting, so a cached overlay is still seen
    // as outdated.
    open_ = false;
    hasFont_ = false;
    font_ = LOGFONTA{};
    form_ = COMPOSITIONFORM{};
    formWindow_ = nullptr;
    configure_.clear();
    layerDraws_ = true;
    EndComposition();
    place_ = CompositionPlacement{};
    results_.clear();
}

}  // namespace pn::user
