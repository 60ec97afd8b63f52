/*
 * Runs the edit control: WndProc creates an EditState at WM_NCCREATE, keeps it in the window data
 * and deletes it at WM_NCDESTROY. Keys and characters go through OnKeyDown and OnChar into the
 * EditBuffer. A change of text then passes through Changed, which tells the parent before and
 * after Refresh; Refresh scrolls, invalidates and places the caret, and Paint later draws from the
 * same state. Notifications run the parent's code, which may destroy this window, so the state
 * must be fetched again before it is used after one.
 */
#include "platform/controls/EditControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/EditBuffer.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/user/InputContext.h"
#include "platform/win32/Ime.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace pn::controls {

namespace {

// Pixels kept free at the left and right of the text.
constexpr int kMargin = 2;

// Everything one edit window remembers. The multi-line choice is made at creation and is handed to
// the buffer as well, so that both agree on what a line break is.
struct EditState {
    explicit EditState(bool multiLine) : buffer(multiLine), multiLine(multiLine) {}
    EditBuffer buffer;
    bool multiLine;
    // Null stands for the system font. The font belongs to whoever sent WM_SETFONT and is not
    // deleted here.
    HFONT font = nullptr;
    bool focused = false;
    // True while a mouse drag extends the selection.
    bool tracking = false;
    bool modified = false;
    int scrollX = 0;  // pixels the text is scrolled left
    int firstLine = 0;  // multi-line: the top line shown
    BYTE pendingLead = 0;  // the lead byte of a double-byte character typed in two WM_CHARs
};

EditState* State(HWND hwnd) { return ControlSupport::StateOf<EditState>(hwnd); }
LONG Style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
bool ReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }

// A field that takes only digits, or nothing typed at all, takes its keys plain: the input
// method does not compose for it.
void TakeTextAsStyled(HWND hwnd, DWORD style)
{
    // The answer depends on style bits, so this has to run again when ES_READONLY changes, as
    // EM_SETREADONLY does. A null context detaches the window from the input method.
    bool composes = !(style & (ES_NUMBER | ES_READONLY));
    ImmAssociateContext(hwnd, composes ? pn::user::InputContext::Get().Handle() : nullptr);
}

// Goes by the parent's class name, compared without regard to case as window classes are. A name
// too long for the array is cut to 15 characters, which still cannot equal the 8 of "combobox".
bool InCombo(HWND hwnd)
{
    char name[16];
    HWND parent = GetParent(hwnd);
    return parent && GetClassNameA(parent, name, sizeof name) && strcasecmp(name, "combobox") == 0;
}

bool InDialog(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    // A parent counts as a dialog when DialogManager holds a state for it, whatever its class.
    return parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && pn::dialogs::DialogManager::StateOf(parent);
}

