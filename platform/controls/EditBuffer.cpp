/*
 * Holds text and selection as byte offsets and moves through the text by whole characters. Next
 * defines what one step is; Snap, Previous and LineStarts walk forward with it from offset 0,
 * because a byte alone does not tell whether it is the second half of a character. Their cost
 * therefore grows with the text. Caret motion ends in Place, which snaps, or collapses the
 * selection to one of its ends. Deletions first select the character and then go through
 * ReplaceSelection, like insertions.
 */
#include "platform/controls/EditBuffer.h"

#include "platform/win32/Strings.h"

namespace pn::controls {

// Both ends of the text count as boundaries; a position past the end does not.
bool EditBuffer::IsBoundary(size_t position) const
{
    if (position == 0 || position >= text_.size()) return position <= text_.size();
    return Snap(position) == position;
}

// With a one-byte character followed by a double-byte one, Snap(2) reaches 1, sees that the next
// step would land on 3, and answers 1.
size_t EditBuffer::Snap(size_t position) const
{
    if (position >= text_.size()) return text_.size();
    size_t at = 0;
    while (at < position) {
        size_t next = Next(at);
        if (next > position) break;
        at = next;
    }
    return at;
}

size_t EditBuffer::Next(size_t position) const
{
    if (position >= text_.size()) return text_.size();
    BYTE c = BYTE(text_[position]);
    size_t step = 1;
    // A lead byte that is the last byte of the text has no partner and counts as a single step, so
    // the result never passes the end.
    if (IsDBCSLeadByte(c) && position + 1 < text_.size())
        step = 2;
    else if (multiLine_ && c == '\r' && position + 1 < text_.size() && text_[position + 1] == '\n')
        step = 2;
    return position + step;
}

// `before` trails one step behind the walk. From inside a double-byte character the answer is the
// start of that character.
size_t EditBuffer::Previous(size_t position) const
{
    if (position == 0) return 0;
    size_t at = 0, before = 0;
    while (at < position && at < text_.size()) {
        before = at;
        at = Next(at);
    }
    return before;
}

void EditBuffer::SetText(const std::string& text)
{
    text_ = text;
    anchor_ = caret_ = 0;
}

void EditBuffer::Place(size_t position, bool extend)
{
    caret_ = Snap(position);
    if (!extend) anchor_ = caret_;
}

void EditBuffer::Select(long start, long end)
{
    // The sign is tested before the conversion to size_t, where a negative value would become a
    // huge offset. A start beyond the end is kept as given: the anchor then lies after the caret,
    // and SelStart and SelEnd put the two in order.
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    size_t size = text_.size();
    size_t from = size_t(start) > size ? size : size_t(start);
    size_t to = end < 0 || size_t(end) > size ? size : size_t(end);
    anchor_ = Snap(from);
    caret_ = Snap(to);
}

bool EditBuffer::ReplaceSelection(const std::string& insert, bool limited, bool* changed)
{
    size_t start = SelStart(), end = SelEnd();
    std::string piece = insert;
    bool cut = false;
    if (limited) {
        // The selection goes away, so its bytes count as room: with limit 10, 10 bytes of text and
        // 3 selected, 7 are kept and 3 fit. SetText may already have gone past the limit, hence
        // the test before the unsigned subtraction.
        size_t kept = text_.size() - (end - start);
        size_t room = kept >= limit_ ? 0 : limit_ - kept;
        if (piece.size() > room) {
            cut = true;
            // Never half a double-byte character.
            size_t length = 0;
            while (length < piece.size()) {
                size_t step = IsDBCSLeadByte(BYTE(piece[length])) && length + 1 < piece.size() ? 2 : 1;
                if (length + step > room) break;
                length += step;
            }
            piece.resize(length);
        }
    }
    bool differs = start != end || !piece.empty();
    text_.replace(start, end - start, piece);
    anchor_ = caret_ = start + piece.size();
    if (changed) *changed = differs;
    return cut;
}

bool EditBuffer::DeleteBackward()
{
    if (HasSelection()) return ReplaceSelection("", false), true;
    if (caret_ == 0) return false;
    // Selecting the character before the caret lets the replacement remove both of its bytes, or a
    // whole CR LF.
    anchor_ = Previous(caret_);
    ReplaceSelection("", false);
    return true;
}

bool EditBuffer::DeleteForward()
{
    if (HasSelection()) return ReplaceSelection("", false), true;
    if (caret_ >= text_.size()) return false;
    anchor_ = Next(caret_);
    ReplaceSelection("", false);
    return true;
}

void EditBuffer::MoveLeft(bool extend)
{
    // Without Shift an existing selection only collapses to its near end; the caret does not step
    // further.
    if (!extend && HasSelection()) {
        anchor_ = caret_ = SelStart();
        return;
    }
    Place(Previous(caret_), extend);
}

void EditBuffer::MoveRight(bool extend)
{
    if (!extend && HasSelection()) {
        anchor_ = caret_ = SelEnd();
        return;
    }
    Place(Next(caret_), extend);
}

void EditBuffer::MoveHome(bool extend) { Place(LineStarts()[LineOf(caret_)], extend); }

void EditBuffer::MoveEnd(bool extend)
{
    size_t line = LineOf(caret_);
    Place(LineStarts()[line] + LineLength(line), extend);
}

// The column is a byte count taken from the present caret, cut to the length of the target line.
// It can fall inside a double-byte character there, which Place corrects by snapping back.
void EditBuffer::MoveUp(bool extend)
{
    std::vector<size_t> starts = LineStarts();
    size_t line = LineOf(caret_);
    if (line == 0) return Place(0, extend);
    size_t column = caret_ - starts[line];
    size_t length = LineLength(line - 1);
    Place(starts[line - 1] + (column < length ? column : length), extend);
}

void EditBuffer::MoveDown(bool extend)
{
    std::vector<size_t> starts = LineStarts();
    size_t line = LineOf(caret_);
    if (line + 1 >= starts.size()) return Place(text_.size(), extend);
    size_t column = caret_ - starts[line];
    size_t length = LineLength(line + 1);
    Place(starts[line + 1] + (column < length ? column : length), extend);
}

void EditBuffer::MoveTo(size_t position, bool extend) { Place(position, extend); }

// The result has at least one entry, so indexing it with LineOf is valid even for empty text. A
// break at the end opens an empty last line: "ab\r\n" gives 0 and 4. A CR without LF does not
// break the line.
std::vector<size_t> EditBuffer::LineStarts() const
{
    std::vector<size_t> starts{0};
    if (!multiLine_) return starts;
    for (size_t at = 0; at < text_.size(); at = Next(at)) {
        if (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n')
            starts.push_back(at + 2);
        else if (text_[at] == '\n')
            starts.push_back(at + 1);
    }
    return starts;
}

size_t EditBuffer::LineOf(size_t position) const
{
    std::vector<size_t> starts = LineStarts();
    size_t line = 0;
    while (line + 1 < starts.size() && starts[line + 1] <= position) ++line;
    return line;
}

size_t EditBuffer::LineLength(size_t line) const
{
    std::vector<size_t> starts = LineStarts();
    if (line >= starts.size()) return 0;
    size_t end = line + 1 < starts.size() ? starts[line + 1] : text_.size();
    // The break itself is not part of the line.
    if (end > starts[line] && line + 1 < starts.size()) {
        // For "ab\r\ncd" the second line starts at 4; the end steps back over LF to 3 and over CR
        // to 2, giving length 2.
        --end;
        if (end > starts[line] && text_[end] == '\n' && text_[end - 1] == '\r') --end;
    }
    return end - starts[line];
}

}  // namespace pn::controls
