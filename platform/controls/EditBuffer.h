#pragma once
// The text of an edit control with its selection, in CP932 bytes. Every position the buffer hands
// out lies on a character boundary: a double-byte character and, in multi-line text, a CR LF pair
// are stepped over whole.

#include <cstddef>
#include <string>
#include <vector>

namespace pn::controls {

class EditBuffer {
public:
    static constexpr size_t kNoLimit = 0x7FFFFFFE;

    explicit EditBuffer(bool multiLine = false) : multiLine_(multiLine) {}

    const std::string& Text() const { return text_; }
    size_t Size() const { return text_.size(); }
    // Replaces everything; the caret goes to the start. The limit does not apply.
    void SetText(const std::string& text);

    size_t Anchor() const { return anchor_; }
    size_t Caret() const { return caret_; }
    size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string Selected() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }
    // EM_SETSEL: a negative start removes the selection, a negative end means the end of the
    // text; the caret goes to `end`. Positions are clamped and moved back onto boundaries.
    void Select(long start, long end);

    size_t Limit() const { return limit_; }
    void SetLimit(size_t bytes) { limit_ = bytes == 0 ? kNoLimit : bytes; }

    // Replaces the selection. `limited` cuts the inserted text (never inside a double-byte
    // character) so the text stays within the limit; answers whether it had to cut. The caret
    // ends after the inserted text.
    bool ReplaceSelection(const std::string& insert, bool limited, bool* changed = nullptr);
    // Backspace and Delete: the selection, else the character before or after the caret.
    bool DeleteBackward();
    bool DeleteForward();

    // Caret motion; `extend` keeps the anchor (Shift held).
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void MoveUp(bool extend);
    void MoveDown(bool extend);
    void MoveTo(size_t position, bool extend);

    bool IsBoundary(size_t position) const;
    size_t Previous(size_t position) const;
    size_t Next(size_t position) const;
    // The boundary at or before a position.
    size_t Snap(size_t position) const;

    // Lines of multi-line text (a single-line text is one line): their start offsets.
    std::vector<size_t> LineStarts() const;
    size_t LineOf(size_t position) const;
    size_t LineLength(size_t line) const;

private:
    void Place(size_t position, bool extend);

    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = kNoLimit;
    bool multiLine_;
};

}  // namespace pn::controls
