// Editing as a person does it in the whole program: a long mixed run of typing through the input
// method and the keys, copy and paste, a character size, a centred paragraph, a table, a removal
// across paragraphs; then undo back to the empty page and redo to the end, the document exactly
// as it was at each point.
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "foundation/AttributeAccess.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "platform/testing/InputMethod.h"
#include "platform/user/InputContext.h"
#include "shell/HVSetDialog.h"
#include "shell/MdiClientWindow.h"
#include "shell/VTTime.h"
#include "tests/support/DialogSteps.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

// Every flow's paragraphs with their attribute words and every character with its own; objects
// by their kind; the page count first. The flows sorted: undo may put the body's list of flows
// in another order.
std::string Describe(Document* document)
{
    DocumentBody* body = document->GetBody();
    std::vector<std::string> flows;
    // This walk takes in the table cells too, as their text lies in flows of their own. A cell's
    // text lost by an undo therefore shows in the description.
    for (TextFlow* flow = body->FirstFlow(); flow; flow = flow->NextFlow())
    {
        std::ostringstream out;
        out << "flow" << (flow == body->FirstMainFlow() ? " main" : "") << "\n";
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            // Attribute words and character codes are written in hexadecimal, so a typed x appears
            // as 78 followed by a slash. A check further down searches for exactly that.
            out << " para " << std::hex << paragraph->Attribute() << ":";
            for (int n = 0; n < paragraph->Length(); ++n)
            {
                const CharCode code = paragraph->CodeAt(n);
                // Codes from 0x1000 up to 0x1FFF stand for objects and carry the object's id. The
                // kind is written in place of the id, so a table that comes back under another id
                // still compares equal.
                if (code >= 0x1000 && code < 0x2000)
                    out << " object" << body->FindObject(DocumentBody::ObjectIdOfCode(code))->Kind();
                else
                    out << " " << code;
                out << "/" << paragraph->AttrAt(n);
            }
            out << std::dec << "\n";
        }
        flows.push_back(out.str());
    }
    std::sort(flows.begin(), flows.end());
    // The counts stand in front of the sorted flows, so two documents with the same text but a
    // different number of pages or objects do not compare equal.
    std::string description = "pages " + std::to_string(body->CountPages()) + " objects " +
                              std::to_string(body->CountObjects()) + "\n";
    for (const std::string& flow : flows)
        description += flow;
    return description;
}





// Steps taken one after the other, each once the program waits for input with the dialog it
// needs up (or none).
class Steps
{
public:
    // The step waits until there is no modal dialog, even a hidden one. A dialog left open
    // therefore holds up this step and those after it.
    Steps& Then(std::function<void()> act)
    {
        return Add([] { return GetTopModalDialog() == nullptr; }, [act](HWND) { act(); });
    }
    // The name is kept as a pointer and compared when the step is tried, so it must live until the
    // session ends; the callers pass string literals.
    Steps& InDialog(const char* templateName, std::function<void(HWND)> act)
    {
        return Add([templateName] { return Up() && std::strcmp(Up()->GetTemplateName(), templateName) == 0; }, act);
    }
    // A message box: its text is given.
    Steps& InMessageBox(std::function<void(HWND, const std::string&)> act)
    {
        // A message box is told from other dialogs by its text item, not by a template name. The
        // text is read when the step runs, while the box is still up.
        return Add([] { return Up() && GetDlgItem(Up()->GetHwnd(), MessageTextItem) != nullptr; },
                   [act](HWND box) { act(box, ItemText(box, MessageTextItem)); });
    }
    // This must be asked before Start, which moves the steps out and leaves the object empty.
    int Size() const { return int(steps_.size()); }
    // The steps move into a shared vector that the waiting lambdas hold, so they stay alive
    // although Start returns before they run.
    void Start() { Queue(std::make_shared<std::vector<Step>>(std::move(steps_)), 0); }
    // One value serves all Steps objects. It is set to the number of the latest step begun, not
    // added up, so a session of three steps ends with 3.
    static inline int taken = 0;

private:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void(HWND)> act;
    };
    // The modal dialog up and visible, if any.
    static DialogBase* Up()
    {
        // A dialog that exists but is not yet shown does not count as up, so no keys are sent to
        // it too early.
        DialogBase* top = GetTopModalDialog();
        return top && IsWindowVisible(top->GetHwnd()) ? top : nullptr;
    }
    Steps& Add(std::function<bool()> ready, std::function<void(HWND)> act)
    {
        steps_.push_back({ready, act});
        return *this;
    }
    static void Queue(std::shared_ptr<std::vector<Step>> steps, size_t index)
    {
        // Past the last step nothing more is queued, which ends the chain.
        if (index >= steps->size())
            return;
        pn::testing::WhenIdle([steps, index] {
            const Step& step = (*steps)[index];
            // A step that is not ready stays queued and is tried again; the steps behind it are
            // not queued yet, so they cannot overtake it.
            if (!step.ready())
                return false;
            // The next step is queued before this one acts. If the act ran a dialog's own message
            // loop, the step that answers the dialog would already be waiting; queued afterwards,
            // it would come too late.
            Queue(steps, index + 1);
            // The number is noted before the act, so a last step that closes the program, or
            // leaves early through an ASSERT, still counts as taken.
            taken = int(index) + 1;
            DialogBase* top = GetTopModalDialog();
            // With no dialog up the act is handed the active window. Steps added by Then drop this
            // handle, so it matters to the dialog and message box steps.
            step.act(top ? top->GetHwnd() : GetActiveWindow());
            return true;
        });
    }
    std::vector<Step> steps_;
};

