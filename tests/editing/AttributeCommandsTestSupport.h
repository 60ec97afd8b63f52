#pragma once
// Attribute commands through the router on a window's editor: the values characters and
// paragraphs end with, the program's dialogs answered on the headless screen, and the copied
// attributes forgotten between tests.

#include "tests/editing/EditorTestSupport.h"

#include "editing/CharacterCommands.h"
#include "editing/ParagraphCommands.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "tests/shell/DialogTestSupport.h"

constexpr int CommandAgain = 0x1100;
constexpr int CommandAgainReverse = 0x1101;
constexpr int CommandUndo = 0x2101;

class AttributeCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        UseRealDialogs();
        CopiedCharacterAttribute = 0;
        CopiedParagraphAttribute = 0;
    }
    void TearDown() override
    {
        pn::testing::SetKeyState(VK_CONTROL, false);
        pn::testing::SetKeyState(VK_SHIFT, false);
        CopiedCharacterAttribute = 0;
        CopiedParagraphAttribute = 0;
        EditorTest::TearDown();
    }

    // The spans become the selection, with the typing derivations motion would give them.
    void SelectRanges(std::initializer_list<Range> spans)
    {
        Select(spans);
        Selections(window_)->UpdateTypingAttributes();
    }

    WORD DerivAt(int paragraph, int offset) const
    {
        Paragraph* p = ParagraphAt(document_, paragraph);
        return WORD(p->RawAttr(p->RawOfOffset(offset)) & AttrDerivMask);
    }
    LONG CharValue(int paragraph, int offset, int n) const { return GetDerivValue(DerivAt(paragraph, offset), n); }
    // One digit per character of the paragraph: value n of each.
    std::string CharValues(int paragraph, int n) const
    {
        std::string shown;
        for (int offset = 0; offset < ParagraphAt(document_, paragraph)->Length(); ++offset)
            shown += std::to_string(CharValue(paragraph, offset, n));
        return shown;
    }
    LONG ParaValue(int paragraph, int n) const
    {
        return GetDerivValue(WORD(ParagraphAt(document_, paragraph)->Attribute() & AttrDerivMask), n);
    }
    // Gives characters of a paragraph value n.
    void SetCharValue(int paragraph, int from, int to, int n, LONG value)
    {
        Paragraph* p = ParagraphAt(document_, paragraph);
        for (int offset = from; offset < to; ++offset)
        {
            const int raw = p->RawOfOffset(offset);
            const WORD old = WORD(p->RawAttr(raw) & AttrDerivMask);
            p->SetRawAttr(raw, AttrWord((p->RawAttr(raw) & AttrHighlightMask) | SetDerivValue(old, n, value)));
        }
    }
    void SetParaValue(int paragraph, int n, LONG value)
    {
        Paragraph* p = ParagraphAt(document_, paragraph);
        p->SetAttributeRaw(SetDerivValue(WORD(p->Attribute() & AttrDerivMask), n, value));
    }
    UndoHistory* History() const { return document_->GetBody()->GetUndoHistory(); }
    // The number of groups that undo can take back.
    int UndoableGroups() const { return History()->GetPosition() - History()->GetStart(); }
    int LastGroupKind() const
    {
        UndoGroup* group = History()->GroupAt(History()->GetPosition() - 1);
        return group ? group->Kind() : -1;
    }
};
