// Character and paragraph commands once the program-wide derivation table holds all the
// derivations text can refer to: a change that needs one more is refused whole, said once in a
// message box and kept out of the undo history; one that finds its derivations made still works.
// Each case fills the table in a child process, since the table's entries are never freed.
#include "tests/editing/AttributeCommandsTestSupport.h"

#include <unistd.h>

#include <functional>

#include "foundation/DerivTable.h"
#include "foundation/InternalError.h"
#include "foundation/StyleTable.h"

namespace {

class FullDerivationTableTest : public AttributeCommandsTest
{
protected:
    // Runs the case in a child with the table full; the child's faults are its error output.
    void InChild(const std::function<std::string()>& body)
    {
        EXPECT_EXIT(
            {
                SetInternalErrorHook([](const char* text) { InternalErrors().push_back(text); });
                while (TheDerivTable.NextFree() <= MaxDerivIndex)
                    TheDerivTable.NewIndex();
                std::string faults = body();
                for (const std::string& error : InternalErrors())
                    faults += "internal error: " + error + "\n";
                fputs(faults.c_str(), stderr);
                fflush(stderr);
                _exit(faults.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$");
    }

    // The text's derivations, paragraph ends included, as numbers.
    std::string Derivations() const
    {
        std::string shown;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            for (int n = 0; n < p->Length(); ++n)
                shown += std::to_string(p->RawAttr(p->RawIndexOf(n)) & AttrDerivMask) + " ";
            shown += "/" + std::to_string(p->Attribute() & AttrDerivMask) + "|";
        }
        return shown;
    }

    // Text and paragraphs whose attributes no other test gives: whatever a command changes of
    // them needs a derivation of its own.
    void OpenUnique(const char* text)
    {
        Open(text);
        for (int p = 0; ParagraphAt(document_, p); ++p)
        {
            SetCharValue(p, 0, ParagraphAt(document_, p)->Length(), CharAttr::Spacing, 377);
            SetParaValue(p, ParaAttr::StartIndent, 377);
        }
    }

    // Faults of a command that had to be refused: text, history and one message.
    std::string Refused(const std::function<void()>& command)
    {
        const std::string before = Derivations();
        const int groups = UndoableGroups();
        ClearMessages();
        command();
        std::string faults;
        if (Derivations() != before)
            faults += "the text changed: " + before + " became " + Derivations() + "\n";
        if (UndoableGroups() != groups)
            faults += "an undo group was added\n";
        if (ShownMessages().size() != 1 || ShownMessages()[0].text != DerivationsFullMessage)
            faults += "not one message naming the full table but " + std::to_string(ShownMessages().size()) + "\n";
        return faults;
    }
};

TEST_F(FullDerivationTableTest, CommandsThatNeedANewDerivationAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        int id;
    } cases[] = {
        {"bold", 0x1301}, {"italic", 0x1302}, {"size", 0x1848}, {"centred", 0x1409}, {"right", 0x140a},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenUnique("abc\ndef");
        SelectRanges({{0, 1, 1, 2}});
        InChild([&] {
            std::string faults = Refused([&] { Route(c.id); });
            // Refused again, it says so again: each attempt is a command of its own.
            faults += Refused([&] { Route(c.id); });
            return faults;
        });
    }
}

TEST_F(FullDerivationTableTest, APartlyPossibleChangeLeavesEveryCharacterAsItWas)
{
    OpenUnique("abcd");
    // The first half made italic has its derivation already; the bold half would need a new one.
    SetDerivValue(DerivAt(0, 0), CharAttr::Italic, 1);
    SetCharValue(0, 2, 4, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 4}});
    InChild([&] { return Refused([&] { Route(0x1302); }); });
}

TEST_F(FullDerivationTableTest, WithNoUndoAPartlyPossibleChangeLeavesEveryCharacterAsItWas)
{
    OpenUnique("abcd");
    SetDerivValue(DerivAt(0, 0), CharAttr::Italic, 1);
    SetCharValue(0, 2, 4, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 4}});
    InChild([&] {
        NoUndo = 1;
        return Refused([&] { Route(0x1302); });
    });
}

TEST_F(FullDerivationTableTest, StylesAppliedToTextThatWouldNeedNewDerivationsAreRefused)
{
    OpenUnique("abc\ndef");
    const int paragraphStyle = DefineParaStyle("満杯段落", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignRight));
    const int characterStyle = DefineCharStyle("満杯文字", SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1));
    SelectRanges({{0, 1, 1, 2}});
    InChild([&] {
        return Refused([&] { Editor()->GetParagraphCommands()->SetStyle(false, paragraphStyle); }) +
               Refused([&] { Editor()->GetCharacterCommands()->SetStyle(false, characterStyle); });
    });
}

TEST_F(FullDerivationTableTest, AChangeWhoseDerivationsExistStillWorks)
{
    Open("abcd");
    const WORD italic = SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1);
    SelectRanges({{0, 0, 0, 2}});
    InChild([&] {
        const int groups = UndoableGroups();
        ClearMessages();
        Route(0x1302);
        std::string faults;
        if (DerivAt(0, 0) != italic || DerivAt(0, 1) != italic)
            faults += "the characters are not italic\n";
        if (UndoableGroups() != groups + 1)
            faults += "no undo group\n";
        if (!ShownMessages().empty())
            faults += "a message: " + ShownMessages()[0].text + "\n";
        Route(CommandUndo);
        if (DerivAt(0, 0) == italic)
            faults += "undo left the italic\n";
        return faults;
    });
}

} // namespace