// The tests build their steps first and hand them over in one go. Checks inside the steps run
// within Run, and the gathered results are compared after it.
class EditingRoundTripTest : public ApplicationTest
{
protected:
    // The program runs the person's steps from its first idle moment and ends with the last one.
    void RunTheSession(Steps& steps)
    {
        // The count is taken first because Start empties the object. Compared with the number of
        // the last step taken, it shows a session that ended before its final step.
        const int count = steps.Size();
        steps.Start();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(Steps::taken, count) << "the session stopped early";
    }
};

// Six actions follow the empty page: typing, pasting, sizing, centring, a table and a removal.
// Each result is recorded at the start of the next step, once the program has dealt with the keys.
TEST_F(EditingRoundTripTest, ALongMixedRunIsUndoneToTheEmptyPageAndRedoneToItsEnd)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> states; // after each of the person's actions, the empty page first
    std::vector<std::string> undone; // each state met while undoing
    // The document is described as it stands at the call, so this must come before the step's own
    // keys. Called after them, it could record a half-done action.
    auto keep = [&states] { states.push_back(Describe(CurrentDocument)); };
    Steps steps;
    steps.Then([&] {
             ASSERT_NE(CurrentDocument, nullptr);
             keep();
             // The Japanese text goes in through the input method, while the English text in the
             // next step comes from plain keys, so the one run of typing covers both ways of
             // entering text.
             pn::testing::SwitchInputMethod(true);
             TypeThroughInputMethod("にほんごのぶんしょう", "日本語の文章");
         })
        .Then([&] {
            // The keys typed next join the same run of typing, undone with it.
            pn::testing::SwitchInputMethod(false);
            PressKey(VK_RETURN);
            TypeKeys("hello world");
        })
        .Then([&] {
            keep();
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "日本語の文章\nhello world\n");
            // "hello" copied and pasted at the end.
            PressKeyWith('A', {VK_CONTROL});
            // Ctrl+A has put the caret at the start of the second line, so five steps to the right
            // cover the five letters of hello.
            for (int n = 0; n < 5; ++n)
                PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith('C', {VK_CONTROL});
            // End collapses the range first, then goes to the end.
            PressKey(VK_END);
            PressKey(VK_END);
            PressKeyWith('V', {VK_CONTROL});
        })
        .Then([&] {
            keep();
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "日本語の文章\nhello worldhello\n");
            // The first line made larger and centred.
            PressKey(VK_HOME);
            // Home goes to the start of the whole text, here the first line; this key then takes
            // that line into the range that the size and the centring apply to.
            PressKeyWith('F', {VK_CONTROL, VK_SHIFT});
            // The menu opens the size dialog, so the next step has to be one for a dialog; a plain
            // step would wait for the dialog to go.
            ChooseMenu({'C', 'S', 'S'});
        })
        .InDialog("TextSize", [](HWND box) {
            TypeInto(box, 1200, "18");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            keep();
            PressKeyWith('O', {VK_CONTROL});
        })
        .Then([&] {
            keep();
            // A table of two by two at the end of the text.
            PressKey(VK_END);
            PressKey(VK_END);
            ChooseMenu({'E', 'I', 'T'});
        })
        .InDialog("MakeTableDialog", [](HWND box) {
            TypeInto(box, 1200, "2");
            TypeInto(box, 1201, "2");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            keep();
            // The table is a single character of the main flow, given as \x1f. Its cells do not
            // show in this text, only in the full description.
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "日本語の文章\nhello worldhello\x1f\n");
            // Out of the new table to the text's top (移動 > 文頭); from the middle of the first
            // line to the middle of the second, removed.
            ChooseMenu({'M', 'O'});
        })
        .Then([&] {
            for (int n = 0; n < 3; ++n)
                PressKey(VK_RIGHT);
            // The ten steps are の文章 (3), the paragraph end (1) and "hello " with its space (6).
            // Deleting them joins 日本語 with worldhello in one paragraph.
            for (int n = 0; n < 10; ++n)
                PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKey(VK_DELETE);
        })
        .Then([&] {
            keep();
            EXPECT_EQ(FlowText(CurrentDocument->GetBody()->FirstMainFlow()), "日本語worldhello\x1f\n");
            // Undone step by step until nothing more is undone.
            PressKeyWith(VK_BACK, {VK_MENU});
        });
    // With the undo sent just before, thirteen are sent for six actions, so an action may take
    // more than one undo. Once nothing is left to undo, the same empty page is simply recorded
    // again.
    for (int n = 0; n < 12; ++n)
        steps.Then([&] {
            undone.push_back(Describe(CurrentDocument));
            PressKeyWith(VK_BACK, {VK_MENU});
        });
    steps.Then([&] {
             // Redone to the end.
             for (int n = 0; n < 12; ++n)
                 PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
         })
        .Then([&] {
            EXPECT_EQ(Describe(CurrentDocument), states.back());
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    ASSERT_EQ(states.size(), 7u);
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(undone.back(), states.front()) << "undo goes back to the empty page";
    // Each state of the run is met again on the way back, in reverse order.
    size_t at = 0;
    // The search starts at the last state but one, as the last is where undoing began. The
    // position never goes back, so the order is checked too, while extra states between two
    // actions are passed over.
    for (int n = int(states.size()) - 2; n >= 0; --n)
    {
        while (at < undone.size() && undone[at] != states[n])
            ++at;
        EXPECT_LT(at, undone.size()) << "state " << n << " is not met again:\n" << states[n];
    }
}

// Where the current selection is: its flow (main or a cell) and its offsets.
std::string Found()
{
    // The offsets count characters in the selection's own flow, so the flow is named as well: a
    // match at the same offsets in a cell and in the main text would otherwise look alike.
    Selection* selection = CurrentDocumentWindow->GetEditController()->GetFirstSelection();
    if (!selection)
        return "none";
    TextFlow* flow = selection->GetFlow();
    return std::string(flow == CurrentDocument->GetBody()->FirstMainFlow() ? "main " : "cell ") +
           std::to_string(selection->GetStart()->Offset()) + "-" + std::to_string(selection->GetEnd()->Offset());
}

// The word stands once in the main text and once in a table cell. F4 searches on, Shift+F4
// searches back, and both have to go round past the end of the text.
TEST_F(EditingRoundTripTest, SearchGoesThroughVerticalTextAndTablesBothWaysAndSaysWhenNothingIsFound)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> found;
    std::string message;
    Steps steps;
    steps.Then([] { TypeKeys("abc needle"); })
        .Then([] { ChooseMenu({'E', 'I', 'T'}); })
        .InDialog("MakeTableDialog", [](HWND box) {
            TypeInto(box, 1200, "1");
            TypeInto(box, 1201, "1");
            PressKey(VK_RETURN);
        })
        .Then([] { TypeKeys("a needle"); })
        .Then([] {
            // The caret is still in the table cell from typing there. It goes to the top of the
            // main text first, and it is the main flow that the later step expects to be vertical.
            ChooseMenu({'M', 'O'});
            ChooseMenu({'E', 'J'});
        })
        .InDialog("HVSetDialog", [](HWND box) {
            dialogsteps::ClickItem(box, HVSetVerticalRadio);
            PressKey(VK_RETURN);
        })
        .Then([] {
            ASSERT_TRUE(CurrentDocument->GetBody()->FirstMainFlow()->IsVertical());
            // The mark left by typing and by the table is cleared before the first search, so a
            // document found modified at the end was changed by searching.
            CurrentDocument->GetBody()->SetModified(false);
            PressKey(VK_F5);
        })
        .Then([] {
            pn::testing::TypeText("needle");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            found.push_back(Found());
            PressKey(VK_F4);
        })
        .Then([&] {
            found.push_back(Found());
            PressKey(VK_F4);
        })
        .Then([&] {
            found.push_back(Found());
            PressKeyWith(VK_F4, {VK_SHIFT});
        })
        .Then([&] {
            found.push_back(Found());
            PressKey(VK_F5);
        })
        .Then([] {
            pn::testing::TypeText("zzz");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            // After the search for zzz the range is recorded again: a search that finds nothing
            // must leave the last match selected.
            found.push_back(Found());
            message = MessageBarText();
            EXPECT_FALSE(CurrentDocument->GetBody()->IsModified()) << "searching changes nothing";
            pn::testing::SaveScreen(shelltest::ScreenPath("search-not-found").c_str());
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    // "abc " puts the word at 4 to 10 in the main text, and "a " puts it at 2 to 8 in the cell.
    // The third entry is the search forward going round, the fourth the search back going round.
    EXPECT_EQ(found, (std::vector<std::string>{"main 4-10", "cell 2-8", "main 4-10", "cell 2-8", "cell 2-8"}));
    EXPECT_EQ(message, "見つかりません");
}

// The attributes a paragraph shows: its line spacing and indents, and its first character's size.
std::string ParagraphLook(Paragraph* paragraph)
{
    // The attribute words are resolved to values, so paragraphs that look the same compare equal
    // whatever words they carry. The first character gives the size, so the paragraph should hold
    // text.
    const WORD attribute = paragraph->Attribute();
    return "line " + std::to_string(GetDerivValue(attribute, ParaAttr::LineSpacing)) + " indents " +
           std::to_string(GetDerivValue(attribute, ParaAttr::FirstLineIndent)) + "/" +
           std::to_string(GetDerivValue(attribute, ParaAttr::StartIndent)) + "/" +
           std::to_string(GetDerivValue(attribute, ParaAttr::EndIndent)) + " size " +
           std::to_string(GetDerivValue(paragraph->AttrAt(0), CharAttr::Size));
}

// Three paragraphs are brought to the same look, partly through dialogs and partly by repeating
// the last choice. The count of dialogs shows that repeating opened none.
TEST_F(EditingRoundTripTest, AgainRepeatsWhatTheDialogsChoseWithoutThem)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> looks;
    int dialogs = 0;
    // This serves the dialogs with a single value and counts each one it answers. The indent
    // dialog has three fields and is counted separately.
    auto chose = [&dialogs](HWND box, const char* value) {
        ++dialogs;
        TypeInto(box, 1200, value);
        PressKey(VK_RETURN);
    };
    auto again = [] { PressKeyWith('B', {VK_CONTROL, VK_SHIFT}); };
    // The paragraph below or above, its line selected: the range collapsed first.
    auto selectLine = [](UINT collapse, UINT move) {
        PressKey(collapse);
        PressKey(move);
        PressKeyWith('A', {VK_CONTROL});
        PressKeyWith('F', {VK_CONTROL, VK_SHIFT});
    };
    // One indent dialog is spread over four steps, a step for each field and one for Enter. Only
    // the first step counts it, so it adds one to the count and not four.
    auto indents = [&](Steps& steps) {
        steps.Then([] { ChooseMenu({'P', 'I'}); })
            .InDialog("IndentDialog", [&](HWND box) {
                ++dialogs;
                TypeInto(box, 1200, "3");
            })
            .InDialog("IndentDialog", [](HWND box) { TypeInto(box, 1201, "5"); })
            .InDialog("IndentDialog", [](HWND box) { TypeInto(box, 1202, "7"); })
            .InDialog("IndentDialog", [](HWND) { PressKey(VK_RETURN); });
    };
    // Each call adds one entry for each paragraph in text order, so the two calls give six
    // entries: the first three after the first repeat, the last three at the end.
    auto look = [&looks] {
        for (Paragraph* p = CurrentDocument->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            looks.push_back(ParagraphLook(p));
    };
    Steps steps;
    steps.Then([] {
             TypeKeys("first");
             PressKey(VK_RETURN);
             TypeKeys("second");
             PressKey(VK_RETURN);
             TypeKeys("third");
             PressKey(VK_HOME);
             PressKeyWith('F', {VK_CONTROL, VK_SHIFT});
             ChooseMenu({'C', 'S', 'S'});
         })
        .InDialog("TextSize", [&](HWND box) { chose(box, "20"); })
        .Then([] { ChooseMenu({'P', 'L'}); })
        .InDialog("LineDistDlg", [&](HWND box) { chose(box, "9.5"); });
    indents(steps);
    // The second paragraph gets the indents by again.
    steps.Then([&] {
             selectLine(VK_RIGHT, VK_DOWN);
             // The indents were the last thing chosen, so the second paragraph gets them alone;
             // the size and line spacing chosen before are not repeated.
             again();
         })
        .Then([&] {
            look();
            // The third: indents, line spacing and size from their dialogs; then the second
            // gets the size by again, and its line spacing from the dialog once more.
            selectLine(VK_RIGHT, VK_DOWN);
        });
    indents(steps);
    steps.Then([] { ChooseMenu({'P', 'L'}); })
        .InDialog("LineDistDlg", [&](HWND box) { chose(box, "9.5"); })
        .Then([] { ChooseMenu({'C', 'S', 'S'}); })
        .InDialog("TextSize", [&](HWND box) { chose(box, "20"); })
        .Then([&] {
            PressKey(VK_LEFT);
            PressKey(VK_UP);
            PressKeyWith('F', {VK_CONTROL, VK_SHIFT});
            // The size was chosen last this time, so this adds size 20 to the indents the second
            // paragraph already has. Only its line spacing is still missing.
            again();
            ChooseMenu({'P', 'L'});
        })
        .InDialog("LineDistDlg", [&](HWND box) { chose(box, "9.5"); })
        .Then([&] {
            look();
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    // The seven are size, spacing and indents for the first paragraph, the same three for the
    // third, and the spacing for the second.
    EXPECT_EQ(dialogs, 7) << "again opens no dialog";
    // 9.5 mm and 3, 5 and 7 mm in document units.
    const std::string plain = "line 0 indents 0/0/0 size 12";
    const std::string indented = "line 0 indents 43/71/99 size 12";
    // The numbers fit 360 units to the inch, rounded: 3 mm is 42.5 and gives 43, 5 mm gives 71, 7
    // mm gives 99, and 9.5 mm is 134.6 and gives 135.
    const std::string all = "line 135 indents 43/71/99 size 20";
    EXPECT_EQ(looks, (std::vector<std::string>{all, indented, plain, all, all, all}));
}

// Each paragraph as its style's name and its alignment.
std::string Styles()
{
    std::string out;
    for (Paragraph* p = CurrentDocument->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
    {
        // A style without a name gives a null pointer, from which no std::string may be built, so
        // a dash stands in for it.
        const char* name = GetStyleName(GetDerivStyle(p->Attribute()));
        out += std::string(name ? name : "-") + ":" + std::to_string(GetDerivValue(p->Attribute(), ParaAttr::Align)) + " ";
    }
    return out;
}

// Two actions are recorded after the first definition: the second paragraph's own alignment
// together with the redefinition, then each of them taken back and brought again one at a time.
TEST_F(EditingRoundTripTest, AStyleRedefinedFromAnotherParagraphIsUndoneAndRedone)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> seen;
    std::string asked;
    Steps steps;
    steps.Then([] {
             TypeKeys("one");
             PressKey(VK_RETURN);
             TypeKeys("two");
             PressKey(VK_HOME);
             // Home has gone to the start of the text, so the first paragraph is centred, and the
             // style is defined from it.
             PressKeyWith('O', {VK_CONTROL});
             ChooseMenu({'P', 'Y', 'D'});
         })
        .InDialog("DefStyle", [](HWND box) { TypeInto(box, 1610, "見出"); })
        .InDialog("DefStyle", [](HWND) { PressKey(VK_RETURN); })
        .Then([&] {
            seen.push_back(Styles());
            PressKey(VK_DOWN);
            // The second paragraph is aligned right before the dialog opens. This is an action of
            // its own, which is why two undos are needed to get back to the first definition.
            PressKeyWith('J', {VK_CONTROL, VK_SHIFT});
            ChooseMenu({'P', 'Y', 'D'});
        })
        .InDialog("DefStyle", [](HWND box) { TypeInto(box, 1610, "見出"); })
        .InDialog("DefStyle", [](HWND) { PressKey(VK_RETURN); })
        .InMessageBox([&](HWND, const std::string& text) {
            asked = text;
            PressKey(VK_RETURN);
        })
        .Then([&] {
            seen.push_back(Styles());
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(Styles());
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(Styles());
            PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(Styles());
            PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(Styles());
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    EXPECT_EQ(asked, "スタイル「見出」は既に定義済みです。再定義しますか?");
    // Both take the redefined style's right alignment; undo gives the first back its centring and
    // the second its own alignment without the style, and redo does it all again.
    const std::string defined = "見出:2 スタイル無し:4 ";
    const std::string aligned = "見出:2 スタイル無し:3 ";
    const std::string redefined = "見出:3 見出:3 ";
    // The numbers are the alignments: 2 centred, 3 right, 4 for a paragraph left as it was typed.
    // The list reads the same from either end but for the first entry, as redo passes the same
    // states as undo.
    EXPECT_EQ(seen, (std::vector<std::string>{defined, redefined, aligned, defined, aligned, redefined}));
}

// A paragraph style defined while the document window is maximised is in 段落 > スタイル at once,
// chosen there by its number, and again once the window is restored.
TEST_F(EditingRoundTripTest, AStyleDefinedWhileMaximisedIsChosenFromItsMenuBeforeAndAfterRestoring)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> seen;
    std::vector<bool> maximised;
    Steps steps;
    steps.Then([&] {
             // The state of the window is recorded before and after restoring, so the test cannot
             // pass with the window maximised, or restored, the whole time.
             maximised.push_back(MainFrameObject->IsChildMaximized());
             TypeKeys("one");
             PressKey(VK_RETURN);
             TypeKeys("two");
             PressKey(VK_UP);
             ChooseMenu({'P', 'Y', 'D'});
         })
        .InDialog("DefStyle", [](HWND box) { TypeInto(box, 1610, "見出"); })
        .InDialog("DefStyle", [](HWND) { PressKey(VK_RETURN); })
        .Then([&] {
            seen.push_back(Styles());
            PressKey(VK_DOWN);
            // The new style is the first in its menu and is chosen by the digit 1. This works only
            // if the menu was brought up to date when the style was defined.
            ChooseMenu({'P', 'Y', '1'});
        })
        .Then([&] {
            seen.push_back(Styles());
            // The MDI client is asked for its active child, because the restore message goes to
            // the client and needs the child's handle.
            HWND active = reinterpret_cast<HWND>(SendMessageA(MdiClientObject->GetHwnd(), WM_MDIGETACTIVE, 0, 0));
            SendMessageA(MdiClientObject->GetHwnd(), WM_MDIRESTORE, WPARAM(active), 0);
        })
        .Then([&] {
            maximised.push_back(MainFrameObject->IsChildMaximized());
            // End goes to the end of the text, so the third paragraph is added there and the menu
            // is then used with the window restored.
            PressKey(VK_END);
            PressKey(VK_RETURN);
            TypeKeys("three");
            ChooseMenu({'P', 'Y', '1'});
        })
        .Then([&] {
            seen.push_back(Styles());
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    EXPECT_EQ(maximised, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen, (std::vector<std::string>{"見出:4 スタイル無し:4 ", "見出:4 見出:4 ", "見出:4 見出:4 見出:4 "}));
}

TEST_F(EditingRoundTripTest, TextCopiedInOneDocumentIsPastedInANewOneWithItsStyleAndSurvivesTheFirstsClosing)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> seen;
    Steps steps;
    steps.Then([] {
             pn::testing::SwitchInputMethod(true);
             TypeThroughInputMethod("みだし", "見出し");
         })
        .Then([] {
            // The input method is switched off in a step of its own, after the program has taken
            // the converted text; the keys that follow are plain letters.
            pn::testing::SwitchInputMethod(false);
            PressKey(VK_RETURN);
            TypeKeys("body");
            PressKey(VK_HOME);
            PressKeyWith('O', {VK_CONTROL});
            ChooseMenu({'P', 'Y', 'D'});
        })
        .InDialog("DefStyle", [](HWND box) { TypeInto(box, 1610, "表題"); })
        .InDialog("DefStyle", [](HWND) { PressKey(VK_RETURN); })
        .Then([&] {
            PressKey(VK_HOME);
            // From the start of the text Shift+End takes the whole text, so both paragraphs are
            // copied, the one with the style and the one without.
            PressKeyWith(VK_END, {VK_SHIFT});
            PressKeyWith('C', {VK_CONTROL});
            PressKeyWith('N', {VK_CONTROL, VK_SHIFT});
        })
        .Then([&] {
            // The new document must be there and current before the paste; otherwise the text
            // would go back into the document it came from.
            ASSERT_EQ(DocumentWindows().size(), 2u);
            PressKeyWith('V', {VK_CONTROL});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Styles());
            // The first document closed unsaved, the second edited on.
            PressKeyWith(VK_F6, {VK_CONTROL});
        })
        .Then([] {
            // With the mark cleared, closing asks nothing about saving. A question box would hold
            // up the next step, which waits for no dialog.
            CurrentDocument->GetBody()->SetModified(false);
            ChooseMenu({'F', 'C'});
        })
        .Then([&] {
            ASSERT_EQ(DocumentWindows().size(), 1u);
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Styles());
            // Undo and redo run after the first document is gone, so the pasted text and its style
            // must not depend on anything that document owned.
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Styles());
            PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Styles());
            pn::testing::SaveScreen(shelltest::ScreenPath("paste-between").c_str());
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    const std::string pasted = "見出し\nbody\n表題:2 スタイル無し:4 ";
    // The third entry is the new document as it was before the paste: one empty paragraph without
    // the style. Redo then brings back both the text and the style.
    EXPECT_EQ(seen, (std::vector<std::string>{pasted, pasted, "\nスタイル無し:4 ", pasted}));
}

TEST_F(EditingRoundTripTest, DateElementsFromTheBoxAreFrozenToTextAndUndone)
{
    std::vector<std::string> seen;
    Steps steps;
    steps.Then([] {
             TypeKeys("date ");
             ChooseMenu({'E', 'V', 'T'});
         })
        .Then([] {
            // The box is reached through its global object, in a plain step, since it does not
            // count as a modal dialog.
            HWND box = VTTimeObject->GetHwnd();
            ASSERT_TRUE(IsWindowVisible(box));
            ClickButton(box, 514);
            ClickButton(box, 264);
            // The three clicks together leave two objects in the text, as the first recorded text
            // shows.
            ClickButton(box, 261);
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            pn::testing::SaveScreen(shelltest::ScreenPath("date-box").c_str());
            ClickButton(VTTimeObject->GetHwnd(), 1);
        })
        .Then([&] {
            // The button has only hidden the box; its object is still there and can be asked for
            // its window.
            EXPECT_FALSE(IsWindowVisible(VTTimeObject->GetHwnd()));
            PressKey(VK_HOME);
            // The range covers the typed word as well as the objects, so the check afterwards also
            // shows that ordinary text in the range is kept.
            PressKeyWith(VK_END, {VK_SHIFT});
            ChooseMenu({'E', 'V', 'Z'});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "date \x1f\x1f\n") << "two date objects";
    EXPECT_EQ(seen[1].find('\x1f'), std::string::npos) << seen[1];
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    // 二千 begins any year from 2000 to 2999, so the check does not depend on the current year.
    EXPECT_EQ(seen[1].rfind("date 二千", 0), 0u) << "the year in kanji numerals: " << seen[1];
    EXPECT_EQ(seen[2], seen[0]) << "undo brings the objects back";
}

// Where the caret is drawn, on the screen.
POINT CaretOnScreen()
{
    POINT caret{};
    GetCaretPos(&caret);
    // The small offsets move the point off the caret's top left corner and into its line, so that
    // a mouse press there falls on that line.
    return pn::testing::ScreenPoint(CurrentDocumentWindow->GetHwnd(), caret.x + 1, caret.y + 4);
}

// The two ends of the drag are taken from where the caret is drawn, not from fixed pixels, so the
// test does not depend on the width of the characters.
TEST_F(EditingRoundTripTest, ARangeDraggedWithTheMouseIsCutAndPastedAtTheEndAndUndone)
{
    std::vector<std::string> seen;
    POINT from{}, to{};
    Steps steps;
    steps.Then([] {
             pn::testing::SwitchInputMethod(true);
             TypeThroughInputMethod("ぜんだん", "前段の文");
         })
        .Then([] {
            pn::testing::SwitchInputMethod(false);
            PressKey(VK_RETURN);
            TypeKeys("second para");
            PressKey(VK_HOME);
            PressKey(VK_RIGHT);
        })
        .Then([&] {
            // The place is read one step after the keys, when the caret has been moved and stands
            // behind the first character.
            from = CaretOnScreen();
            // Down keeps the place across the line, and the wide first character takes the room of
            // two letters, so the caret lands behind "se". Two steps right put it behind "seco".
            PressKey(VK_DOWN);
            PressKey(VK_RIGHT);
            PressKey(VK_RIGHT);
        })
        .Then([&] {
            to = CaretOnScreen();
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            pn::testing::MouseDown(from);
            // The pointer passes a point halfway before it reaches the end, so the range is
            // stretched over two moves as in a real drag.
            pn::testing::MouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
            pn::testing::MouseMove(to);
            pn::testing::MouseUp(to);
        })
        .Then([&] {
            // The cut waits for the step after the drag, when the program has handled the release
            // of the button and the range is complete.
            PressKeyWith(VK_DELETE, {VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            PressKey(VK_END);
            PressKeyWith(VK_INSERT, {VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    const std::string typed = "前段の文\nsecond para\n";
    const std::string cut = "前nd para\n";
    // The cut takes 段の文, the paragraph end and "seco", which joins the rest in one line. Pasting
    // that at the end splits the line again after 段の文, and the two undos go back through the same
    // states.
    EXPECT_EQ(seen, (std::vector<std::string>{typed, cut, "前nd para段の文\nseco\n", cut, typed}));
}

TEST_F(EditingRoundTripTest, InputMethodTextReplacesTheRangeAndTheCompositionStandsAtTheCaret)
{
    std::vector<std::string> seen;
    std::vector<POINT> caret, composition;
    Steps steps;
    // In both directions of writing, the composition starts in the caret's line box.
    for (bool vertical : {false, true})
    {
        // The direction is captured by value: the steps run after the loop has ended, when its
        // variable no longer exists. Text is typed only in the first round, and the undo that ends
        // it leaves abc def for the second.
        steps.Then([vertical] {
                 if (!vertical)
                     TypeKeys("abc def");
                 PressKey(VK_HOME);
                 // The next character lies below in vertical writing.
                 for (int n = 0; n < 3; ++n)
                     PressKeyWith(vertical ? VK_DOWN : VK_RIGHT, {VK_SHIFT});
             })
            .Then([] {
                pn::testing::SwitchInputMethod(true);
                // The text is entered while abc is still selected, so it must take the place of
                // these three characters and not stand beside them.
                TypeThroughInputMethod("にほん", "日本");
            })
            .Then([&] {
                seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
                // The composition is left open at the end of the step, so that its place can be
                // read in the next one, when the program has reacted to it.
                pn::testing::StartComposition();
                pn::testing::UpdateComposition("かな");
            })
            .Then([&, vertical] {
                POINT at{};
                GetCaretPos(&at);
                // The caret position is given relative to the window, so it is turned into a
                // screen point before it is compared with the place of the composition.
                ClientToScreen(CurrentDocumentWindow->GetHwnd(), &at);
                caret.push_back(at);
                composition.push_back(pn::user::InputContext::Get().CompositionPlace().point);
                pn::testing::SaveScreen(shelltest::ScreenPath(vertical ? "composing-vertical" : "composing").c_str());
                pn::testing::CancelComposition();
            })
            .Then([&] {
                // This is recorded after the composition was cancelled and has to equal the entry
                // before it: none of the composed かな may stay in the text.
                seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
                pn::testing::SwitchInputMethod(false);
                PressKeyWith(VK_BACK, {VK_MENU});
            })
            .Then([&] {
                seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
                ChooseMenu({'E', 'J'});
            });
        if (!vertical)
            steps.InDialog("HVSetDialog", [](HWND box) {
                dialogsteps::ClickItem(box, HVSetVerticalRadio);
                PressKey(VK_RETURN);
            });
    }
    steps.Then([] {
        CurrentDocument->GetBody()->SetModified(false);
        PressKeyWith(VK_F4, {VK_MENU});
    });
    RunTheSession(steps);
    const std::string replaced = "日本 def\n";
    const std::string before = "abc def\n";
    // Each direction gives three entries: the range replaced, the composition cancelled, and the
    // replacement undone. One undo is enough to bring abc back.
    EXPECT_EQ(seen, (std::vector<std::string>{replaced, replaced, before, replaced, replaced, before}))
        << "a cancelled composition leaves nothing";
    ASSERT_EQ(composition.size(), 2u);
    // Horizontal: at the caret's left, up to a line above its top; vertical: at its top, up to
    // a line right of it.
    EXPECT_NEAR(composition[0].x, caret[0].x, 2);
    EXPECT_LE(composition[0].y, caret[0].y);
    EXPECT_GT(composition[0].y, caret[0].y - 24);
    EXPECT_NEAR(composition[1].y, caret[1].y, 2);
    EXPECT_GE(composition[1].x, caret[1].x);
    EXPECT_LT(composition[1].x, caret[1].x + 24);
}

// Eleven records are taken and compared by index at the end. Those of the pasted table hold the
// full description, so a lost cell text or attribute shows and not only a missing table.
TEST_F(EditingRoundTripTest, ATableCopiedIntoAnotherDocumentOutlivesTheFirstAndComesBackWholeAfterCutAndUndo)
{
    using dialogsteps::TypeInto;
    std::vector<std::string> seen;
    Steps steps;
    steps.Then([] { TypeKeys("ab"); ChooseMenu({'E', 'I', 'T'}); })
        .InDialog("MakeTableDialog", [](HWND box) {
            TypeInto(box, 1200, "2");
            TypeInto(box, 1201, "2");
            PressKey(VK_RETURN);
        })
        .Then([] {
            // After the table is made the caret is in one of its cells, so the x goes there. It is
            // the mark by which the copies are checked for their cell text.
            TypeKeys("x");
            ChooseMenu({'M', 'O'});
        })
        .Then([&] {
            seen.push_back(Describe(CurrentDocument));
            // Three steps cover a, b and the table, which counts as one character of the main flow
            // whatever its cells hold.
            for (int n = 0; n < 3; ++n)
                PressKeyWith(VK_RIGHT, {VK_SHIFT});
            PressKeyWith('C', {VK_CONTROL});
            PressKeyWith('N', {VK_CONTROL, VK_SHIFT});
        })
        .Then([] {
            ASSERT_EQ(DocumentWindows().size(), 2u);
            PressKeyWith('V', {VK_CONTROL});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Describe(CurrentDocument));
            PressKeyWith(VK_F6, {VK_CONTROL});
        })
        .Then([] {
            CurrentDocument->GetBody()->SetModified(false);
            ChooseMenu({'F', 'C'});
        })
        .Then([&] {
            ASSERT_EQ(DocumentWindows().size(), 1u);
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Describe(CurrentDocument));
            // The undo and the redo are in separate steps, so the program is idle with the table
            // taken away before it has to bring it back.
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([] { PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT}); })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Describe(CurrentDocument));
            // The whole text with the table cut, then undone.
            ChooseMenu({'M', 'O'});
        })
        .Then([] {
            for (int n = 0; n < 3; ++n)
                PressKeyWith(VK_RIGHT, {VK_SHIFT});
            // The cut takes the table out of the document that now owns it. The undo that follows
            // must bring back the cells with their text, not only the table's character.
            PressKeyWith(VK_DELETE, {VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()) + Describe(CurrentDocument));
            // Pasted once more from the clipboard the closed document filled.
            PressKeyWith('V', {VK_CONTROL});
        })
        .Then([&] {
            seen.push_back(FlowText(CurrentDocument->GetBody()->FirstMainFlow()));
            // Into a new table's cell: the copied table nests there, undone and redone.
            ChooseMenu({'E', 'I', 'T'});
        })
        .InDialog("MakeTableDialog", [](HWND box) {
            TypeInto(box, 1200, "2");
            TypeInto(box, 1201, "2");
            PressKey(VK_RETURN);
        })
        .Then([&] {
            // From here on only the full description is recorded. A table pasted into a cell
            // changes nothing in the main text, so that text alone could not show it.
            seen.push_back(Describe(CurrentDocument));
            PressKeyWith('V', {VK_CONTROL});
        })
        .Then([&] {
            seen.push_back(Describe(CurrentDocument));
            PressKeyWith(VK_BACK, {VK_MENU});
        })
        .Then([&] {
            seen.push_back(Describe(CurrentDocument));
            PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
        })
        .Then([&] {
            seen.push_back(Describe(CurrentDocument));
            CurrentDocument->GetBody()->SetModified(false);
            PressKeyWith(VK_F4, {VK_MENU});
        });
    RunTheSession(steps);
    ASSERT_EQ(seen.size(), 11u);
    // Without this check the two below would also pass if the paste, its undo and its redo had all
    // done nothing.
    EXPECT_NE(seen[8], seen[7]) << "the paste into the cell did something";
    EXPECT_EQ(seen[9], seen[7]);
    EXPECT_EQ(seen[10], seen[8]);
    // 78 is the hexadecimal code of the x typed into the cell, and the slash marks it off from the
    // attribute word, so a longer code beginning with 78 does not match.
    EXPECT_NE(seen[0].find(" 78/"), std::string::npos) << "the cell holds its text:\n" << seen[0];
    const std::string pasted = seen[1];
    // The four characters are a, b, the table's character and the paragraph end.
    EXPECT_EQ(pasted.substr(0, 4), "ab\x1f\n");
    EXPECT_NE(pasted.find(" 78/"), std::string::npos) << "the pasted table keeps its cell's text:\n" << pasted;
    // These are the records after the first document closed, after undo and redo of the paste, and
    // after the cut was undone. Each must equal the first paste in text, attributes, pages and
    // objects.
    for (int n : {2, 3, 5})
        EXPECT_EQ(seen[n], pasted) << n;
    // Record 4 is taken after the cut: one empty paragraph is left, so the table went with the
    // text.
    EXPECT_EQ(seen[4], "\n");
    EXPECT_NE(seen[6].find("ab\x1f"), std::string::npos) << seen[6];
}

} // namespace