// Enter in a multi-line edit of a dialog: what Enter does in the dialog.
void PressDefault(HWND dialog)
{
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // The high word tells whether the dialog has a default button and the low word is its id;
    // without one, IDOK is used. If no such button exists the command is still sent, with a null
    // handle.
    int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// A DC with the control's font, for measuring.
class MeasureDc {
public:
    // The font has to be selected before anything is measured, or the widths would be those of the
    // DC's default font. The destructor puts the old font back before it releases the DC, so an
    // instance should live only as long as the measuring.
    MeasureDc(HWND hwnd, EditState* state) : hwnd_(hwnd), dc_(GetDC(hwnd))
    {
        old_ = SelectObject(dc_, ControlSupport::FontOrSystem(state->font));
    }
    ~MeasureDc()
    {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

int Width(HDC dc, const std::string& text, size_t from, size_t length)
{
    if (length == 0) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data() + from, int(length), &size);
    return size.cx;
}

int LineHeight(HDC dc)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The fallback keeps the height above zero; PositionAt and ShowCaretPosition divide by it.
    return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

RECT TextArea(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    InflateRect(&client, -kMargin, 0);
    return client;
}

// The top of the first line shown.
int TextTop(HWND hwnd, EditState* state, int lineHeight)
{
    // Multi-line text starts one pixel down. A single line is centred, so a line of 16 in a client
    // height of 20 starts at 2; in a window lower than the line it starts at 0.
    if (state->multiLine) return 1;
    RECT client;
    GetClientRect(hwnd, &client);
    int top = (client.bottom - lineHeight) / 2;
    return top > 0 ? top : 0;
}

// Measures the line from its start up to the position, then takes off the scrolling. The point can
// lie outside the client area when the position is scrolled out of view.
POINT CaretPoint(HWND hwnd, EditState* state, HDC dc, size_t position)
{
    const EditBuffer& buffer = state->buffer;
    std::vector<size_t> starts = buffer.LineStarts();
    size_t line = buffer.LineOf(position);
    int lineHeight = LineHeight(dc);
    RECT area = TextArea(hwnd);
    int x = area.left + Width(dc, buffer.Text(), starts[line], position - starts[line]) - state->scrollX;
    int y = TextTop(hwnd, state, lineHeight) + (int(line) - state->firstLine) * lineHeight;
    return POINT{x, y};
}

// Turns a mouse point into a text position: first the line from the height, then a walk along its
// characters until one edge lies right of the point. The nearer edge of that character wins: with
// edges at 10 and 18, x = 13 gives the left one and x = 14 the right one.
size_t PositionAt(HWND hwnd, EditState* state, POINT point)
{
    MeasureDc dc(hwnd, state);
    const EditBuffer& buffer = state->buffer;
    std::vector<size_t> starts = buffer.LineStarts();
    int lineHeight = LineHeight(dc.Get());
    int line = state->firstLine;
    if (state->multiLine) line += (point.y - TextTop(hwnd, state, lineHeight)) / lineHeight;
    // During a drag the pointer may be above or below the text, so the line is held to those that
    // exist.
    line = std::clamp(line, 0, int(starts.size()) - 1);
    size_t start = starts[size_t(line)], length = buffer.LineLength(size_t(line));
    int x = point.x - TextArea(hwnd).left + state->scrollX;
    size_t best = start;
    for (size_t at = start; at <= start + length;) {
        int here = Width(dc.Get(), buffer.Text(), start, at - start);
        if (here > x) {
            size_t before = buffer.Previous(at);
            int left = Width(dc.Get(), buffer.Text(), start, before - start);
            return x - left < here - x ? before : at;
        }
        // Right of the whole line the walk ends here with the end of the line, before its break.
        best = at;
        if (at == start + length) break;
        at = buffer.Next(at);
    }
    return best;
}

void UpdateCaret(HWND hwnd, EditState* state)
{
    // The system caret is shared by the windows of a thread; moving it without the focus would
    // disturb the window that has it.
    if (!state->focused) return;
    MeasureDc dc(hwnd, state);
    POINT point = CaretPoint(hwnd, state, dc.Get(), state->buffer.Caret());
    SetCaretPos(point.x, point.y);
}

// Scrolls so that the caret shows.
void ShowCaretPosition(HWND hwnd, EditState* state)
{
    MeasureDc dc(hwnd, state);
    const EditBuffer& buffer = state->buffer;
    RECT area = TextArea(hwnd);
    int width = area.right - area.left;
    size_t caret = buffer.Caret();
    std::vector<size_t> starts = buffer.LineStarts();
    size_t line = buffer.LineOf(caret);
    int x = Width(dc.Get(), buffer.Text(), starts[line], caret - starts[line]);
    // When the caret leaves the view it is placed a third of the width inside, so that not every
    // further character scrolls again. With width 90, no scrolling and the caret at 200, the
    // scroll becomes 200 - 90 + 30 = 140 and the caret shows at 60.
    if (x < state->scrollX) state->scrollX = std::max(0, x - width / 3);
    if (x > state->scrollX + width - 1) state->scrollX = x - width + width / 3;
    if (state->scrollX < 0) state->scrollX = 0;
    if (state->multiLine) {
        RECT client;
        GetClientRect(hwnd, &client);
        int visible = std::max(1, (client.bottom - 2) / LineHeight(dc.Get()));
        if (int(line) < state->firstLine) state->firstLine = int(line);
        if (int(line) >= state->firstLine + visible) state->firstLine = int(line) - visible + 1;
    }
}

void Refresh(HWND hwnd, EditState* state)
{
    // Scrolling comes first, because the caret point is worked out from scrollX and firstLine.
    ShowCaretPosition(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateCaret(hwnd, state);
}

// After every change of the text, typed or set: EN_UPDATE before the new text shows, EN_CHANGE after.
void Changed(HWND hwnd, EditState* state)
{
    ControlSupport::Notify(hwnd, EN_UPDATE);
    // The parent may have destroyed the window while handling EN_UPDATE; the lookup then gives
    // null and the old pointer must not be touched. Callers are in the same position once this
    // function returns.
    if (!(state = State(hwnd))) return;
    Refresh(hwnd, state);
    ControlSupport::Notify(hwnd, EN_CHANGE);
}

// The path for typed and pasted text: it respects ES_READONLY and the limit. Change and cut are
// separate results: with 4 of 5 bytes used, "abc" puts in "a" and also reports EN_MAXTEXT. In a
// full field with no selection only EN_MAXTEXT is sent.
void TypeText(HWND hwnd, EditState* state, const std::string& text)
{
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    bool changed = false;
    bool cut = state->buffer.ReplaceSelection(text, true, &changed);
    if (changed) {
        state->modified = true;
        Changed(hwnd, state);
    }
    if (cut && (state = State(hwnd))) {
        MessageBeep(0);
        ControlSupport::Notify(hwnd, EN_MAXTEXT);
    }
}

void Copy(HWND hwnd, EditState* state)
{
    // Leaving before the clipboard is opened keeps its present contents when there is nothing to
    // copy, and keeps a password from being copied.
    if (!state->buffer.HasSelection() || (Style(hwnd) & ES_PASSWORD)) return;
    std::string text = state->buffer.Selected();
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory) {
        char* bytes = static_cast<char*>(GlobalLock(memory));
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

void Paste(HWND hwnd, EditState* state)
{
    if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (!OpenClipboard(hwnd)) return;
    std::string text;
    if (HGLOBAL memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        SIZE_T size = GlobalSize(memory);
        if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
            // The length is bounded by the size of the block, because the text in it may lack a
            // terminating zero. The bytes are copied out while the block is locked; the block
            // itself stays the clipboard's and is not freed.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock(memory);
        }
    }
    // Closed before the text goes in, since TypeText notifies the parent, and its handler may want
    // the clipboard itself.
    CloseClipboard();
    // A single-line edit takes the first line only.
    if (!state->multiLine) {
        size_t end = text.find_first_of("\r\n");
        if (end != std::string::npos) text.resize(end);
    }
    if (!text.empty()) TypeText(hwnd, state, text);
}

void Clear(HWND hwnd, EditState* state)
{
    // Does nothing, without a beep, on a read-only field, so that cutting there amounts to
    // copying.
    if (ReadOnly(hwnd) || !state->buffer.HasSelection()) return;
    state->buffer.ReplaceSelection("", false);
    state->modified = true;
    Changed(hwnd, state);
}

bool AcceptsCharacter(HWND hwnd, BYTE c)
{
    if ((Style(hwnd) & ES_NUMBER) && (c < '0' || c > '9')) return false;
    return true;
}

void OnChar(HWND hwnd, EditState* state, WPARAM wParam)
{
    BYTE c = BYTE(wParam);
    // The second half of a double-byte character is taken before all other tests. Its value can
    // equal that of a letter, and the upper or lower case styles would otherwise alter it.
    if (state->pendingLead) {
        char pair[3] = {char(state->pendingLead), char(c), 0};
        // Cleared before the text is inserted, because the state may be gone after TypeText.
        state->pendingLead = 0;
        if ((Style(hwnd) & ES_NUMBER)) {
            MessageBeep(0);
            return;
        }
        TypeText(hwnd, state, std::string(pair, 2));
        return;
    }
    switch (c) {
    // The control codes that arrive as characters: Ctrl+C, Ctrl+V, Ctrl+X and Backspace.
    case 0x03: Copy(hwnd, state); return;
    case 0x16: Paste(hwnd, state); return;
    case 0x18:
        Copy(hwnd, state);
        Clear(hwnd, state);
        return;
    case 0x08:
        if (ReadOnly(hwnd)) return;
        if (state->buffer.DeleteBackward()) {
            state->modified = true;
            Changed(hwnd, state);
        }
        return;
    case '\r':
        // In a dialog Enter is the default button's unless the edit wants returns.
        if (state->multiLine && (!InDialog(hwnd) || (Style(hwnd) & ES_WANTRETURN))) TypeText(hwnd, state, "\r\n");
        return;
    // Ctrl+Enter arrives as LF. It breaks the line even in a dialog where plain Enter belongs to
    // the default button.
    case '\n':
        if (state->multiLine) TypeText(hwnd, state, "\r\n");
        return;
    case '\t':
        // In a dialog Tab moves the focus instead, which OnKeyDown does.
        if (state->multiLine && !InDialog(hwnd)) TypeText(hwnd, state, "\t");
        return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F) return;
    if (IsDBCSLeadByte(c)) {
        // Nothing is inserted until the next WM_CHAR brings the trail byte, so the buffer does not
        // hold half a character meanwhile.
        state->pendingLead = c;
        return;
    }
    if (!AcceptsCharacter(hwnd, c)) {
        MessageBeep(0);
        return;
    }
    LONG style = Style(hwnd);
    // Changes only the ASCII letters; double-byte characters have left this function by now.
    if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = BYTE(c - 'a' + 'A');
    if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = BYTE(c - 'A' + 'a');
    TypeText(hwnd, state, std::string(1, char(c)));
}

// Answers whether the key was used up; false lets the caller pass it to DefWindowProcA. Caret keys
// leave the switch to reach the common Refresh. Editing keys return inside it, because Changed has
// already refreshed and the state may no longer exist.
bool OnKeyDown(HWND hwnd, EditState* state, WPARAM key)
{
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    EditBuffer& buffer = state->buffer;
    switch (key) {
    case VK_LEFT: buffer.MoveLeft(shift); break;
    case VK_RIGHT: buffer.MoveRight(shift); break;
    case VK_HOME:
        if (control)
            buffer.MoveTo(0, shift);
        else
            buffer.MoveHome(shift);
        break;
    case VK_END:
        if (control)
            buffer.MoveTo(buffer.Size(), shift);
        else
            buffer.MoveEnd(shift);
        break;
    case VK_UP:
        if (!state->multiLine) return false;
        buffer.MoveUp(shift);
        break;
    case VK_DOWN:
        if (!state->multiLine) return false;
        buffer.MoveDown(shift);
        break;
    case VK_DELETE:
        // The older clipboard keys: Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
        if (shift) {
            Copy(hwnd, state);
            Clear(hwnd, state);
            return true;
        }
        if (ReadOnly(hwnd)) return true;
        if (buffer.DeleteForward()) {
            state->modified = true;
            Changed(hwnd, state);
        }
        return true;
    case VK_INSERT:
        if (control) Copy(hwnd, state);
        if (shift) Paste(hwnd, state);
        return true;
    case VK_RETURN:
        // Since WM_GETDLGCODE claims all keys for a multi-line edit, the dialog does not act on
        // Enter, Tab and Escape by itself; these three cases do it in its place. Ctrl+Enter is
        // left out here so that it can reach OnChar as LF.
        if (!state->multiLine || !InDialog(hwnd) || (Style(hwnd) & ES_WANTRETURN) || control) return false;
        PressDefault(GetParent(hwnd));
        return true;
    case VK_TAB:
        if (!state->multiLine || !InDialog(hwnd)) return false;
        // A zero lParam makes wParam a direction: 1 goes to the previous control, 0 to the next.
        SendMessageA(GetParent(hwnd), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
        return true;
    case VK_ESCAPE:
        if (!state->multiLine || !InDialog(hwnd)) return false;
        // Posted, not sent, so that this key is finished with before the dialog handles the close.
        PostMessageA(GetParent(hwnd), WM_CLOSE, 0, 0);
        return true;
    default: return false;
    }
    Refresh(hwnd, state);
    return true;
}

void Paint(HWND hwnd, HDC hdc, EditState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // A disabled or read-only edit asks for the colours of a static control, which gives it the
    // parent's look for plain text.
    HBRUSH background =
        ControlSupport::ParentBrush(hwnd, hdc, enabled && !ReadOnly(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    // The colours are read back only after ParentBrush, because the parent may have set its own in
    // the DC.
    COLORREF textColour = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF backColour = GetBkColor(hdc);
    FillRect(hdc, &client, background);
    HGDIOBJ oldFont = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
    int lineHeight = LineHeight(hdc);
    RECT area = TextArea(hwnd);
    // Clipping follows the fill, so the margins get the background while text scrolled sideways
    // stays out of them.
    IntersectClipRect(hdc, area.left, client.top, area.right, client.bottom);
    const EditBuffer& buffer = state->buffer;
    std::string shown = buffer.Text();
    // One star for each byte keeps the length the same, so the line and selection offsets still
    // fit.
    if (Style(hwnd) & ES_PASSWORD) std::fill(shown.begin(), shown.end(), '*');
    std::vector<size_t> starts = buffer.LineStarts();
    bool showSelection = buffer.HasSelection() && (state->focused || (Style(hwnd) & ES_NOHIDESEL));
    size_t selStart = buffer.SelStart(), selEnd = buffer.SelEnd();
    int top = TextTop(hwnd, state, lineHeight);
    SetBkMode(hdc, OPAQUE);
    for (size_t line = size_t(std::max(0, state->firstLine)); line < starts.size(); ++line) {
        int y = top + (int(line) - state->firstLine) * lineHeight;
        if (y >= client.bottom) break;
        size_t start = starts[line], length = buffer.LineLength(line);
        int x = area.left - state->scrollX;
        // Up to three runs: before, inside and after the selection.
        size_t cuts[4] = {start, start + length, start + length, start + length};
        // The selection is cut down to the part on this line. For a line at 10 with length 5 and a
        // selection from 12 to 20, the cuts are 10, 12, 15 and 15: two plain bytes, three
        // selected, and an empty last run. Without a shown selection the first run is the whole
        // line.
        if (showSelection) {
            cuts[1] = std::clamp(selStart, start, start + length);
            cuts[2] = std::clamp(selEnd, start, start + length);
        }
        for (int run = 0; run < 3; ++run) {
            size_t from = cuts[run], to = cuts[run + 1];
            if (to <= from) continue;
            bool selected = run == 1;
            SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
            SetBkColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHT) : backColour);
            TextOutA(hdc, x, y, shown.data() + from, int(to - from));
            x += Width(hdc, shown, from, to - from);
        }
    }
    SelectObject(hdc, oldFont);
}

// Also serves a change of font: CreateCaret replaces the present caret with one of the new height.
// A new caret starts hidden, hence the ShowCaret at the end.
void StartCaret(HWND hwnd, EditState* state)
{
    MeasureDc dc(hwnd, state);
    CreateCaret(hwnd, nullptr, 1, LineHeight(dc.Get()));
    POINT point = CaretPoint(hwnd, state, dc.Get(), state->buffer.Caret());
    SetCaretPos(point.x, point.y);
    ShowCaret(hwnd);
}

LRESULT GetText(EditState* state, WPARAM size, LPARAM lParam)
{
    if (size == 0 || !lParam) return 0;
    auto* out = reinterpret_cast<char*>(lParam);
    const std::string& text = state->buffer.Text();
    // The size given includes the terminating zero, so one byte less is available for text.
    size_t length = std::min(text.size(), size_t(size - 1));
    // Never a lead byte without its trail.
    size_t cut = 0;
    while (cut < length) cut += IsDBCSLeadByte(BYTE(text[cut])) && cut + 1 < text.size() ? 2 : 1;
    // The walk can pass `length` only by a double-byte step, so going back 2 gives the start of
    // that character. For a one-byte and a double-byte character with size 3, length is 2, the
    // walk ends at 3, and 1 byte is copied.
    if (cut > length) length = cut - 2;
    std::memcpy(out, text.data(), length);
    out[length] = 0;
    return LRESULT(length);
}

}  // namespace

// Creation and destruction are handled in a first switch, because the state does not exist before
// the one and is gone after the other. Messages that find no state go to DefWindowProcA, so the
// second switch can rely on it.
LRESULT EditControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        bool multiLine = create && (DWORD(create->style) & ES_MULTILINE);
        auto* made = new EditState(multiLine);
        // The title may be a resource ordinal and not a pointer, which must not be read as text.
        // Filling the buffer directly sends no notifications during creation.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) made->buffer.SetText(create->lpszName);
        ControlSupport::SetState(hwnd, made);
        TakeTextAsStyled(hwnd, create ? DWORD(create->style) : 0);
        return TRUE;
    }
    case WM_NCDESTROY:
        delete state;
        // Clearing the pointer makes later lookups find null, which the checks after notifications
        // depend on.
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    EditBuffer& buffer = state->buffer;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        bool keyDown = msg && msg->message == WM_KEYDOWN;
        if (state->multiLine) {
            // Every key comes here; the edit itself passes Enter, Tab and Escape on to its dialog.
            code |= DLGC_WANTALLKEYS;
        } else if (keyDown && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && InCombo(hwnd) &&
                   SendMessageA(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0)) {
            // With the list dropped down, Enter and Escape are claimed from the dialog, which
            // would otherwise press its buttons. WM_KEYDOWN then hands them to the combo box.
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_SETTEXT: {
        buffer.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Offsets from the old text would mean nothing in the new one. They are reset before
        // Changed, which scrolls from these values.
        state->scrollX = 0;
        state->firstLine = 0;
        state->modified = false;
        Changed(hwnd, state);
        return TRUE;
    }
    case WM_GETTEXT: return GetText(state, wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(buffer.Size());
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // The caret's height follows the font, so it is made anew.
        if (state->focused) StartCaret(hwnd, state);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case EM_GETSEL: {
        DWORD start = DWORD(buffer.SelStart()), end = DWORD(buffer.SelEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        // The packed result has 16 bits for each end and is capped: a start of 70000 is returned
        // as 65535, while the DWORDs behind the pointers receive the full value.
        return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL:
        // The casts keep the sign, so -1 reaches Select as a negative number; 0 and -1 together
        // select the whole text.
        buffer.Select(long(INT_PTR(wParam)), long(lParam));
        Refresh(hwnd, state);
        return 0;
    case EM_REPLACESEL: {
        bool changed = false;
        // Text put in by the program does not count against the limit, unlike typed text.
        buffer.ReplaceSelection(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false, &changed);
        if (changed) Changed(hwnd, state);
        return 0;
    }
    case EM_LIMITTEXT: buffer.SetLimit(size_t(wParam)); return 0;
    case EM_GETLIMITTEXT: return LRESULT(buffer.Limit());
    case EM_GETMODIFY: return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    // No earlier text is kept, so there is nothing to undo.
    case EM_CANUNDO:
    case EM_UNDO:
    case WM_UNDO: return FALSE;
    case EM_SETREADONLY: {
        LONG style = Style(hwnd);
        SetWindowLongA(hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        TakeTextAsStyled(hwnd, DWORD(Style(hwnd)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETLINECOUNT: return LRESULT(buffer.LineStarts().size());
    case EM_LINEINDEX: {
        std::vector<size_t> starts = buffer.LineStarts();
        long line = long(INT_PTR(wParam));
        // A negative line means the one with the caret. An index past the last line is answered
        // with -1.
        if (line < 0) line = long(buffer.LineOf(buffer.Caret()));
        return size_t(line) < starts.size() ? LRESULT(starts[size_t(line)]) : -1;
    }
    case EM_LINEFROMCHAR: {
        long at = long(INT_PTR(wParam));
        return LRESULT(buffer.LineOf(at < 0 ? buffer.Caret() : size_t(at)));
    }
    // wParam is a character position, not a line number; a negative one stands for the caret.
    case EM_LINELENGTH: {
        long at = long(INT_PTR(wParam));
        return LRESULT(buffer.LineLength(buffer.LineOf(at < 0 ? buffer.Caret() : size_t(at))));
    }
    case EM_GETLINE: {
        std::vector<size_t> starts = buffer.LineStarts();
        if (wParam >= starts.size() || !lParam) return 0;
        auto* out = reinterpret_cast<char*>(lParam);
        WORD room;
        // The caller puts the buffer's size into its first word. It has to be read before the text
        // overwrites it, and no terminating zero is added.
        std::memcpy(&room, out, sizeof room);
        size_t length = std::min<size_t>(buffer.LineLength(wParam), room);
        std::memcpy(out, buffer.Text().data() + starts[wParam], length);
        return LRESULT(length);
    }
    case EM_SCROLLCARET: Refresh(hwnd, state); return TRUE;
    case WM_CUT:
        Copy(hwnd, state);
        Clear(hwnd, state);
        return 0;
    case WM_COPY: Copy(hwnd, state); return 0;
    case WM_PASTE: Paste(hwnd, state); return 0;
    case WM_CLEAR: Clear(hwnd, state); return 0;
    case WM_CHAR:
        OnChar(hwnd, state, wParam);
        return 0;
    case WM_KEYDOWN:
        // Inside a combo box the keys that move through or open the list go to the parent first.
        // Enter and Escape follow only while the list is down; otherwise the edit treats them as
        // its own.
        if (InCombo(hwnd)) {
            bool forward = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_PRIOR ||
                           wParam == VK_NEXT;
            if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && SendMessageA(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
                forward = true;
            if (forward) return SendMessageA(GetParent(hwnd), message, wParam, lParam);
        }
        if (OnKeyDown(hwnd, state, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Alt+Up and Alt+Down arrive as system keys, apart from the plain arrows above.
        if (InCombo(hwnd) && (wParam == VK_DOWN || wParam == VK_UP))
            return SendMessageA(GetParent(hwnd), message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Moving the focus notifies parents, whose handlers may have destroyed this window.
        if (!(state = State(hwnd))) return 0;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        buffer.MoveTo(PositionAt(hwnd, state, point), (wParam & MK_SHIFT) != 0);
        state->tracking = true;
        // Capture keeps the mouse messages coming when the pointer leaves the window, so the drag
        // can go on; each move then extends from the anchor set here.
        SetCapture(hwnd);
        Refresh(hwnd, state);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->tracking) {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            buffer.MoveTo(PositionAt(hwnd, state, point), true);
            Refresh(hwnd, state);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            state->tracking = false;
            ReleaseCapture();
        }
        return 0;
    // Ends the drag also when another window takes the capture and no button-up arrives.
    case WM_CAPTURECHANGED: state->tracking = false; return 0;
    case WM_SETFOCUS:
        state->focused = true;
        StartCaret(hwnd, state);
        // The selection may show only with the focus, so gaining or losing it calls for a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        ControlSupport::Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        // A lead byte still waiting is dropped, so that it cannot join a character typed after the
        // focus returns.
        state->pendingLead = 0;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, TRUE);
        ControlSupport::Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SIZE: ShowCaretPosition(hwnd, state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
