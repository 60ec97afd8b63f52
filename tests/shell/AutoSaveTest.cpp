// The auto-save: its dialog answered with clicks and keys, the minute timer on the virtual clock,
// the idle step's gates, the questions, and files that stay readable when a save fails midway.
#include "tests/document/DocumentTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <cerrno>

#include "platform/testing/FileFaults.h"
#include "shell/AutoSave.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"

using dialogtest::ClickItem;
using dialogtest::ItemChecked;
using dialogtest::ItemEnabled;
using dialogtest::ItemText;

namespace {

constexpr int CommandAutoSave = 0x200A;
// Milliseconds, the unit of the virtual clock; tests go one unit short of a period to find its
// exact end.
constexpr DWORD Minute = 60000;

class AutoSaveTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        RegisterResources();
        shelltest::ResetSettings();
        ResetAutoSave();
        frame_ = shelltest::MakeStandInFrame();
        // The tests of a due save start with the frame active and not minimised. The one that
        // minimises it restores and activates it again before expecting a save.
        SetActiveWindow(frame_);
    }
    void TearDown() override
    {
        ResetAutoSave();
        DestroyWindow(frame_);
        // The global handle is cleared once its window is destroyed, so that later code does not
        // find a dead window.
        MainFrameHandle = nullptr;
        shelltest::ResetSettings();
        DocumentTest::TearDown();
    }

    // A titled document saved once, then changed (when `modified`).
    Document* Saved(const std::string& name, const char* text, bool modified)
    {
        Document* document = NewDocumentWith(text);
        EXPECT_TRUE(document->SetPath(folder.Program(name).c_str()));
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        if (modified)
        {
            TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
            // The added letter tells the two saves apart on disk: a file reading 本文 holds the
            // first save, one reading 本文z the save under test.
            CharCode code = 'z';
            end->Insert(&code, 1, GetEmptyDeriv(true));
            // CreateEndPos hands over a position that the caller has to delete.
            delete end;
            document->GetBody()->SetModified(true);
        }
        return document;
    }
    std::string TextOnDisk(const std::string& name)
    {
        // Reads the file into a second, separate document, so the answer comes from the disk and
        // not from the document still open. A file that cannot be opened gives a marker text,
        // which fails a comparison instead of stopping the test.
        Document* read = Document::Open(folder.Program(name).c_str());
        if (read == nullptr)
            return "<unreadable>";
        std::string text = MainText(read);
        delete read;
        return text;
    }
    static void MakeDue()
    {
        AutoSaveEnabled = 1;
        RestartAutoSaveTimer();
        // The frequency counts minutes: the default of 5 lets 300000 ms pass, after which the
        // timer has marked a save as due. Nothing is saved yet; that is left to RunDueAutoSave.
        pn::testing::RunFor(AutoSaveFrequency * Minute);
        // An assertion in a helper leaves only the helper. The test goes on, with the failure
        // recorded.
        ASSERT_TRUE(GetAutoSaveDue());
    }
    static void TypeInto(HWND dialog, int id, const char* text)
    {
        SetFocus(GetDlgItem(dialog, id));
        // Selects the whole field, so that the typing replaces the old text. An empty text has
        // nothing to type, and the selection is removed with the Delete key instead.
        SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
        if (text[0] == 0)
            pn::testing::PressKey(VK_DELETE);
        else
            pn::testing::TypeText(text);
    }
    static void Step(std::function<void()> step)
    {
        // The step is moved into the callback because it runs after Step has returned. Returning
        // true ends the waiting, so a step runs once.
        pn::testing::WhenIdle([step = std::move(step)] {
            step();
            return true;
        });
    }

    HWND frame_ = nullptr;
};

