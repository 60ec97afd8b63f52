// The page dialogs on the headless screen, answered as a person would: typing into the edits,
// choosing with the keyboard, clicking the buttons.
#include "tests/shell/ShellTestSupport.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Layout.h"
#include "document/LayoutCatalog.h"
#include "document/PageDefaults.h"
#include "document/Section.h"
#include "shell/ChangeLayoutDialog.h"
#include "shell/ChangeLayoutNameDialog.h"
#include "shell/DefLayoutDialog.h"
#include "shell/DocumentList.h"
#include "shell/HeaderDialog.h"
#include "shell/NewSectionDialog.h"
#include "shell/PageNoDialog.h"
#include "shell/PageSizeDialog.h"
#include "tests/support/DialogSteps.h"

using namespace dialogsteps;
using namespace shelltest;
using pn::testing::PressKey;
using pn::testing::TypeText;

namespace {

// Typing as the page dialogs' steps type: the focus moved the dialog's way, in one step.
using dialogsteps::TypeInto;

// Runs the modal dialogs with their answers prepared in advance: a test hands a list of steps to
// Run, the steps work the controls while RunModal is busy, and the dialog's getters are read after
// it returns. The dialog objects outlive their windows, so control texts must be captured inside a
// step and the chosen values can be read outside.
class PageDialogsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The page defaults are global, so they are computed for every test and set back to a
        // fresh PageDefaultValues in TearDown.
        ComputePageDefaults();
    }
    void TearDown() override
    {
        // Deleting a document has to take it off the list, or this loop would not end. It runs
        // before the base class tears down what the documents stand on.
        while (GetFirstDocument())
            delete GetFirstDocument();
        PageDefaults = PageDefaultValues();
        ShellTest::TearDown();
    }

    // Runs the dialog, answered by the steps.
    static INT_PTR Run(DialogBase* dialog, std::vector<Step> steps)
    {
        // The steps must be in place first, because RunModal does not return until the dialog has
        // ended. For the same reason the steps of a test have to end the dialog themselves.
        AnswerDialog(std::move(steps));
        return dialog->RunModal();
    }
    // The paper is chosen with keys because CB_SETCURSEL sends the dialog no notification, and the
    // extents and margins would not follow the choice.
    static void ChoosePaper(HWND box, int index) { ChooseWithKeys(box, PaperCombo, index, CB_GETCURSEL); }
    static int PaperShown(HWND box) { return int(SendDlgItemMessageA(box, PaperCombo, CB_GETCURSEL, 0, 0)); }

    // A4 portrait with 20 mm margins all round, in document units.
    static PageSizeDialog* A4Dialog()
    {
        const int margin = TenthsMmToDocument(200);
        // The height comes before the width, and all extents are in document units. Index 1 is A4
        // in the paper list; index 0 is A3.
        return new PageSizeDialog(1, TenthsMmToDocument(2970), TenthsMmToDocument(2100), margin, margin, margin,
                                  margin, OrientationPortrait);
    }
};

