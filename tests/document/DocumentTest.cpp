// Documents: unique titles, paths that do not fit, the command states, the save prompt on close,
// save-as for untitled documents, revert and the print range.

#include "tests/document/DocumentTestSupport.h"

#include "platform/dialogs/FileDialog.h"

#include <cstring>

namespace {

// Drives documents through the same calls the program uses and checks the outcome in the document
// list, the scratch folder and the log of shown messages. Most tests start from NewDocumentWith,
// which returns a listed, untitled document already marked modified, and then call a method
// directly or go through HandleCommand, where a first argument of 7 asks for a command's state and
// 0 carries it out. Replies to message boxes and dialogs are arranged before the call that raises
// them, because the call returns only after they are answered. Close and Revert can destroy the
// document, so its pointer is then only compared against the list.
bool IsOpen(Document* document)
{
    // Only addresses are compared, so a pointer to a document that has already been destroyed can
    // be passed in.
    for (Document* each = GetFirstDocument(); each; each = each->NextLink())
        if (each == document)
            return true;
    return false;
}

TEST_F(DocumentTest, UntitledDocumentsAreNumberedAndANumberIsReusedAfterAClose)
{
    Document* first = AddDocument(Document::CreateNew());
    Document* second = AddDocument(Document::CreateNew());
    Document* third = AddDocument(Document::CreateNew());
    EXPECT_STREQ(first->GetTitle(), "無名");
    EXPECT_STREQ(second->GetTitle(), "無名<2>");
    EXPECT_STREQ(third->GetTitle(), "無名<3>");
    second->Close();
    EXPECT_FALSE(IsOpen(second));
    Document* fourth = AddDocument(Document::CreateNew());
    // The lowest free number is taken, not the next one: with the plain title and <3> still in
    // use, the new document gets <2>.
    EXPECT_STREQ(fourth->GetTitle(), "無名<2>");
}

TEST_F(DocumentTest, TwoFilesOfOneNameInDifferentFoldersGetDistinctTitles)
{
    Document* first = NewDocumentWith("");
    Document* second = NewDocumentWith("");
    ASSERT_TRUE(first->SetPath("Z:\\one\\report.pn"));
    ASSERT_TRUE(second->SetPath("Z:\\two\\report.pn"));
    EXPECT_STREQ(first->GetTitle(), "report.pn");
    // Only the title has to be unique. The number is added to what is displayed, and the path
    // below keeps the real file name.
    EXPECT_STREQ(second->GetTitle(), "report.pn<2>");
    EXPECT_STREQ(second->GetPath(), "Z:\\two\\report.pn");
}

TEST_F(DocumentTest, APathThatDoesNotFitIsRefusedNotCut)
{
    Document* document = NewDocumentWith("");
    std::string fits(Document::MaxPathBytes, 'a');
    ASSERT_TRUE(document->SetPath(fits.c_str()));
    // A double-byte file name one byte too long.
    std::string tooLong;
    // Each character adds two bytes, so the length stops at the first even number above
    // MaxPathBytes.
    while (tooLong.size() < size_t(Document::MaxPathBytes + 1))
        tooLong += "漢";
    EXPECT_FALSE(document->SetPath(tooLong.c_str()));
    EXPECT_EQ(document->GetPath(), fits) << "the old path stays";

    EXPECT_EQ(Document::Open(tooLong.c_str()), nullptr);
    // Both the opening bracket and the character take two bytes in Shift-JIS, so four bytes cover
    // the bracket and the start of the name.
    EXPECT_EQ(LastMessage().substr(0, 4), "「漢") << "the open failure, with the name";
}

TEST_F(DocumentTest, ATitleWithItsNumberIsCutAt271Bytes)
{
    std::string name;
    // Ends at exactly 270 bytes, 135 characters of two bytes. Adding "<2>" would give 273, so the
    // cut at 271 leaves only the "<". The second byte of this character is 0x5C, the same as a
    // backslash, so a title taken from the path byte by byte would lose the name.
    while (name.size() < 270)
        name += "表";
    Document* first = NewDocumentWith("");
    Document* second = NewDocumentWith("");
    ASSERT_TRUE(first->SetPath(name.c_str()));
    ASSERT_TRUE(second->SetPath(name.c_str()));
    EXPECT_EQ(std::string(second->GetTitle()), name + "<");
}

TEST_F(DocumentTest, SaveAndRevertStatesFollowModifiedPathAndSaving)
{
    struct Case {
        bool modified;
        bool titled;
        int save;
        int revert;
    };
    const Case cases[] = {
        {false, false, 1, 1},
        {true, false, 0, 1},
        {false, true, 1, 1},
        {true, true, 0, 0},
    };
    // A state of 0 means the command is available and 1 that it is not. Save depends on the
    // modified flag alone, since an untitled document can still go to Save As, while Revert also
    // needs a path to read from.
    for (const Case& each : cases)
    {
        SCOPED_TRACE(testing::Message() << "modified " << each.modified << " titled " << each.titled);
        Document* document = NewDocumentWith("");
        if (each.titled)
            document->SetPath(folder.Program("a.pn").c_str());
        // Set explicitly in both directions, because NewDocumentWith leaves the document modified.
        document->GetBody()->SetModified(each.modified);
        EXPECT_EQ(document->HandleCommand(7, Document::CommandSave), each.save);
        EXPECT_EQ(document->HandleCommand(7, Document::CommandRevert), each.revert);
        EXPECT_EQ(document->HandleCommand(7, Document::CommandSaveAs), 0);
        EXPECT_EQ(document->HandleCommand(7, Document::CommandClose), 0);
        EXPECT_EQ(document->HandleCommand(7, Document::CommandSearchForward), 1) << "no search text yet";
        // Deleted directly rather than closed, so the modified cases raise no save prompt.
        delete document;
    }
}

TEST_F(DocumentTest, SavingAnUnchangedDocumentIsRefusedWithABeep)
{
    Document* document = NewDocumentWith("");
    document->GetBody()->SetModified(false);
    const int beeps = pn::testing::BeepCount();
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
    EXPECT_EQ(pn::testing::BeepCount(), beeps + 1);
}

TEST_F(DocumentTest, SavingAnUntitledDocumentRunsSaveAs)
{
    RegisterResources();
    Document* document = NewDocumentWith("x");
    // The placeholder shows whether the dialog came up: the callback overwrites it with the name
    // field's text, so a dialog that never appeared would leave "?" and fail the check below.
    std::string name = "?";
    pn::testing::WhenWindowAppears(WC_DIALOG, "名前を付けて保存", [&](HWND dialog) {
        char text[64];
        GetDlgItemTextA(dialog, pn::dialogs::FileDialog::kNameId, text, sizeof text);
        name = text;
        pn::testing::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
    EXPECT_EQ(name, "") << "the untitled document's pattern filters the list";
    EXPECT_TRUE(document->GetBody()->IsModified());
    EXPECT_FALSE(document->IsSaving());
}

TEST_F(DocumentTest, SaveAsWritesUnderTheChosenName)
{
    RegisterResources();
    Document* document = NewDocumentWith("x");
    ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
    // Enter accepts the name the dialog proposes, which for a titled document is its current one,
    // so the file appears as a.pn.
    pn::testing::WhenWindowAppears(WC_DIALOG, "名前を付けて保存", [](HWND) { pn::testing::PressKey(VK_RETURN); });
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSaveAs), 1);
    EXPECT_TRUE(folder.Exists("a.pn"));
    EXPECT_FALSE(document->GetBody()->IsModified());
    EXPECT_FALSE(document->IsSaving());
}

TEST_F(DocumentTest, TheSavePromptOnClose)
{
    struct Case {
        int answer;
        bool stays;
        bool saved;
    };
    const Case cases[] = {{IDYES, false, true}, {IDNO, false, false}, {IDCANCEL, true, false}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.answer);
        // A separate name for each answer keeps the file written in the Yes case from being
        // mistaken for a save in a later one.
        std::string name = "close" + std::to_string(each.answer) + ".pn";
        Document* document = NewDocumentWith("x");
        ASSERT_TRUE(document->SetPath(folder.Program(name).c_str()));
        AnswerMessages(each.answer);
        document->Close();
        EXPECT_EQ(IsOpen(document), each.stays);
        EXPECT_EQ(folder.Exists(name), each.saved);
        EXPECT_EQ(ShownMessages().front().text, "「" + name + "」の変更内容を保存しますか?");
        // 0x23 is MB_YESNOCANCEL (0x03) with MB_ICONQUESTION (0x20).
        EXPECT_EQ(ShownMessages().front().type, 0x23u);
        // Empties the log so that front() is the next case's own prompt, and drops the scripted
        // answer.
        ClearMessages();
    }
}