TEST_F(AutoSaveTest, TheDialogEditsTheThreeSettingsAndRestartsTheCountdown)
{
    bool confirmAtFirst = true, periodAtFirst = true, confirmAfterCheck = false;
    // Collects whether OK is enabled after the three entries in turn: 0, an empty field and 123.
    // The first two must disable it.
    std::vector<bool> ok;
    std::string period, limited;
    const std::string shot = shelltest::ScreenPath("auto-save");
    dialogtest::WhenBoxAppears("自動保存", [&](HWND box) {
        period = ItemText(box, AutoSavePeriodEdit);
        confirmAtFirst = ItemEnabled(box, AutoSaveConfirmCheck);
        periodAtFirst = ItemEnabled(box, AutoSavePeriodEdit);
        ClickItem(box, AutoSaveCheck);
        // Each further step is set from inside the one before. That way the input of one step has
        // been handled before the next reads the controls, and the steps cannot change places.
        Step([&, box] {
            confirmAfterCheck = ItemEnabled(box, AutoSaveConfirmCheck);
            TypeInto(box, AutoSavePeriodEdit, "0");
            Step([&, box] {
                ok.push_back(ItemEnabled(box, IDOK));
                TypeInto(box, AutoSavePeriodEdit, "");
                Step([&, box] {
                    ok.push_back(ItemEnabled(box, IDOK));
                    TypeInto(box, AutoSavePeriodEdit, "123");
                    ClickItem(box, AutoSaveConfirmCheck);
                    Step([&, box] {
                        limited = ItemText(box, AutoSavePeriodEdit);
                        ok.push_back(ItemEnabled(box, IDOK));
                        pn::testing::SaveScreen(shot.c_str());
                        ClickItem(box, IDOK);
                    });
                });
            });
        });
    });
    // Runs the dialog modally: the nested steps above all happen inside this call, and the checks
    // below see the state after OK.
    TheMainFrame()->RouteCommand(CommandAutoSave, 0, 0);
    EXPECT_EQ("5", period);
    EXPECT_FALSE(confirmAtFirst);
    EXPECT_FALSE(periodAtFirst);
    EXPECT_TRUE(confirmAfterCheck);
    EXPECT_EQ((std::vector<bool>{false, false, true}), ok);
    EXPECT_EQ("12", limited) << "two digits at most";
    EXPECT_EQ(1, AutoSaveEnabled);
    EXPECT_EQ(1, AutoSaveConfirm);
    EXPECT_EQ(12, AutoSaveFrequency);
    EXPECT_TRUE(IsAutoSaveTimerRunning());
    EXPECT_EQ(12, GetAutoSaveCountdown());

    // Cancel keeps everything, also the countdown that runs.
    pn::testing::RunFor(3 * Minute);
    dialogtest::WhenBoxAppears("自動保存", [](HWND box) {
        ClickItem(box, AutoSaveCheck);
        Step([] { pn::testing::PressKey(VK_ESCAPE); });
    });
    TheMainFrame()->RouteCommand(CommandAutoSave, 0, 0);
    EXPECT_EQ(1, AutoSaveEnabled);
    // The countdown stood at 12 and three minutes have passed, so 9 are left. A cancelled dialog
    // that restarted the timer would show 12 again.
    EXPECT_EQ(9, GetAutoSaveCountdown());
}

TEST_F(AutoSaveTest, ModifiedDocumentsAreSavedEveryPeriodWithoutAQuestion)
{
    Document* changed = Saved("changed.pn", "本文", true);
    Saved("same.pn", "そのまま", false);
    // Taken before the round to compare with the file afterwards. Writing into the file would
    // change its time; replacing it by a new one would change its inode number.
    struct stat before = {};
    stat(folder.Host("same.pn").c_str(), &before);

    AutoSaveEnabled = 1;
    RestartAutoSaveTimer();
    pn::testing::RunFor(4 * Minute);
    EXPECT_FALSE(GetAutoSaveDue());
    pn::testing::RunFor(Minute);
    ASSERT_TRUE(GetAutoSaveDue());
    // The timer only marks the save as due. This call, standing for the idle step, does the saving
    // and clears the mark.
    RunDueAutoSave();
    EXPECT_FALSE(GetAutoSaveDue());
    EXPECT_FALSE(changed->GetBody()->IsModified());
    EXPECT_EQ("本文z", TextOnDisk("changed.pn"));
    struct stat after = {};
    stat(folder.Host("same.pn").c_str(), &after);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec) << "an unmodified document is left alone";
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_TRUE(ShownMessages().empty());

    // The next period runs on without another restart: one millisecond before its five minutes are
    // over nothing is due, and the last millisecond makes it so.
    pn::testing::RunFor(5 * Minute - 1);
    EXPECT_FALSE(GetAutoSaveDue());
    pn::testing::RunFor(1);
    EXPECT_TRUE(GetAutoSaveDue());
}