TEST_F(PageDialogsTest, PaperDialogShowsTheValuesAndLooksRight)
{
    MakeMainFrame(60, 40, 900, 680);
    std::unique_ptr<PageSizeDialog> dialog(A4Dialog());
    std::string caption;
    // The caption is copied out within the step, since the window is gone once Run returns.
    const INT_PTR answer = Run(dialog.get(), {[&](HWND box) {
        char text[64];
        GetWindowTextA(box, text, sizeof text);
        caption = text;
        EXPECT_EQ(28, SendDlgItemMessageA(box, PaperCombo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(1, PaperShown(box));
        EXPECT_EQ("297.0", ItemText(box, PaperHeightEdit));
        EXPECT_EQ("210.0", ItemText(box, PaperWidthEdit));
        EXPECT_EQ("20.0", ItemText(box, LeftMarginEdit));
        EXPECT_TRUE(ItemChecked(box, PortraitRadio));
        EXPECT_TRUE(ItemEnabled(box, IDOK));
        pn::testing::SaveScreen(ScreenPath("page-size-dialog").c_str());
        ClickItem(box, IDCANCEL);
    }});
    // Cancel comes back as 0 and not as IDCANCEL.
    EXPECT_EQ(0, answer);
    EXPECT_EQ("用紙設定", caption);
}

TEST_F(PageDialogsTest, TypingAnExtentMakesAUserSizeButChoosingAPaperDoesNot)
{
    std::unique_ptr<PageSizeDialog> dialog(A4Dialog());
    // -1 is no list position, so a step that did not run cannot pass for a choice of A3, whose
    // index is 0.
    int afterChoice = -1;
    int afterTyping = -1;
    std::string heightAfterChoice;
    const INT_PTR answer = Run(dialog.get(), {
        [&](HWND box) { ChoosePaper(box, 0); },
        [&](HWND box) {
            // The choice fills the height and width edits too. The paper must still be A3 here,
            // which shows that the dialog tells its own filling of an edit from a user's typing.
            afterChoice = PaperShown(box);
            heightAfterChoice = ItemText(box, PaperHeightEdit);
            TypeInto(box, PaperHeightEdit, "350");
        },
        [&](HWND box) {
            afterTyping = PaperShown(box);
            ClickItem(box, IDOK);
        },
    });
    ASSERT_EQ(IDOK, answer);
    EXPECT_EQ(0, afterChoice) << "choosing A3 kept A3";
    // This is the extent the program holds for A3, not the nominal 420.0 mm.
    EXPECT_EQ("419.6", heightAfterChoice);
    EXPECT_EQ(UserPaperIndex, afterTyping);
    EXPECT_EQ(UserPaperIndex, dialog->GetPaperIndex());
    EXPECT_EQ(TenthsMmToDocument(3500), dialog->GetHeight());
    // The edits hold tenths of a millimetre, so a width leaves the dialog converted to tenths and
    // back. The expected value takes the same way, as the rounding may move it by a unit.
    EXPECT_EQ(TenthsMmToDocument(DocumentToTenthsMm(PaperWidth(0, 0))), dialog->GetWidth());
    EXPECT_EQ(TenthsMmToDocument(200), dialog->GetTop());
}

TEST_F(PageDialogsTest, ShiftAtTheChoiceGivesThePapersMarginsElseTheOldOnesFitted)
{
    // Margins of 100 mm top and bottom do not fit a postcard's height of 148 mm.
    const int big = TenthsMmToDocument(1000);
    // The dialog starts on A3 with 100 mm above and below, and 100 document units, not
    // millimetres, at the left and right.
    std::unique_ptr<PageSizeDialog> withShift(new PageSizeDialog(0, TenthsMmToDocument(4200), TenthsMmToDocument(2970),
                                                                 big, big, 100, 100, OrientationPortrait));
    ASSERT_EQ(IDOK, Run(withShift.get(), {
                            [&](HWND box) {
                                // Shift counts at the moment of the choice, so it is down before
                                // the keys that choose the paper. The next step lets it go, or it
                                // would still be held for the OK click and the second dialog.
                                pn::testing::SetKeyState(VK_SHIFT, true);
                                ChoosePaper(box, 1);
                            },
                            [&](HWND box) {
                                pn::testing::SetKeyState(VK_SHIFT, false);
                                ClickItem(box, IDOK);
                            },
                        }));
    // Compared in tenths of a millimetre, because that is all the edits keep of a default margin.
    EXPECT_EQ(DocumentToTenthsMm(DefaultTopMargin(1, 0)), DocumentToTenthsMm(withShift->GetTop()));
    EXPECT_EQ(DocumentToTenthsMm(DefaultLeftMargin(1, 0)), DocumentToTenthsMm(withShift->GetLeft()));

    // The same starting values as above, now with a postcard chosen and Shift left alone.
    std::unique_ptr<PageSizeDialog> without(new PageSizeDialog(0, TenthsMmToDocument(4200), TenthsMmToDocument(2970),
                                                               big, big, 100, 100, OrientationPortrait));
    ASSERT_EQ(IDOK, Run(without.get(), {
                            [&](HWND box) { ChoosePaper(box, 5); },
                            [&](HWND box) { ClickItem(box, IDOK); },
                        }));
    EXPECT_EQ(TenthsMmToDocument(DocumentToTenthsMm(100)), without->GetLeft()) << "a margin that fits stays";
    EXPECT_EQ(PaperHeight(5, 0), without->GetHeight());
    // 100 mm above and below make 200 mm, more than the 148 mm of the card, so the top margin has
    // to shrink.
    EXPECT_LT(without->GetTop(), big);
    // The margins pass through tenths of a millimetre, so the body may come out up to two units
    // short of the minimum.
    EXPECT_GE(without->GetHeight() - without->GetTop() - without->GetBottom(), PageBodyMinExtent - 2);
}

// Turning the paper rewrites both extent edits, yet the paper stays A4. Only typing into them
// makes it a user size, as the test of typed extents shows.
TEST_F(PageDialogsTest, LandscapeExchangesTheExtentsAndKeepsThePaper)
{
    std::unique_ptr<PageSizeDialog> dialog(A4Dialog());
    ASSERT_EQ(IDOK, Run(dialog.get(), {
                            [&](HWND box) { ClickItem(box, LandscapeRadio); },
                            [&](HWND box) {
                                EXPECT_EQ("210.0", ItemText(box, PaperHeightEdit));
                                EXPECT_EQ("297.0", ItemText(box, PaperWidthEdit));
                                EXPECT_EQ(1, PaperShown(box));
                                ClickItem(box, IDOK);
                            },
                        }));
    EXPECT_EQ(OrientationLandscape, dialog->GetOrientation());
    EXPECT_EQ(1, dialog->GetPaperIndex());
    EXPECT_EQ(TenthsMmToDocument(2970), dialog->GetWidth());
}

TEST_F(PageDialogsTest, OkFollowsTheLimits)
{
    // Each row changes one edit of the A4 dialog and tells whether OK is enabled. Heights run from
    // 50.0 to 762.0 mm, both included. The margin rows find the smallest body: 297 - 20 - 272.8
    // leaves 4.2 mm and passes, while 272.9 leaves 4.1 and fails. Across the page, 210 - 20 -
    // 185.8 gives the same 4.2.
    struct Case
    {
        int edit;
        const char* text;
        bool ok;
    } cases[] = {
        {PaperHeightEdit, "49.9", false}, {PaperHeightEdit, "50.0", true},  {PaperHeightEdit, "762.0", true},
        {PaperHeightEdit, "762.1", false}, {PaperWidthEdit, "499.9", true},  {PaperHeightEdit, "", false},
        {TopMarginEdit, "abc", false},    {LeftMarginEdit, "x1", false},    {RightMarginEdit, "-1", false},
        {TopMarginEdit, "0", true},       {BottomMarginEdit, "272.8", true}, {BottomMarginEdit, "272.9", false},
        {LeftMarginEdit, "185.8", true},  {LeftMarginEdit, "185.9", false},
    };
    for (const Case& c : cases)
    {
        // A new dialog for every row, so the other edits hold valid A4 values and the typed text
        // alone decides.
        std::unique_ptr<PageSizeDialog> dialog(A4Dialog());
        bool ok = false;
        Run(dialog.get(), {
                              [&](HWND box) { TypeInto(box, c.edit, c.text);},
                              [&](HWND box) {
                                  ok = ItemEnabled(box, IDOK);
                                  ClickItem(box, IDCANCEL);
                              },
                          });
        EXPECT_EQ(c.ok, ok) << c.edit << " " << c.text;
    }
    // Top and bottom of 200 mm leave no body on a height of 400 mm.
    std::unique_ptr<PageSizeDialog> dialog(A4Dialog());
    // Both flags start at the value that fails the checks below, so steps that did not run are
    // noticed.
    bool ok = true;
    bool stayed = false;
    Run(dialog.get(), {
                          [&](HWND box) {
                              TypeInto(box, TopMarginEdit, "200");
                              TypeInto(box, BottomMarginEdit, "200");
                              // 400 mm is a permitted height in itself. OK is refused because the
                              // two margins of 200 use all of it up.
                              TypeInto(box, PaperHeightEdit, "400");
                          },
                          [&](HWND box) {
                              ok = ItemEnabled(box, IDOK);
                              PressKey(VK_RETURN);
                          },
                          [&](HWND box) {
                              stayed = IsWindowVisible(box) != 0;
                              // Enter has not ended the dialog, so this Cancel is what lets Run
                              // return.
                              ClickItem(box, IDCANCEL);
                          },
                      });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stayed) << "Enter on the disabled OK keeps the dialog";
}

TEST_F(PageDialogsTest, AStoredPaperIndexOutsideTheListIsTakenAsItsNearestEnd)
{
    // -7 is taken as the first paper, and 99 as the user size at the end of the list.
    for (int stored : {-7, 99})
    {
        PageSizeDialog dialog(stored, 4000, 3000, 300, 300, 300, 300, 0);
        // Not -1, which is CB_ERR: a combo box without a selection can then be told from a step
        // that did not run.
        int shown = -2;
        Run(&dialog, {[&](HWND box) {
                shown = PaperShown(box);
                ClickItem(box, IDOK);
            }});
        EXPECT_EQ(stored < 0 ? 0 : UserPaperIndex, shown);
        EXPECT_EQ(stored < 0 ? 0 : UserPaperIndex, dialog.GetPaperIndex());
    }
}

TEST_F(PageDialogsTest, HeaderDialogHidingOnAllPagesDisablesTheRestAndIgnoresTheStart)
{
    MakeMainFrame(60, 40, 900, 680);
    // The arguments are showing on all pages, showing on this page, and the page the headers start
    // on.
    HeaderDialog shown(true, true, 3);
    ASSERT_EQ(IDOK, Run(&shown, {
                            [&](HWND box) {
                                EXPECT_TRUE(ItemChecked(box, AllPagesShowRadio));
                                EXPECT_TRUE(ItemChecked(box, ThisPageShowRadio));
                                EXPECT_EQ("3", ItemText(box, HeaderStartEdit));
                                pn::testing::SaveScreen(ScreenPath("header-dialog").c_str());
                                ClickItem(box, ThisPageHideRadio);
                            },
                            [&](HWND box) { TypeInto(box, HeaderStartEdit, "12"); },
                            [&](HWND box) { ClickItem(box, IDOK); },
                        }));
    // Hiding the header on this page leaves the setting for all pages as it was; the two are
    // answered separately.
    EXPECT_TRUE(shown.GetAll());
    EXPECT_FALSE(shown.GetThisPage());
    EXPECT_EQ(12, shown.GetStartPage());

    HeaderDialog hidden(true, true, 3);
    ASSERT_EQ(IDOK, Run(&hidden, {
                            [&](HWND box) { TypeInto(box, HeaderStartEdit, "abc"); },
                            [&](HWND box) {
                                // While headers are shown, the start page has to be a readable
                                // number for OK to be enabled.
                                EXPECT_FALSE(ItemEnabled(box, IDOK));
                                ClickItem(box, AllPagesHideRadio);
                            },
                            [&](HWND box) {
                                // The loop relies on the control ids from ThisPageShowRadio to
                                // HeaderStartLabel being consecutive. A control whose id is put
                                // between them is expected to be disabled along with the rest.
                                for (int id = ThisPageShowRadio; id <= HeaderStartLabel; ++id)
                                    EXPECT_FALSE(ItemEnabled(box, id)) << id;
                                EXPECT_TRUE(ItemEnabled(box, IDOK)) << "the start no longer counts";
                                PressKey(VK_RETURN);
                            },
                        }));
    EXPECT_FALSE(hidden.GetAll());
    // The unreadable "abc" is dropped and the start page given to the constructor is kept, so
    // hiding the headers does not lose it.
    EXPECT_EQ(3, hidden.GetStartPage());

    // Shown on all pages, an unreadable start ends the dialog as a Cancel would.
    HeaderDialog unreadable(true, true, 3);
    // No Cancel step is needed here: Enter itself ends this dialog, unlike the paper dialog, which
    // stays open while OK is disabled.
    EXPECT_EQ(0, Run(&unreadable, {
                         [&](HWND box) { TypeInto(box, HeaderStartEdit, "x"); },
                         [&](HWND) { PressKey(VK_RETURN); },
                     }));
}

TEST_F(PageDialogsTest, PageNumberDialogTakesAnEmptyFieldAsZero)
{
    MakeMainFrame(60, 40, 900, 680);
    PageNoDialog empty(5);
    ASSERT_EQ(IDOK, Run(&empty, {
                            [&](HWND box) {
                                EXPECT_EQ("5", ItemText(box, PageNoEdit));
                                pn::testing::SaveScreen(ScreenPath("page-number-dialog").c_str());
                                // The empty edit leaves OK enabled and is read as page number 0,
                                // where the paper dialog refuses an empty height.
                                TypeInto(box, PageNoEdit, "");
                            },
                            [&](HWND box) {
                                EXPECT_TRUE(ItemEnabled(box, IDOK));
                                ClickItem(box, IDOK);
                            },
                        }));
    EXPECT_EQ(0, empty.GetStartNumber());

    PageNoDialog typed(1);
    ASSERT_EQ(IDOK, Run(&typed, {
                            [&](HWND box) { TypeInto(box, PageNoEdit, "a"); },
                            [&](HWND box) {
                                EXPECT_FALSE(ItemEnabled(box, IDOK));
                                // The letter has disabled OK; typing digits over it makes the
                                // answer valid again.
                                TypeInto(box, PageNoEdit, "12345");
                            },
                            [&](HWND box) {
                                // The edit itself stops taking characters, so 12345 becomes 123
                                // and the number returned is 123.
                                EXPECT_EQ("123", ItemText(box, PageNoEdit)) << "three digits at most";
                                ClickItem(box, IDOK);
                            },
                        }));
    EXPECT_EQ(123, typed.GetStartNumber());
}

// A page number the document cannot keep (negative, or past 16 bits) is refused, never stored
// wrapped round.
TEST_F(PageDialogsTest, PageNumbersOutsideWhatThePageKeepsAreRefused)
{
    MakeMainFrame(60, 40, 900, 680);
    struct Case
    {
        const char* typed;
        bool accepted;
        // Read for accepted rows alone; the refused ones repeat the dialog's starting value of 3.
        // 65535 is the largest number 16 bits hold, and 70000 kept in them would turn into 70000 -
        // 65536 = 4464.
        int value;
    } cases[] = {{"-1", false, 3}, {"70000", false, 3}, {"65535", true, 65535}, {"0", true, 0}, {"7", true, 7}};
    for (const Case& c : cases)
    {
        HeaderDialog dialog(true, true, 3);
        bool okEnabled = false;
        const INT_PTR result = Run(&dialog, {
                                               [&](HWND box) { TypeInto(box, HeaderStartEdit, c.typed); },
                                               [&](HWND box) {
                                                   okEnabled = ItemEnabled(box, IDOK);
                                                   // Enter ends the header dialog whether or not the
                                                   // number is accepted, so the result tells the two
                                                   // apart: IDOK or 0.
                                                   PressKey(VK_RETURN);
                                               },
                                           });
        EXPECT_EQ(okEnabled, c.accepted) << c.typed;
        EXPECT_EQ(result, c.accepted ? IDOK : 0) << c.typed;
        if (c.accepted)
        {
            EXPECT_EQ(dialog.GetStartPage(), c.value) << c.typed;
        }
    }

    // Three characters at most: "-12" fits, and is no first page number either.
    PageNoDialog negative(5);
    // Starts as true, so the check at the end fails unless the second step has seen OK disabled.
    bool okEnabled = true;
    EXPECT_EQ(0, Run(&negative, {
                         [&](HWND box) { TypeInto(box, PageNoEdit, "-12"); },
                         [&](HWND box) {
                             okEnabled = ItemEnabled(box, IDOK);
                             // Enter must not bring the number through. The Cancel step after it
                             // ends the dialog if it is still open, and the result has to be 0.
                             PressKey(VK_RETURN);
                         },
                         [&](HWND box) { ClickItem(box, IDCANCEL); },
                     }));
    EXPECT_FALSE(okEnabled);
}

TEST_F(PageDialogsTest, NewLayoutNameIsNeededAndKeptToThirtyTwoBytes)
{
    MakeMainFrame(60, 40, 900, 680);
    DefLayoutDialog dialog;
    ASSERT_EQ(IDOK, Run(&dialog, {
                            [&](HWND box) {
                                // A new layout has no name at first, so OK is disabled until
                                // something is typed.
                                EXPECT_FALSE(ItemEnabled(box, IDOK));
                                // The text goes to whichever control has the focus, so this also
                                // needs the name edit to have it when the dialog opens.
                                TypeText("縦書き二段組のレイアウトです。さらに長い名前");
                            },
                            [&](HWND box) {
                                EXPECT_TRUE(ItemEnabled(box, IDOK));
                                pn::testing::SaveScreen(ScreenPath("new-layout-dialog").c_str());
                                PressKey(VK_RETURN);
                            },
                        }));
    // The typed name has 22 characters of two bytes each, 44 bytes. The first 16 characters fill
    // the 32 bytes, and the cut falls between two characters.
    EXPECT_STREQ("縦書き二段組のレイアウトです。さ", dialog.GetName());
}

TEST_F(PageDialogsTest, NewSectionStartsAtTheNextPageUnlessThePreviousIsChosen)
{
    MakeMainFrame(60, 40, 900, 680);
    // Enter without any choice must give the preset answer, a section after the current page.
    NewSectionDialog next;
    ASSERT_EQ(IDOK, Run(&next, {[&](HWND box) {
                            EXPECT_TRUE(ItemChecked(box, NextPageRadio));
                            pn::testing::SaveScreen(ScreenPath("new-section-dialog").c_str());
                            PressKey(VK_RETURN);
                        }}));
    EXPECT_TRUE(next.GetAfter());
    NewSectionDialog before;
    ASSERT_EQ(IDOK, Run(&before, {
                            [&](HWND box) { ClickItem(box, PreviousPageRadio); },
                            [&](HWND box) { ClickItem(box, IDOK); },
                        }));
    // GetAfter is the whole answer of this dialog: true for the next page, false for the previous
    // one.
    EXPECT_FALSE(before.GetAfter());
}

// Two documents: the first with its standard one-flow layout and a copy of it, the second with
// its own standard layout.
class LayoutDialogsTest : public PageDialogsTest
{
protected:
    void SetUp() override
    {
        PageDialogsTest::SetUp();
        first_ = AddDocument(Document::CreateNew());
        second_ = AddDocument(Document::CreateNew());
        // Checked before first_ is used below. A failed ASSERT leaves SetUp early, and TearDown
        // then finds copy_ still null.
        ASSERT_NE(first_, nullptr);
        ASSERT_NE(second_, nullptr);
        Layout* standard = first_->GetBody()->FirstSection()->GetLayout();
        copy_ = Layout::LayoutCopy(first_->GetBody(), standard, "二段");
        ASSERT_NE(copy_, nullptr);
        // The test holds a use of the copy, as no section of the document has been given it.
        // TearDown gives the use back.
        copy_->AddUse();
    }
    void TearDown() override
    {
        // Released while its document still exists, because the base class's TearDown deletes the
        // documents.
        if (copy_)
            copy_->Release();
        PageDialogsTest::TearDown();
    }

    Document* first_ = nullptr;
    Document* second_ = nullptr;
    Layout* copy_ = nullptr;
};

TEST_F(LayoutDialogsTest, ChangeLayoutShowsTheCatalogAndRefusesTooFewFlows)
{
    MakeMainFrame(60, 40, 900, 680);
    Layout* current = first_->GetBody()->FirstSection()->GetLayout();
    const int count = LayoutCatalog::Count();
    // At least the standard layouts of the two documents and the copy made in SetUp.
    ASSERT_GE(count, 3);
    // Entries are looked up by layout here and below, so the tests do not depend on the order of
    // the catalog.
    const int currentEntry = LayoutCatalog::IndexOfLayout(current);

    // Two flows must stay: no catalog layout of one flow can be chosen, and a double-click on
    // one ends the dialog without a choice.
    ChangeLayoutDialog refusing(current, 2, 2);
    // The dialog is asked to keep two flows. The current layout is selected at the start but has
    // one flow, shown padded as "   1", so OK is disabled even for it.
    EXPECT_EQ(0, Run(&refusing, {[&](HWND box) {
                         EXPECT_EQ(count, SendDlgItemMessageA(box, LayoutList, LB_GETCOUNT, 0, 0));
                         EXPECT_EQ(currentEntry, SendDlgItemMessageA(box, LayoutList, LB_GETCURSEL, 0, 0));
                         EXPECT_EQ("   1", ItemText(box, ChosenFlowCountText));
                         EXPECT_EQ(LayoutCatalog::EntryName(currentEntry), ItemText(box, CurrentLayoutText));
                         EXPECT_EQ("2", ItemText(box, SlotCountText));
                         EXPECT_EQ("2", ItemText(box, KeptFlowCountText));
                         EXPECT_FALSE(ItemEnabled(box, IDOK));
                         pn::testing::SaveScreen(ScreenPath("change-layout-dialog").c_str());
                         RECT rect;
                         GetWindowRect(GetDlgItem(box, LayoutList), &rect);
                         // A point just inside the list's top left corner, on its first entry.
                         // Both clicks go to the same spot so that Windows joins them into a
                         // double-click.
                         POINT first = {rect.left + 10, rect.top + 6};
                         pn::testing::Click(first);
                         pn::testing::Click(first);
                     }}));

    // With one flow to keep, a one-flow layout is enough, and the other document's standard layout
    // can be chosen.
    ChangeLayoutDialog choosing(current, 1, 1);
    std::string document;
    const int otherEntry = LayoutCatalog::IndexOfLayout(second_->GetBody()->FirstSection()->GetLayout());
    ASSERT_EQ(1, Run(&choosing, {
                         [&](HWND box) { ChooseWithKeys(box, LayoutList, otherEntry, LB_GETCURSEL); },
                         [&](HWND box) {
                             // Choosing an entry also shows the title of the document it belongs
                             // to. It is copied here for the check after the dialog has closed.
                             document = ItemText(box, ChosenDocumentText);
                             EXPECT_TRUE(ItemEnabled(box, IDOK));
                             ClickItem(box, ThisPageOnlyCheck);
                         },
                         [&](HWND box) { ClickItem(box, IDOK); },
                     }));
    EXPECT_EQ(second_->GetTitle(), document);
    EXPECT_EQ(otherEntry, choosing.GetChosenEntry());
    EXPECT_TRUE(choosing.GetThisPageOnly());
}

TEST_F(LayoutDialogsTest, ChangeLayoutWithoutASelectionCannotEndWithOk)
{
    // A layout that is in no catalog entry leaves the list without a selection.
    ChangeLayoutDialog dialog(nullptr, 0, 1);
    // Enter with nothing selected ends the dialog with 0, so no Cancel step follows.
    EXPECT_EQ(0, Run(&dialog, {[&](HWND box) {
                         EXPECT_EQ(LB_ERR, SendDlgItemMessageA(box, LayoutList, LB_GETCURSEL, 0, 0));
                         EXPECT_FALSE(ItemEnabled(box, IDOK));
                         PressKey(VK_RETURN);
                     }}));
    // -1 stands for no choice, as 0 is a valid entry.
    EXPECT_EQ(-1, dialog.GetChosenEntry());
}

TEST_F(LayoutDialogsTest, RenameShowsTheChosenNameAndNeedsANewOne)
{
    MakeMainFrame(60, 40, 900, 680);
    const int copyEntry = LayoutCatalog::IndexOfLayout(copy_);
    ChangeLayoutNameDialog dialog;
    ASSERT_EQ(1, Run(&dialog, {
                         [&](HWND box) {
                             // The dialog opens with the first entry selected and its name already
                             // in the edit.
                             EXPECT_EQ(0, SendDlgItemMessageA(box, RenameLayoutList, LB_GETCURSEL, 0, 0));
                             EXPECT_EQ(LayoutCatalog::EntryName(0), ItemText(box, NewLayoutNameEdit));
                             ChooseWithKeys(box, RenameLayoutList, copyEntry, LB_GETCURSEL);
                         },
                         [&](HWND box) {
                             // Moving the selection replaces the text of the edit with the name of
                             // the newly selected layout, so a new name has to be typed after the
                             // choice and not before.
                             EXPECT_EQ("二段", ItemText(box, NewLayoutNameEdit));
                             pn::testing::SaveScreen(ScreenPath("rename-layout-dialog").c_str());
                             TypeInto(box, NewLayoutNameEdit, "");
                         },
                         [&](HWND box) {
                             // An empty name disables OK; the next text enables it again.
                             EXPECT_FALSE(ItemEnabled(box, IDOK));
                             TypeInto(box, NewLayoutNameEdit, "三段");
                         },
                         [&](HWND box) { ClickItem(box, IDOK); },
                     }));
    // The dialog returns the entry and the new name together, so the name belongs to the layout
    // selected last.
    EXPECT_EQ(copyEntry, dialog.GetChosenEntry());
    EXPECT_STREQ("三段", dialog.GetNewName());

    ChangeLayoutNameDialog emptied;
    // With the name emptied, Enter ends the dialog with 0, as a Cancel would, and no further step
    // is needed.
    EXPECT_EQ(0, Run(&emptied, {
                         [&](HWND box) { TypeInto(box, NewLayoutNameEdit, ""); },
                         [&](HWND) { PressKey(VK_RETURN); },
                     }));
}

} // namespace