TEST_F(DocumentTest, ConfirmSaveAsksOnlyForAModifiedDocument)
{
    Document* document = NewDocumentWith("x");
    ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
    AnswerMessages(IDNO);
    // The result says whether the caller may go on, not whether anything was saved: No also gives
    // 1. The document stays modified, which the next call relies on to have something to save.
    EXPECT_EQ(document->ConfirmSave(0, 1), 1);
    EXPECT_EQ(ShownMessages().back().type, 0x1023u) << "system-modal without the style flag";
    EXPECT_FALSE(folder.Exists("a.pn"));

    EXPECT_EQ(document->ConfirmSave(1, 0), 1) << "without asking the answer is Yes";
    EXPECT_TRUE(folder.Exists("a.pn"));
    const size_t asked = ShownMessages().size();
    EXPECT_EQ(document->ConfirmSave(1, 1), 1);
    EXPECT_EQ(ShownMessages().size(), asked) << "nothing to save, nothing asked";
}

TEST_F(DocumentTest, AFailedSaveStopsTheClose)
{
    Document* document = NewDocumentWith("x");
    ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
    pn::testing::FailFileWritesAfter(0);
    // No answer is scripted, so the responder replies Yes to the prompt and the close goes on to a
    // save whose writes fail.
    document->Close();
    pn::testing::ResetFileFaults();
    EXPECT_TRUE(IsOpen(document)) << LastMessage();
    EXPECT_TRUE(document->GetBody()->IsModified());
    EXPECT_FALSE(document->GetError());
}