TEST_F(AutoSaveTest, NoTimerRunsWhileTheSettingIsOff)
{
    // The reset has left the setting off, so asking for a restart must not start a timer.
    RestartAutoSaveTimer();
    EXPECT_FALSE(IsAutoSaveTimerRunning());
    pn::testing::RunFor(20 * Minute);
    EXPECT_FALSE(GetAutoSaveDue());
}

TEST_F(AutoSaveTest, ADueSaveWaitsForADialogToCloseAndForTheWindowToBeRestored)
{
    Document* changed = Saved("a.pn", "本文", true);
    MakeDue();
    // Without a responder the message opens a real dialog, whose modal loop this test needs.
    SetMessageResponder(nullptr);
    bool modifiedInside = false;
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, [&](HWND) {
        // Called from within the message's modal loop. The result is read before Enter closes the
        // box, so a save made after closing could not be mistaken for one made here.
        RunDueAutoSave();
        modifiedInside = changed->GetBody()->IsModified();
        pn::testing::PressKey(VK_RETURN);
    });
    ShowMessage("お知らせ", MB_OK);
    EXPECT_TRUE(modifiedInside) << "no save inside another modal loop";
    // The mark stays set when a save is put off, so the save follows at the next chance and not a
    // whole period later.
    EXPECT_TRUE(GetAutoSaveDue());

    ShowWindow(frame_, SW_MINIMIZE);
    RunDueAutoSave();
    EXPECT_TRUE(changed->GetBody()->IsModified());
    EXPECT_TRUE(GetAutoSaveDue());
    ShowWindow(frame_, SW_RESTORE);
    SetActiveWindow(frame_);
    RunDueAutoSave();
    EXPECT_FALSE(changed->GetBody()->IsModified());
    EXPECT_FALSE(GetAutoSaveDue());
}

TEST_F(AutoSaveTest, WithConfirmationEachDocumentIsAskedAndCancelStopsTheRest)
{
    Document* first = Saved("first.pn", "一", true);
    Document* second = Saved("second.pn", "二", true);
    AutoSaveConfirm = 1;
    MakeDue();
    SetMessageResponder(nullptr);
    std::vector<std::string> asked;
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, [&](HWND box) {
        asked.push_back(ItemText(box, 1000));
        pn::testing::PressKey(VK_ESCAPE);
    });
    RunDueAutoSave();
    // Documents are taken newest first, so the question is about second.pn, the one opened last.
    // Cancelling it means first.pn is never asked about.
    EXPECT_EQ((std::vector<std::string>{"「second.pn」の変更内容を保存しますか?"}), asked);
    EXPECT_TRUE(first->GetBody()->IsModified());
    EXPECT_TRUE(second->GetBody()->IsModified());
    EXPECT_FALSE(GetAutoSaveDue()) << "cleared although cancelled";

    // The cancelled round has cleared the mark, so another full period has to pass before there is
    // something to answer.
    MakeDue();
    asked.clear();
    auto answerYes = [&](HWND box) {
        asked.push_back(ItemText(box, 1000));
        ClickItem(box, IDYES);
    };
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, answerYes);
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, [&](HWND box) {
        pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, answerYes);
        answerYes(box);
    });
    RunDueAutoSave();
    EXPECT_EQ(2u, asked.size());
    EXPECT_FALSE(first->GetBody()->IsModified());
    EXPECT_FALSE(second->GetBody()->IsModified());
}

