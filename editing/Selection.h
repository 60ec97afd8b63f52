#pragma once
// One range of one flow: an anchor where the range was begun and a caret that moves, both live
// positions owned by the selection, and the derivation that text typed here will get. The
// highlight lives in the characters' attribute words, not here.
#include "foundation/CharCode.h"
#include "foundation/ObjList.h"

struct AttrPair;
class BufferedStream;
class ContentStream;
class DocumentBody;
class SelectionList;
class StoredRange;
class TextFlow;
class TextPos;

class Selection : public ObjListItem
{
public:
    // Highlight masks of the attribute words.
    static constexpr WORD CurrentBit = 0x8000;
    static constexpr WORD OtherBit = 0x4000;
    static constexpr WORD BothBits = 0xC000;

    // Classes of a position against the selection.
    static constexpr int ClassOtherFlow = 0;
    static constexpr int ClassBeyondCaret = 1;
    static constexpr int ClassBeyondAnchor = 2;
    static constexpr int ClassInside = 3;

    Selection();
    // The same anchor, caret and typing derivation.
    Selection(const Selection& other);
    Selection& operator=(const Selection&) = delete;
    ~Selection() override;

    void InitSpan(const TextPos* anchor, const TextPos* caret);
    void InitAt(const TextPos* position);
    void InitWholeFlow(TextFlow* flow);
    // False, leaving the selection without positions, when the range's flow is not found or
    // neither end lies in it; when one end does not resolve it takes the other.
    bool InitFromStoredRange(const StoredRange* range, DocumentBody* body, const TextPos* near = nullptr);

    TextPos* Anchor() const { return anchor_; }
    TextPos* Caret() const { return caret_; }
    bool HasPositions() const { return anchor_ && caret_; }
    // The earlier and the later end; when the ends are equal, the anchor and the caret.
    TextPos* GetStart() const;
    TextPos* GetEnd() const;
    void GetOrdered(TextPos** start, TextPos** end) const;
    bool IsEmpty() const;
    // 1 anchor first, -1 caret first, 0 equal.
    int Direction() const;
    // Same start and same end, whichever way each was made.
    bool Equals(const ObjListItem& other) const override;
    int ParagraphCount() const;
    TextFlow* GetFlow() const;
    DocumentBody* GetBody() const;
    int Classify(const TextPos* position) const;
    WORD GetTypingDerivation() const { return typingDerivation_; }

    // Each setter copies before it frees, so a position of this selection may be passed.
    void SetAnchor(const TextPos* position);
    void SetCaret(const TextPos* position);
    void SetSpan(const TextPos* anchor, const TextPos* caret);
    void SetAt(const TextPos* position);
    void SetTypingDerivation(WORD derivation) { typingDerivation_ = derivation; }
    void CollapseToStart();
    void CollapseToEnd();

    // A cursor command 0x1700 to 0x171B.
    void MoveCommand(int id);
    // Moves the caret to a position of the same flow, repainting only what changed.
    void ExtendTo(const TextPos* position, bool byWords);

    // Widenings of the delete commands.
    void ExtendBackwardChar();
    void ExtendForwardChar();
    void ExtendForwardWord();
    void ExtendBackwardWord();
    void ExtendToLines();
    void ExtendToParagraphs();

    void SetHighlight(WORD clearMask, WORD setBits, bool repaint);
    void Unhighlight() { SetHighlight(BothBits, 0, true); }
    void ClearCurrentHighlight() { SetHighlight(CurrentBit, 0, true); }
    void HighlightCurrent() { SetHighlight(0, CurrentBit, true); }
    void HighlightOther() { SetHighlight(BothBits, OtherBit, true); }
    void ClearOtherHighlight() { SetHighlight(OtherBit, 0, false); }

    void MarkDirty();
    void MarkParagraphsDirty();
    // A new selection from the start's paragraph start to the end's paragraph end.
    Selection* CloneWholeParagraphs() const;

    // The codes go in at the end; an empty selection then spans exactly the new text.
    void InsertCodes(const CharCode* codes, int count);
    void ImportText(BufferedStream* stream, int conversionMode, bool stopAtZeroByte);
    // Puts a run back at the start, as undo and redo put back what a change took.
    void InsertRun(ContentStream* stream);
    void SplitParagraph();
    bool DeleteText();
    void RemoveText();
    // Ends the range where DeleteText stops taking text: at the end of the paragraph before the
    // last when the first paragraph cannot take the rest of the last, which then stays whole.
    void LimitToWhatDeleteTakes();
    bool MergeWith(const Selection* other);

    // The 'pl' record of the range, and its text as Shift-JIS with CR LF between paragraphs.
    void Write(ContentStream* stream) const;
    void WriteText(BufferedStream* stream) const;

    typedef WORD (*AttributeMapper)(WORD old, int a, int b);
    void MapCharacterAttributes(AttributeMapper callback, int a, int b);
    // Consecutive paragraphs of one old attribute share one call.
    void MapParagraphAttributes(AttributeMapper callback, int a, int b);
    void SetParagraphValues(AttrPair* values);
    void ApplyParagraphCharacterAttribute();
    // The derivation every selected character shares, 0 when mixed; false when nothing is
    // selected.
    bool CommonCharacterAttribute(WORD* out) const;

    int UpdateVariableTexts();
    SelectionList* CollectVariableTexts();
    void UpdateTypingAttributes();
    // At most 32 bytes of the range's text (the next word when empty), ending before the first
    // control character; null on a stream error. The caller frees it with delete[].
    char* NameText() const;

private:
    void Clear();
    void ReplacePosition(TextPos** slot, const TextPos* position);
    // What ExtendTo repaints as the caret goes to the position: highlights what joins the range
    // and clears what leaves it.
    void HighlightDelta(const TextPos* position);
    template <typename Mapper> void WalkParagraphAttributes(Mapper mapper);

    TextPos* anchor_;
    TextPos* caret_;
    WORD typingDerivation_;
};

// The first selection of a list, or the one after a given one.
Selection* GetFirstOrNextSelection(const SelectionList* list, const Selection* after);