TEST_F(DocumentTest, RevertReadsTheSavedFileAgain)
{
    Document* document = NewDocumentWith("saved");
    ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
    // Puts "saved" on disk first. The "!" added afterwards exists only in memory, so the text read
    // back tells the two apart.
    document->SaveBusy();
    TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
    CharCode code = '!';
    end->Insert(&code, 1, GetEmptyDeriv(true));
    // The position returned by CreateEndPos belongs to the caller.
    delete end;
    // Revert is available only to a document that is both titled and modified.
    document->GetBody()->SetModified(true);

    AnswerMessages(IDNO);
    document->HandleCommand(0, Document::CommandRevert);
    EXPECT_TRUE(IsOpen(document));

    AnswerMessages(IDYES);
    document->HandleCommand(0, Document::CommandRevert);
    EXPECT_FALSE(IsOpen(document));
    // Revert replaces the document with a new object instead of refilling the old one, so the
    // result has to be fetched from the list. The title without a number shows that the old
    // document no longer holds the name.
    Document* reverted = GetFirstDocument();
    ASSERT_NE(reverted, nullptr);
    EXPECT_EQ(reverted->NextLink(), nullptr);
    EXPECT_EQ(MainText(reverted), "saved");
    EXPECT_STREQ(reverted->GetTitle(), "a.pn");
}

TEST_F(DocumentTest, PrintRangesAreClampedToTheDocument)
{
    struct Case {
        PrintRange in;
        int from;
        int to;
        int copies;
    };
    auto range = [](int from, bool fromEmpty, int to, bool toEmpty, int copies, bool copiesEmpty) {
        PrintRange r;
        r.from = from;
        r.fromEmpty = fromEmpty;
        r.to = to;
        r.toEmpty = toEmpty;
        r.copies = copies;
        r.copiesEmpty = copiesEmpty;
        return r;
    };
    // Pages 1 to 5.
    const Case cases[] = {
        {range(0, false, 3, false, 0, false), 1, 3, 1},
        {range(2, false, 9, false, 2, false), 2, 5, 2},
        {range(4, true, 2, true, 3, true), 1, 5, 1},
        {range(3, false, 4, false, -1, false), 3, 4, 1},
    };
    // An empty field takes its default whatever number it holds: 4 to 2 with 3 copies, all marked
    // empty, becomes 1 to 5 with 1 copy. Filled fields are pulled into range, so 2 to 9 ends at 5,
    // and a copy count of 0 or -1 becomes 1.
    for (const Case& each : cases)
    {
        // ClampPrintRange changes the range in place, so it works on a copy of the constant case.
        PrintRange clamped = each.in;
        Document::ClampPrintRange(&clamped, 1, 5);
        EXPECT_EQ(clamped.from, each.from);
        EXPECT_EQ(clamped.to, each.to);
        EXPECT_EQ(clamped.copies, each.copies);
    }
}

TEST_F(DocumentTest, PrintingWithoutAPrinterSaysSo)
{
    Document* document = NewDocumentWith("");
    document->HandleCommand(0, Document::CommandPrint);
    EXPECT_EQ(LastMessage(), "プリンタが未接続のため印刷できません。");
}

} // namespace