TEST_F(AutoSaveTest, ASaveThatFailsMidwayLeavesTheLastGoodFileReadable)
{
    Document* document = Saved("a.pn", "最後に保存した本文", true);
    const size_t size = folder.ReadBytes("a.pn").size();
    struct Fault {
        // A budget of -1 leaves writing alone and a rename of 0 leaves renaming alone, so a case
        // brings in one kind of fault at a time.
        long writeBudget;
        int rename;
    };
    std::vector<Fault> faults;
    std::string lastGood = "最後に保存した本文";
    // Goes through the write in steps of 16 bytes, from failing at once to past the old file's
    // size, since the new text is longer by a letter. A file of 1000 bytes gives the budgets 0, 16
    // and so on to 1056, which is 67 cases.
    for (long budget = 0; budget <= long(size) + 64; budget += 16)
        faults.push_back({budget, 0});
    faults.push_back({-1, 1});
    faults.push_back({-1, 2});
    for (const Fault& fault : faults)
    {
        ClearMessages();
        if (fault.writeBudget >= 0)
            pn::testing::FailFileWritesAfter(fault.writeBudget);
        if (fault.rename > 0)
            pn::testing::FailRename(fault.rename);
        MakeDue();
        RunDueAutoSave();
        // Faults are lifted before the file is read back, so that the check itself does not run
        // into them.
        pn::testing::ResetFileFaults();
        const std::string text = TextOnDisk("a.pn");
        // The document's own flag says whether the save went through. The file must agree with it:
        // the new text after a success, the last good one after a failure.
        const bool saved = !document->GetBody()->IsModified();
        if (saved)
            lastGood = "最後に保存した本文z";
        EXPECT_EQ(lastGood, text) << "budget " << fault.writeBudget << " rename " << fault.rename;
        // A success clears the flag, and an unmodified document would be passed over in the next
        // case. A failure leaves it set already.
        if (saved)
            document->GetBody()->SetModified(true);
    }
}

// A document whose save fails, and an untitled one whose save dialog is cancelled, are left for
// the next round; the documents after them in the round are saved all the same. The dialog says
// which document it asks a name for.
TEST_F(AutoSaveTest, ADocumentThatIsNotSavedNeverStopsTheOthersAndIsTriedAgainNextRound)
{
    RegisterResources();
    Document* last = Saved("last.pn", "最後", true);
    Document* untitled = NewDocumentWith("無名の本文");
    Document* failing = Saved("failing.pn", "失敗", true);
    // The order of creation matters: newest first, the round meets failing.pn, then the untitled
    // document, then last.pn. The saved last.pn thus shows that neither of the two before it ended
    // the round.
    ASSERT_EQ(GetFirstDocument(), failing) << "the round starts with the newest";
    // Its file refuses to be written in this round: the check whether it is there, then the one
    // whether it may be written. (Making it read-only would change the file's change time, and
    // the auto-save would pass it over as written by another program.)
    pn::testing::FailAccess(2, EACCES);

    std::vector<std::string> captions;
    const std::string shot = shelltest::ScreenPath("auto-save-name");
    auto cancelTheName = [&](HWND dialog) {
        char caption[64];
        GetWindowTextA(dialog, caption, sizeof caption);
        captions.push_back(caption);
        if (captions.size() == 1)
            pn::testing::SaveScreen(shot.c_str());
        pn::testing::PressKey(VK_ESCAPE);
    };
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, cancelTheName);
    MakeDue();
    RunDueAutoSave();
    EXPECT_EQ((std::vector<std::string>{"自動保存: 無名"}), captions);
    EXPECT_EQ("「failing.pn」は読込み専用のため保存できません。", LastMessage());
    EXPECT_TRUE(failing->GetBody()->IsModified());
    EXPECT_TRUE(untitled->GetBody()->IsModified());
    EXPECT_FALSE(last->GetBody()->IsModified()) << "saved after the two that were not";
    EXPECT_EQ("最後z", TextOnDisk("last.pn"));
    EXPECT_FALSE(GetAutoSaveDue());

    // Once the file can be written, the next round saves it.
    pn::testing::ResetFileFaults();
    // The earlier hook has served its one dialog, so the name question of this round needs its
    // own.
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, cancelTheName);
    MakeDue();
    RunDueAutoSave();
    EXPECT_FALSE(failing->GetBody()->IsModified());
    EXPECT_EQ("失敗z", TextOnDisk("failing.pn"));
    EXPECT_EQ(2u, captions.size()) << "the untitled document is asked again";
    EXPECT_TRUE(untitled->GetBody()->IsModified());
}

// A document whose file another program wrote since it was read is not written over by the
// auto-save and nobody is asked: it waits, round after round, with a note on the message bar,
// while the others are saved. Once the person has saved it, the auto-save saves it again.
TEST_F(AutoSaveTest, ADocumentWhoseFileAnotherProgramWroteIsLeftWithANoteAndTheOthersAreSaved)
{
    // Made first and therefore reached last in a round: its save shows that the skipped document
    // did not hold up the others.
    Document* other = Saved("other.pn", "ほか", true);
    Document* changed = Saved("changed.pn", "本文", true);
    folder.WriteBytes("changed.pn", "another program's version");
    const std::string note = "「changed.pn」は他のプログラムによって変更されているため、自動保存しませんでした。";
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        MakeDue();
        RunDueAutoSave();
        EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
        EXPECT_EQ(note, MessageBarText());
        EXPECT_TRUE(changed->GetBody()->IsModified());
        EXPECT_EQ("another program's version", folder.ReadBytes("changed.pn"));
        EXPECT_FALSE(other->GetBody()->IsModified());
        EXPECT_EQ("ほかz", TextOnDisk("other.pn"));
        // Gives the second round something to save again; without this the check that the others
        // are saved would prove nothing the second time.
        other->GetBody()->SetModified(true);
    }

    // A save by command may ask, unlike the auto-save, and the answer is yes. Afterwards the file
    // on disk is the document's own again, so the round below saves without a note.
    AnswerMessages(IDYES);
    EXPECT_EQ(1, changed->HandleCommand(0, Document::CommandSave));
    ASSERT_EQ(1u, ShownMessages().size());
    EXPECT_EQ("「changed.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?",
              ShownMessages()[0].text);
    ClearMessages();
    changed->GetBody()->SetModified(true);
    MakeDue();
    RunDueAutoSave();
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_FALSE(changed->GetBody()->IsModified());
    EXPECT_EQ("本文z", TextOnDisk("changed.pn"));
}

// A file another program writes while the auto-save writes the new one is not written over
// either: the new file goes again, nobody is asked, and the same note tells of it.
TEST_F(AutoSaveTest, AFileAnotherProgramWritesWhileTheAutoSaveWritesIsLeftWithTheNote)
{
    Document* changed = Saved("changed.pn", "本文", true);
    // The new file is written whole and about to go to the disk.
    pn::testing::WhenFileStep(2, [&] { folder.WriteBytes("changed.pn", "another program's version"); });
    MakeDue();
    RunDueAutoSave();
    pn::testing::ResetFileFaults();
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_EQ(std::string("「changed.pn」は他のプログラムによって変更されているため、自動保存しませんでした。"), MessageBarText());
    EXPECT_TRUE(changed->GetBody()->IsModified());
    EXPECT_EQ("another program's version", folder.ReadBytes("changed.pn"));
    // The new file is written beside the old one and has to be removed when it is not used, so the
    // folder must hold the document alone.
    EXPECT_EQ((std::vector<std::string>{"changed.pn"}), FolderNames()) << "the new file went";
}

} // namespace
