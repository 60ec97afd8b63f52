// Document files: the bytes written, the round trip, the tolerated and refused files, the text
// import questions, and saves that fail, or die, at each step without losing the old file.

#include "tests/document/DocumentTestSupport.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/document/PictureTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "document/AnchoredLayout.h"
#include "document/BuiltinBlueprints.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridLine.h"
#include "document/Layout.h"
#include "document/PageSetupSection.h"
#include "document/PlainTextImport.h"
#include "shell/MainFrame.h"
#include "tests/platform/SpecialNodes.h"

namespace {

const char WriteFailure[] = "ファイル「%s」の書き込みに失敗しました。";

std::string Formatted(const char* format, const std::string& argument)
{
    char text[512];
    snprintf(text, sizeof text, format, argument.c_str());
    return text;
}

class DocumentFileTest : public DocumentTest
{
protected:
    // A titled document with text, saved once under the name.
    Document* SavedDocument(const std::string& name, const char* text = "あいう\nabc")
    {
        Document* document = NewDocumentWith(text);
        EXPECT_TRUE(document->SetPath(folder.Program(name).c_str()));
        document->GetBody()->SetMemo("メモ");
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        return document;
    }

    // Symbolic links in the scratch folder: each name with the text it holds.
    using Links = std::vector<std::pair<std::string, std::string>>;
    void MakeLinks(const Links& links) const
    {
        for (const auto& [name, target] : links)
            std::filesystem::create_symlink(target, folder.Host(name));
    }
    void ExpectLinksKept(const Links& links) const
    {
        for (const auto& [name, target] : links)
        {
            ASSERT_TRUE(std::filesystem::is_symlink(folder.Host(name))) << name << " is no longer a link";
            EXPECT_EQ(std::filesystem::read_symlink(folder.Host(name)).string(), target);
        }
    }

    // Changed text, so that a second save writes different bytes.
    static void Edit(Document* document, CharCode code = 'z')
    {
        TextPos* end = document->GetBody()->FirstMainFlow()->CreateEndPos();
        end->Insert(&code, 1, GetEmptyDeriv(true));
        delete end;
        document->GetBody()->SetModified(true);
    }

    // A saved document whose text is under its name, and whose next save asks nothing: the file
    // it wrote is its own, no other program's.
    void ExpectSavedAsItsOwn(Document* document, const std::string& name)
    {
        EXPECT_FALSE(document->GetBody()->IsModified());
        Document* loaded = AddDocument(Document::Open(folder.Program(name).c_str()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(MainText(loaded), "あいう\nabcz");
        RemoveDocument(loaded);
        ClearMessages();
        Edit(document);
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
        EXPECT_TRUE(ShownMessages().empty()) << "its own last save is no other program's: " << LastMessage();
    }
};

// What a tool that rewrites a file in place and keeps its times (touch -r, rsync -t --inplace)
// leaves: other bytes of the same length, with the old modification time put back.
void RewriteInPlaceKeepingTheTimes(const std::string& host)
{
    struct stat old = {};
    if (stat(host.c_str(), &old) != 0)
        return;
    FILE* file = fopen(host.c_str(), "r+b");
    if (file == nullptr)
        return;
    fseek(file, -2, SEEK_END);
    const int last = fgetc(file);
    fseek(file, -2, SEEK_END);
    fputc(last ^ 1, file);
    fclose(file);
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    utimensat(AT_FDCWD, host.c_str(), times, 0);
}

TEST_F(DocumentFileTest, AFileBeginsWithTheEnvelopeTheHeadAndTheMemo)
{
    Document* document = SavedDocument("a.pn");
    std::string bytes = folder.ReadBytes("a.pn");
    std::string expected("\x26\x73\x70\x00\x01" "\x26\x6B\x76\x02\x00" "\x51\x40", 12);
    expected += std::string("\x03\x00\x00\x00\x00\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00", 16);
    expected += std::string(48, '\0');
    expected += "\x24\x63\x64\x24\x65\x6D";
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    EXPECT_EQ(bytes.back(), '\x21');
    EXPECT_FALSE(document->GetBody()->IsModified());
}

TEST_F(DocumentFileTest, ARoundTripKeepsTextMemoAndSaveVersion)
{
    SavedDocument("a.pn", "一行目\n\nthird 三");
    Document* loaded = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
    ASSERT_NE(loaded, nullptr) << LastMessage();
    EXPECT_EQ(MainText(loaded), "一行目\n\nthird 三");
    EXPECT_STREQ(loaded->GetBody()->GetMemo(), "メモ");
    EXPECT_FALSE(loaded->GetBody()->IsModified());
    EXPECT_FALSE(loaded->IsSaveAsText());
    const int32_t* version = loaded->GetSaveVersion();
    EXPECT_EQ(version[0], 3);
    EXPECT_EQ(version[2], 6);
    EXPECT_STREQ(loaded->GetTitle(), "a.pn<2>") << "the saved document is still open";

    Document* memo = Document::OpenForMemo(folder.Program("a.pn").c_str());
    ASSERT_NE(memo, nullptr);
    EXPECT_STREQ(memo->GetBody()->GetMemo(), "メモ");
    EXPECT_EQ(memo->GetBody()->FirstFlow(), nullptr) << "the memo preview reads nothing else";
    EXPECT_EQ(GetFirstDocument(), loaded) << "the memo preview is no open document";
    Document* third = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->GetTitle(), "a.pn<3>") << "the preview takes no number";
    delete memo;
}

TEST_F(DocumentFileTest, HeadNumbersAreKeptOnReadingAndNotWritten)
{
    SavedDocument("a.pn");
    std::string bytes = folder.ReadBytes("a.pn");
    bytes[12] = 7;  // the first save-version number
    folder.WriteBytes("b.pn", bytes);
    Document* loaded = AddDocument(Document::Open(folder.Program("b.pn").c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSaveVersion()[0], 7);
    loaded->GetBody()->SetModified(true);
    loaded->SaveBusy();
    EXPECT_EQ(folder.ReadBytes("b.pn")[12], 3);
}

TEST_F(DocumentFileTest, AFileEndingAfterItsFlowsOpens)
{
    SavedDocument("a.pn");
    std::string bytes = folder.ReadBytes("a.pn");
    size_t marks = FindChunk(bytes, 'm', 't');
    ASSERT_NE(marks, std::string::npos);
    // Without the bookmark list and the window list: the ends of 'dc', 'vk' and 'ps'.
    folder.WriteBytes("short.pn", bytes.substr(0, marks) + "\x21\x21\x21");
    Document* loaded = AddDocument(Document::Open(folder.Program("short.pn").c_str()));
    ASSERT_NE(loaded, nullptr) << LastMessage();
    EXPECT_EQ(MainText(loaded), "あいう\nabc");
}

// Papers whose margins or header and footer room are zero: each document saved must open again,
// with its text and its page body where it was, once the program's defaults have changed.
TEST_F(DocumentFileTest, PapersWithZeroMarginsOrNoHeaderRoomOpenAgain)
{
    struct Case {
        const char* what;
        PageDefaultValues defaults;
    };
    PageDefaultValues noHeaderRoom;
    noHeaderRoom.paperIndex = 1;
    noHeaderRoom.marginDivisor = 10;
    PageDefaultValues userPaper;
    userPaper.paperIndex = UserPaperIndex;
    userPaper.userWidth = 2000;
    userPaper.userHeight = 3000;
    userPaper.userMargins = FrameMargins(300, 0, 0, 200);
    userPaper.headerLimit = 100;
    const Case cases[] = {
        {"defaults never computed", PageDefaultValues()},
        {"zero header and footer limits", noHeaderRoom},
        {"zero left and bottom margins", userPaper},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PageDefaults = c.defaults;
        BuiltinBlueprints();
        Document* document = SavedDocument("zero.pn", "本文\nbody");
        const Frame* bodyFrame = document->GetBody()->GetPageSetupSection()->GetBodyFrame();
        ASSERT_NE(bodyFrame, nullptr);
        const IntRect bodyRect = bodyFrame->GetRect();
        delete document;
        ComputePageDefaults();

        Document* loaded = AddDocument(Document::Open(folder.Program("zero.pn").c_str()));
        ASSERT_NE(loaded, nullptr) << LastMessage();
        EXPECT_EQ(MainText(loaded), "本文\nbody");
        const Frame* loadedBody = loaded->GetBody()->GetPageSetupSection()->GetBodyFrame();
        ASSERT_NE(loadedBody, nullptr);
        EXPECT_EQ(loadedBody->GetRect().left, bodyRect.left);
        EXPECT_EQ(loadedBody->GetRect().top, bodyRect.top);
        EXPECT_EQ(loadedBody->GetRect().right, bodyRect.right);
        EXPECT_EQ(loadedBody->GetRect().bottom, bodyRect.bottom);
        delete loaded;
    }
}

// A paper whose frames would not all find their cells again, the body's among them, is not
// written: the file would be refused for want of the body frame. The save fails with its message
// and the old file stays.
TEST_F(DocumentFileTest, APaperWhoseFramesWouldNotAllComeBackIsNotWritten)
{
    Document* document = SavedDocument("paper.pn");
    const std::string saved = folder.ReadBytes("paper.pn");
    PageSetupSection* paper = document->GetBody()->GetPageSetupSection();
    FrameGrid* grid = paper->GetLayout()->Grid();
    // The inner rows moved up until the first of them lies on the top border, a row of no height.
    int32_t firstRow = grid->Extent().y;
    GridLineIterator lines(grid);
    while (GridLine* line = lines.Next())
        if (line->IsHorizontal() && !grid->IsBorder(line))
            firstRow = std::min(firstRow, line->Position());
    ASSERT_LT(firstRow, grid->Extent().y);
    grid->ShiftHorizontalLines(firstRow, -firstRow);
    document->GetBody()->SetModified(true);
    ClearMessages();
    EXPECT_EQ(0, document->HandleCommand(0, Document::CommandSave));
    char message[512];
    snprintf(message, sizeof message, "ファイル「%s」の書き込みに失敗しました。", folder.Program("paper.pn").c_str());
    EXPECT_EQ(message, LastMessage());
    EXPECT_TRUE(saved == folder.ReadBytes("paper.pn")) << "the old file stays";
}

// A process numbers the line kinds of its tables as it meets them, and a saved file never
// depends on that: the report a session saved after its edits, opened here after a table was made
// (its kinds numbered as that session made them), saves what a process that only read it saves.
TEST_F(DocumentFileTest, AFileSavesTheSameBytesAsAProcessThatOnlyReadItSaves)
{
    Document* made = NewDocumentWith("表");
    TextPos* end = made->GetBody()->FirstMainFlow()->CreateEndPos();
    ASSERT_NE(AnchoredLayout::CreateTable(made->GetBody(), end, 2000, 1000, 3, 2), nullptr);
    delete end;
    std::ifstream fixture(FixtureHostPath("report-after-edits.pn"), std::ios::binary);
    folder.WriteBytes("report.pn", std::string(std::istreambuf_iterator<char>(fixture), {}));
    Document* report = AddDocument(Document::Open(folder.Program("report.pn").c_str()));
    ASSERT_NE(report, nullptr) << LastMessage();
    report->GetBody()->SetModified(true);
    report->SaveBusy();
    ASSERT_FALSE(report->GetError()) << LastMessage();
    const std::string saved = WithoutWindowRecords(folder.ReadBytes("report.pn"));
    const std::string fresh = SavedByAFreshProcess(folder.Host("report.pn"));
    ASSERT_FALSE(fresh.empty()) << "pn-dump opens and saves the file";
    EXPECT_TRUE(WithoutWindowRecords(fresh) == saved) << BytesDifference(saved, WithoutWindowRecords(fresh));
}

TEST_F(DocumentFileTest, DamagedFilesAreRefusedWithTheirMessage)
{
    SavedDocument("a.pn");
    const std::string good = folder.ReadBytes("a.pn");
    const std::string readFailure = "ファイルの読み込みに失敗しました。";

    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    std::string headV3 = good;
    headV3[8] = 3;
    std::string flowCount = good;
    size_t flows = FindChunk(good, 't', 's');
    ASSERT_NE(flows, std::string::npos);
    ASSERT_EQ(flowCount[flows + 3] & 0xF0, 0x60) << "the flow count as a small integer";
    flowCount[flows + 3] = char(flowCount[flows + 3] + 1);
    std::string wrongHeadTag = good;
    wrongHeadTag[6] = 'x';
    const Case cases[] = {
        {"head version 3", headV3, "バージョン 3.0 のファイルは読み込めません。"},
        {"truncated", good.substr(0, good.size() / 2), readFailure},
        {"more flows than announced", flowCount, readFailure},
        {"another head tag", wrongHeadTag, readFailure},
        {"only the envelope", good.substr(0, 5), readFailure},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        ClearMessages();
        folder.WriteBytes("bad.pn", each.bytes);
        EXPECT_EQ(Document::Open(folder.Program("bad.pn").c_str()), nullptr);
        EXPECT_EQ(LastMessage(), each.message);
    }
    EXPECT_EQ(GetFirstDocument()->NextLink(), nullptr) << "failed documents do not stay open";
}

TEST_F(DocumentFileTest, ATextKeptAsTextWhoseLineWasCutIsNeverWrittenBackOverItsFile)
{
    const std::string original = std::string(20000, 'a') + "\r\nend\r\n";
    folder.WriteBytes("long.txt", original);
    AnswerTextQuestions(Document::TextImportKeepText, true);
    Document* text = AddDocument(Document::Open(folder.Program("long.txt").c_str()));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetBody()->ParagraphFullWarned());
    EXPECT_STREQ(text->GetPath(), "");
    EXPECT_TRUE(text->IsSaveAsText());
    EXPECT_EQ(folder.ReadBytes("long.txt"), original);
}

TEST_F(DocumentFileTest, ATextKeptAsTextThatWouldNotBeWrittenBackAsItWasGetsNoName)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* note;
    };
    // "あいう" in UTF-8: three pairs are taken as Shift-JIS, the last lead byte has no second byte.
    const std::string utf8 = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\r\n";
    const Case cases[] = {
        {"UTF-8 text", utf8, "「t.txt」の 1 バイトは読み込めませんでした。上書きしないよう無名にしました。"},
        {"a lone lead byte", "ab\x82\r\ncd", "「t.txt」の 1 バイトは読み込めませんでした。上書きしないよう無名にしました。"},
        {"a lead byte at the end", "ab\x82", "「t.txt」の 1 バイトは読み込めませんでした。上書きしないよう無名にしました。"},
        {"a NUL and other control bytes", std::string("a\0b\x01\x1b" "c\r\n", 8),
         "「t.txt」の 3 バイトは読み込めませんでした。上書きしないよう無名にしました。"},
        {"a CR at the end", "ab\r", "「t.txt」の 1 バイトは読み込めませんでした。上書きしないよう無名にしました。"},
        {"a lone CR", "a\rb\r\n", "「t.txt」の改行 1 個は CR LF になります。上書きしないよう無名にしました。"},
        {"LF line ends", "a\nb\nc\n", "「t.txt」の改行 3 個は CR LF になります。上書きしないよう無名にしました。"},
        {"a NUL and an LF", std::string("a\0b\nc", 5),
         "「t.txt」の 1 バイトは読み込めず、改行 1 個は CR LF になります。上書きしないよう無名にしました。"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        folder.WriteBytes("t.txt", each.bytes);
        MessageBarPrintf("");
        AnswerTextQuestions(Document::TextImportKeepText, true);
        Document* text = AddDocument(Document::Open(folder.Program("t.txt").c_str()));
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetPath(), "");
        EXPECT_STREQ(text->GetTitle(), "無名");
        EXPECT_TRUE(text->IsSaveAsText());
        EXPECT_EQ(std::string(MessageBarText()), each.note);
        // Saved, it asks for a name; the person cancels.
        Edit(text);
        bool askedForName = false;
        pn::testing::WhenWindowAppears(WC_DIALOG, "名前を付けて保存", [&](HWND) {
            askedForName = true;
            pn::testing::PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(text->HandleCommand(0, Document::CommandSave), 0);
        EXPECT_TRUE(askedForName);
        EXPECT_EQ(folder.ReadBytes("t.txt"), each.bytes);
        delete text;
    }
}

TEST_F(DocumentFileTest, ACleanShiftJisTextKeptAsTextIsWrittenBackByteForByte)
{
    std::string everyPair;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
    {
        if (lead == 0xA0)
            lead = 0xE0;
        for (int trail : {0x40, 0x7E, 0x80, 0xFC})
            everyPair += {char(lead), char(trail)};
    }
    std::string singleBytes = "\t";
    for (int byte = 0x20; byte <= 0x7F; ++byte)
        singleBytes += char(byte);
    for (int byte = 0xA1; byte <= 0xDF; ++byte)
        singleBytes += char(byte);
    // Bytes from 0x80 up that begin no pair stand alone.
    singleBytes += "\x80\xA0\xFD\xFE\xFF";
    const std::string cases[] = {"", "abc", "abc\r\n", "\r\n\r\nx\r\n\r\n",
                                 everyPair + "\r\n" + singleBytes + "\r\n二行目"};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.substr(0, 12));
        folder.WriteBytes("clean.txt", bytes);
        MessageBarPrintf("");
        AnswerTextQuestions(Document::TextImportKeepText, true);
        Document* text = AddDocument(Document::Open(folder.Program("clean.txt").c_str()));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetPath(), folder.Program("clean.txt"));
        EXPECT_STREQ(MessageBarText(), "");
        Edit(text);
        text->SaveBusy();
        EXPECT_FALSE(text->GetError()) << LastMessage();
        EXPECT_EQ(folder.ReadBytes("clean.txt"), bytes + "z");
        delete text;
    }
}

TEST_F(DocumentFileTest, AnEnvelopeOfAnotherVersionIsOfferedAsText)
{
    SavedDocument("a.pn");
    std::string bytes = folder.ReadBytes("a.pn");
    bytes[3] = 1;  // version 0x0101
    folder.WriteBytes("odd.pn", bytes);
    const std::string& asked = AnswerTextQuestions(0, false);
    EXPECT_EQ(Document::Open(folder.Program("odd.pn").c_str()), nullptr);
    EXPECT_EQ("「odd.pn」はPennaril形式のファイルではありません。", asked);
}

TEST_F(DocumentFileTest, ATextFileBecomesAnUntitledDocumentOrStaysText)
{
    folder.WriteBytes("memo.txt", "first\r\n二行目\r\n");

    // The first choices: an untitled document, every line break a paragraph.
    AnswerTextQuestions(0, true);
    Document* untitled = AddDocument(Document::Open(folder.Program("memo.txt").c_str()));
    ASSERT_NE(untitled, nullptr);
    EXPECT_STREQ(untitled->GetPath(), "");
    EXPECT_STREQ(untitled->GetTitle(), "無名");
    EXPECT_TRUE(untitled->GetBody()->IsModified());
    EXPECT_FALSE(untitled->IsSaveAsText());
    EXPECT_EQ(MainText(untitled), "first\n二行目\n");

    AnswerTextQuestions(Document::TextImportKeepText, true);
    Document* text = AddDocument(Document::Open(folder.Program("memo.txt").c_str()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetPath(), folder.Program("memo.txt"));
    EXPECT_FALSE(text->GetBody()->IsModified());
    EXPECT_TRUE(text->IsSaveAsText());
    EXPECT_EQ(text->GetLineBreakMode(), 353);

    Edit(text);
    text->SaveBusy();
    EXPECT_FALSE(text->GetError());
    EXPECT_EQ(folder.ReadBytes("memo.txt"), "first\r\n二行目\r\nz");

    // Cancelled at either question, the file is not opened.
    AnswerTextQuestions(0, false);
    EXPECT_EQ(Document::Open(folder.Program("memo.txt").c_str()), nullptr);
    AnswerTextQuestions(0, true, LineBreaksToLines, false);
    EXPECT_EQ(Document::Open(folder.Program("memo.txt").c_str()), nullptr);

    // Every line break a line break inside one paragraph.
    AnswerTextQuestions(0, true, LineBreaksToLines);
    Document* lines = AddDocument(Document::Open(folder.Program("memo.txt").c_str()));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetLineBreakMode(), LineBreaksToLines);
}

TEST_F(DocumentFileTest, ABackupIsKeptOnlyWhenAsked)
{
    for (int makeBackup : {0, 1})
    {
        SCOPED_TRACE(makeBackup);
        MakeBackup = makeBackup;
        std::string name = "doc" + std::to_string(makeBackup) + ".pn";
        std::string backup = "doc" + std::to_string(makeBackup) + ".pn$";
        Document* document = SavedDocument(name);
        EXPECT_FALSE(folder.Exists(backup)) << "the first save has no old file";
        const std::string first = folder.ReadBytes(name);
        Edit(document);
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        EXPECT_NE(folder.ReadBytes(name), first);
        EXPECT_EQ(folder.Exists(backup), makeBackup == 1);
        if (makeBackup) {
            EXPECT_EQ(folder.ReadBytes(backup), first);
        }
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"doc0.pn", "doc1.pn", "doc1.pn$"}))
        << "no temporary file is left";
}

TEST_F(DocumentFileTest, AnOpenedBackupIsSavedUnderItsOwnName)
{
    MakeBackup = 0;
    Document* document = SavedDocument("old.pn$");
    Edit(document);
    document->SaveBusy();
    EXPECT_FALSE(document->GetError()) << LastMessage();
    ASSERT_TRUE(folder.Exists("old.pn$"));
    Document* loaded = AddDocument(Document::Open(folder.Program("old.pn$").c_str()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(MainText(loaded), "あいう\nabcz");
}

TEST_F(DocumentFileTest, ALongPathGetsItsWholeBackupName)
{
    // 271 bytes in all: the backup name is one byte longer than any path. The folder's name takes
    // what the scratch folder's own path leaves, short of 20 bytes for the file name.
    const long room = 271L - long(folder.Program().size()) - 2 - 20;
    if (room < 1)
        GTEST_SKIP() << "the scratch folder's path is too long";
    std::string directory(size_t(std::min(room, 240L)), 'd');
    std::filesystem::create_directory(folder.Host(directory));
    const std::string prefix = folder.Program(directory) + "\\";
    std::string name(271 - prefix.size() - 3, 'n');
    name += ".pn";
    ASSERT_EQ(prefix.size() + name.size(), 271u);
    // A file that a backup name cut to fewer bytes would have hit.
    folder.WriteBytes(directory + "/" + name.substr(0, name.size() - 3) + ".pn", "");
    Document* document = NewDocumentWith("x");
    ASSERT_TRUE(document->SetPath((prefix + name).c_str()));
    document->SaveBusy();
    Edit(document);
    document->SaveBusy();
    EXPECT_FALSE(document->GetError()) << LastMessage();
    EXPECT_TRUE(folder.Exists(directory + "/" + name + "$"));
}

TEST_F(DocumentFileTest, AWriteErrorLeavesTheOldFileAndNoTemporary)
{
    Document* document = SavedDocument("a.pn");
    const std::string saved = folder.ReadBytes("a.pn");
    const std::string path = folder.Program("a.pn");
    // Cut off early, and at the very last byte, which only the final flush hands down.
    for (long budget : {20L, long(saved.size()) - 1})
    {
        SCOPED_TRACE(budget);
        Edit(document);
        pn::testing::FailFileWritesAfter(budget);
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        pn::testing::ResetFileFaults();
        EXPECT_EQ(LastMessage(), Formatted(WriteFailure, path));
        EXPECT_EQ(folder.ReadBytes("a.pn"), saved);
        EXPECT_TRUE(document->GetBody()->IsModified());
        EXPECT_FALSE(document->GetError()) << "the command clears the flag it answered by";
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"a.pn"});
    }
}

TEST_F(DocumentFileTest, ARefusedRenameKeepsTheOldFileUnderItsNameAndTheNewOneAsTemporary)
{
    MakeBackup = 0;
    Document* document = SavedDocument("a.pn");
    const std::string saved = folder.ReadBytes("a.pn");
    Edit(document);
    pn::testing::FailRename(1);  // the temporary file onto the document's name
    document->SaveBusy();
    ASSERT_TRUE(document->GetError());
    EXPECT_TRUE(document->GetBody()->IsModified());
    std::vector<std::string> names = FolderNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "a.pn");
    EXPECT_EQ(folder.ReadBytes("a.pn"), saved) << "the document's name still opens the last good file";
    EXPECT_EQ(names[1].substr(0, 6), "~a.pn.") << "the temporary file tells whose it is";
    EXPECT_EQ(LastMessage(), Formatted("「%s」の名前変更中にエラーが発生しました。", folder.Program(names[1])));
    Document* left = AddDocument(Document::Open(folder.Program(names[1]).c_str()));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(MainText(left), "あいう\nabcz") << "the saved data stays in the temporary file";
}

// The old file takes the backup name as a second name, or as a copy with its permissions where
// the file system has no hard links; the new file replaces it under the document's name.
TEST_F(DocumentFileTest, ASaveKeepsTheFilesPermissionsOwnerAndGroupAndItsBackupIsTheOldFile)
{
    const bool privileged = geteuid() == 0;
    for (bool linksRefused : {false, true})
    {
        SCOPED_TRACE(linksRefused);
        const std::string name = linksRefused ? "copy.pn" : "link.pn";
        Document* document = SavedDocument(name);
        const std::string host = folder.Host(name);
        ASSERT_EQ(chmod(host.c_str(), 0640), 0);
        // An owner and group that only a privileged process can give.
        if (privileged)
        {
            ASSERT_EQ(chown(host.c_str(), 65534, 65534), 0);
        }
        struct stat old = {};
        ASSERT_EQ(stat(host.c_str(), &old), 0);
        const std::string first = folder.ReadBytes(name);

        pn::testing::RefuseHardLinks(linksRefused);
        Edit(document);
        document->SaveBusy();
        pn::testing::ResetFileFaults();
        EXPECT_FALSE(document->GetError()) << LastMessage();

        struct stat saved = {};
        ASSERT_EQ(stat(host.c_str(), &saved), 0);
        EXPECT_NE(saved.st_ino, old.st_ino) << "a new file took the name";
        EXPECT_EQ(saved.st_mode & 07777, 0640u);
        EXPECT_EQ(saved.st_uid, old.st_uid);
        EXPECT_EQ(saved.st_gid, old.st_gid);

        struct stat backup = {};
        ASSERT_EQ(stat((host + "$").c_str(), &backup), 0);
        EXPECT_EQ(folder.ReadBytes(name + "$"), first);
        EXPECT_EQ(backup.st_ino == old.st_ino, !linksRefused);
        EXPECT_EQ(backup.st_mode & 07777, 0640u);
        EXPECT_EQ(backup.st_uid, old.st_uid);
        EXPECT_EQ(backup.st_gid, old.st_gid);
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"copy.pn", "copy.pn$", "link.pn", "link.pn$"}));
}

// A person keeps a symbolic link under the document's name, to a file kept elsewhere: a save
// writes the file the links lead to, beside which its backup and its temporary file are made;
// every link stays as it was, and the document keeps the link's name.
TEST_F(DocumentFileTest, ASaveThroughSymbolicLinksWritesTheFileTheyLeadToAndKeepsTheLinks)
{
    struct Case {
        const char* what;
        Links links;
    };
    const Case cases[] = {
        {"one link", {{"letter.pn", "archive/final.pn"}}},
        {"a chain of two", {{"letter.pn", folder.Host("middle.pn")}, {"middle.pn", "archive/final.pn"}}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        std::filesystem::create_directory(folder.Host("archive"));
        RemoveDocument(SavedDocument("archive\\final.pn"));
        const std::string first = folder.ReadBytes("archive/final.pn");
        MakeLinks(each.links);
        std::vector<std::string> names = FolderNames();

        const std::string path = folder.Program("letter.pn");
        Document* document = AddDocument(Document::Open(path.c_str()));
        ASSERT_NE(document, nullptr) << LastMessage();
        Edit(document);
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        EXPECT_FALSE(document->GetBody()->IsModified());
        EXPECT_EQ(document->GetPath(), path);
        EXPECT_STREQ(document->GetTitle(), "letter.pn");
        ExpectLinksKept(each.links);
        EXPECT_EQ(FolderNames(), names) << "nothing beside the links";
        EXPECT_EQ(FolderNames("archive"), (std::vector<std::string>{"final.pn", "final.pn$"}));
        EXPECT_EQ(folder.ReadBytes("archive/final.pn$"), first);
        Document* loaded = AddDocument(Document::Open(folder.Program("archive\\final.pn").c_str()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(MainText(loaded), "あいう\nabcz");
        RemoveDocument(loaded);

        // A refused rename shows where the temporary file was made.
        Edit(document);
        pn::testing::FailRename(1);
        document->SaveBusy();
        pn::testing::ResetFileFaults();
        EXPECT_TRUE(document->GetError());
        ExpectLinksKept(each.links);
        EXPECT_EQ(FolderNames(), names);
        const std::vector<std::string> archive = FolderNames("archive");
        ASSERT_EQ(archive.size(), 3u);
        EXPECT_EQ(archive[2].substr(0, 10), "~final.pn.") << "named after the file it was to replace";

        RemoveDocument(document);
        for (const std::string& name : FolderNames())
            std::filesystem::remove_all(folder.Host(name));
    }
}

// A link whose file is missing: the save makes the file where the link leads when that folder
// exists. Otherwise, as with links that lead round in a circle, the save fails with the usual
// message, and the links stay as they were with nothing made beside them.
TEST_F(DocumentFileTest, ASaveThroughALinkToAMissingFileMakesItThereOrFailsLeavingTheLinks)
{
    struct Case {
        const char* what;
        Links links;
        bool saved;
    };
    const Case cases[] = {
        {"the file missing", {{"letter.pn", "archive/final.pn"}}, true},
        {"its folder missing", {{"letter.pn", "gone/final.pn"}}, false},
        {"a circle", {{"letter.pn", "middle.pn"}, {"middle.pn", "letter.pn"}}, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        std::filesystem::create_directory(folder.Host("archive"));
        MakeLinks(each.links);
        const std::vector<std::string> names = FolderNames();
        const std::string path = folder.Program("letter.pn");
        Document* document = NewDocumentWith("新しい");
        ASSERT_TRUE(document->SetPath(path.c_str()));
        ClearMessages();
        document->SaveBusy();
        EXPECT_EQ(document->GetError(), !each.saved) << LastMessage();
        EXPECT_EQ(document->GetBody()->IsModified(), !each.saved);
        EXPECT_EQ(document->GetPath(), path);
        EXPECT_STREQ(document->GetTitle(), "letter.pn");
        ExpectLinksKept(each.links);
        EXPECT_EQ(FolderNames(), names);
        if (each.saved)
        {
            EXPECT_EQ(FolderNames("archive"), std::vector<std::string>{"final.pn"});
            Document* loaded = AddDocument(Document::Open(folder.Program("archive\\final.pn").c_str()));
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(MainText(loaded), "新しい");
            RemoveDocument(loaded);
        }
        else
        {
            EXPECT_EQ(LastMessage(), Formatted("「%s」の保存に失敗しました。", path));
            EXPECT_EQ(FolderNames("archive"), std::vector<std::string>{});
        }
        RemoveDocument(document);
        for (const std::string& name : FolderNames())
            std::filesystem::remove_all(folder.Host(name));
    }
}

// Whatever step of a save the process dies at, the document's name opens the old version or
// the new one, with the file's permissions; a backup holds the old version, and a temporary file
// left behind is named after the document. A document saved through a symbolic link keeps it.
TEST_F(DocumentFileTest, AProcessKilledAtAnyStepOfASaveLeavesTheOldOrTheNewFileUnderTheName)
{
    struct Case {
        int makeBackup;
        bool linksRefused;
        bool throughLink;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {1, true, false}, {0, false, true}, {1, false, true}};
    const Links link = {{"letter.pn", "a.pn"}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(testing::Message() << "make-backup " << each.makeBackup << ", links refused " << each.linksRefused
                                        << ", through a link " << each.throughLink);
        MakeBackup = each.makeBackup;
        Document* document = SavedDocument("a.pn");
        const std::string oldBytes = folder.ReadBytes("a.pn");
        if (each.throughLink)
        {
            MakeLinks(link);
            ASSERT_TRUE(document->SetPath(folder.Program("letter.pn").c_str()));
        }
        Edit(document);
        int kills = 0;
        bool finished = false;
        for (int step = 1; !finished && step < 20; ++step)
        {
            SCOPED_TRACE(step);
            for (const std::string& name : FolderNames())
                std::filesystem::remove(folder.Host(name));
            folder.WriteBytes("a.pn", oldBytes);
            ASSERT_EQ(chmod(folder.Host("a.pn").c_str(), 0640), 0);
            if (each.throughLink)
                MakeLinks(link);

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                pn::testing::RefuseHardLinks(each.linksRefused);
                pn::testing::KillBeforeFileStep(step);
                document->SaveBusy();
                _exit(document->GetError() ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (WIFSIGNALED(status))
            {
                ASSERT_EQ(WTERMSIG(status), SIGKILL);
                ++kills;
            }
            else
            {
                ASSERT_TRUE(WIFEXITED(status));
                ASSERT_EQ(WEXITSTATUS(status), 0) << "the save failed on its own";
                finished = true;
            }

            ASSERT_TRUE(folder.Exists("a.pn")) << "no moment without a file under the name";
            struct stat info = {};
            ASSERT_EQ(stat(folder.Host("a.pn").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u);
            if (folder.ReadBytes("a.pn") != oldBytes)
            {
                Document* loaded = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
                ASSERT_NE(loaded, nullptr) << "neither the old file nor a whole new one";
                EXPECT_EQ(MainText(loaded), "あいう\nabcz");
                RemoveDocument(loaded);
            }
            else
            {
                EXPECT_FALSE(finished) << "a finished save put the new file in place";
            }
            if (each.throughLink)
                ExpectLinksKept(link);
            for (const std::string& name : FolderNames())
            {
                if (name == "a.pn" || (each.throughLink && name == "letter.pn"))
                    continue;
                if (name == "a.pn$")
                {
                    EXPECT_EQ(each.makeBackup, 1);
                    EXPECT_EQ(folder.ReadBytes(name), oldBytes);
                    continue;
                }
                EXPECT_FALSE(finished) << name << " left by a finished save";
                EXPECT_EQ(name.substr(0, 6), "~a.pn.") << name;
            }
            if (finished)
            {
                EXPECT_EQ(folder.Exists("a.pn$"), each.makeBackup == 1);
            }
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(kills, 3) << "made, handed to the disk and renamed at the least";
        RemoveDocument(document);
        for (const std::string& name : FolderNames())
            std::filesystem::remove(folder.Host(name));
    }
}

// The save command with the person at the message box that comes up: its text is noted, and the
// button clicked. Answers what the command answers, 1 when saved.
int SaveAnsweringTheBox(Document* document, int button, std::vector<std::string>* asked, const char* screen = nullptr)
{
    RegisterResources();
    const MessageResponder scripted = SetMessageResponder(nullptr);
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, [=](HWND box) {
        asked->push_back(dialogtest::ItemText(box, MessageTextItem));
        if (screen)
            pn::testing::SaveScreen(shelltest::ScreenPath(screen).c_str());
        dialogtest::ClickItem(box, button);
    });
    const int saved = document->HandleCommand(0, Document::CommandSave);
    SetMessageResponder(scripted);
    return saved;
}

// Another program, or a second process of this one, writes the file after the document read it:
// the save asks before it writes over that version. No leaves the other version and the document
// modified; Yes saves, and the next save compares with the file it wrote, so it asks nothing.
TEST_F(DocumentFileTest, AFileWrittenByAnotherProgramSinceItWasReadIsWrittenOverOnlyOnYes)
{
    const std::string name = "a.pn";
    const std::string host = folder.Host(name);
    struct Case {
        const char* what;
        std::function<void()> writeIt;
    };
    const Case cases[] = {
        {"another program rewrote it in place",
         [&] {
             FILE* file = fopen(host.c_str(), "w");
             ASSERT_NE(file, nullptr);
             fputs("another program's version of the file", file);
             fclose(file);
         }},
        {"another program rewrote it in place with the same size and put the old times back",
         [&] { RewriteInPlaceKeepingTheTimes(host); }},
        {"another program put a copy of the same size and times under the name",
         [&] {
             struct stat old = {};
             ASSERT_EQ(stat(host.c_str(), &old), 0);
             std::string bytes = folder.ReadBytes(name);
             bytes[bytes.size() - 2] ^= 1;
             folder.WriteBytes("copy", bytes);
             const struct timespec times[2] = {old.st_atim, old.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, folder.Host("copy").c_str(), times, 0), 0);
             ASSERT_EQ(rename(folder.Host("copy").c_str(), host.c_str()), 0);
         }},
        {"a second process opened it, edited and saved",
         [&] {
             const pid_t child = fork();
             ASSERT_GE(child, 0);
             if (child == 0)
             {
                 ClearMessages();
                 Document* second = AddDocument(Document::Open(folder.Program(name).c_str()));
                 if (second == nullptr)
                     _exit(2);
                 Edit(second, 'B');
                 const int saved = second->HandleCommand(0, Document::CommandSave);
                 _exit(saved == 1 && ShownMessages().empty() ? 0 : 1);
             }
             int status = 0;
             ASSERT_EQ(waitpid(child, &status, 0), child);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process saved unasked";
         }},
    };
    const std::string question = "「a.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
    bool shot = false;
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        RemoveDocument(SavedDocument(name));
        Document* document = AddDocument(Document::Open(folder.Program(name).c_str()));
        ASSERT_NE(document, nullptr) << LastMessage();
        Edit(document);
        each.writeIt();
        const std::string theirs = folder.ReadBytes(name);

        std::vector<std::string> asked;
        EXPECT_EQ(SaveAnsweringTheBox(document, IDNO, &asked, shot ? nullptr : "changed-on-disk-question"), 0);
        shot = true;
        EXPECT_EQ(asked, std::vector<std::string>{question});
        EXPECT_EQ(folder.ReadBytes(name), theirs) << "No leaves the other version";
        EXPECT_TRUE(document->GetBody()->IsModified());

        EXPECT_EQ(SaveAnsweringTheBox(document, IDYES, &asked), 1);
        EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
        ExpectSavedAsItsOwn(document, name);

        // The question is a Yes/No one with the question icon.
        each.writeIt();
        Edit(document);
        AnswerMessages(IDNO);
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].text, question);
        EXPECT_EQ(ShownMessages()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
        ClearMessages();
        RemoveDocument(document);
        for (const std::string& left : FolderNames())
            std::filesystem::remove(folder.Host(left));
    }

    // A file that went away is made anew without a question.
    Document* document = SavedDocument(name);
    std::filesystem::remove(host);
    std::filesystem::remove(host + "$");
    Edit(document);
    ClearMessages();
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_TRUE(folder.Exists(name));
}

// The save command with the person at each message box that comes up, in turn: its text is noted,
// what the person's answer does meanwhile is done, and the button it gives is clicked.
void AnswerBoxesInTurn(std::shared_ptr<std::vector<std::function<int()>>> answers, size_t next,
                       std::vector<std::string>* asked)
{
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, [=](HWND box) {
        asked->push_back(dialogtest::ItemText(box, MessageTextItem));
        const int button = (*answers)[next]();
        if (next + 1 < answers->size())
            AnswerBoxesInTurn(answers, next + 1, asked);
        dialogtest::ClickItem(box, button);
    });
}

int SaveAnsweringBoxesInTurn(Document* document, std::vector<std::function<int()>> answers,
                             std::vector<std::string>* asked)
{
    RegisterResources();
    const MessageResponder scripted = SetMessageResponder(nullptr);
    AnswerBoxesInTurn(std::make_shared<std::vector<std::function<int()>>>(std::move(answers)), 0, asked);
    const int saved = document->HandleCommand(0, Document::CommandSave);
    SetMessageResponder(scripted);
    return saved;
}

// Another program, a second process here, waits for the save's temporary file to appear beside
// the document, then writes the document's file, and ends: 0 when it did.
pid_t StartWriterOnceTheTemporaryAppears(const ScratchFolder& folder, const std::string& name,
                                         const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    const std::string prefix = "~" + name + ".";
    for (int tries = 0; tries < 20000; ++tries)
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host(), ignored))
            if (entry.path().filename().string().starts_with(prefix))
            {
                write();
                _exit(0);
            }
        usleep(500);
    }
    _exit(1);
}

// A file another program rewrites while the save writes the new one, or while the question
// about an earlier change is open, or makes under the name while a first save writes, is asked
// about again right before the new file takes the name. No removes the new file and leaves the
// other version and the document modified; Yes saves, and the next save asks nothing.
TEST_F(DocumentFileTest, AFileRewrittenWhileTheSaveWritesIsAskedAboutAgainBeforeItIsReplaced)
{
    const std::string name = "a.pn";
    const std::string host = folder.Host(name);
    const std::string question = "「a.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
    enum Moment { WhileWritten, WhileAsked, MadeWhileTheFirstSaveWrites };
    struct Case {
        const char* what;
        Moment moment;
        int lastAnswer;
    };
    const Case cases[] = {
        {"rewritten while the new file is written, No", WhileWritten, IDNO},
        {"rewritten while the new file is written, Yes", WhileWritten, IDYES},
        {"rewritten again while the question was open, No", WhileAsked, IDNO},
        {"rewritten again while the question was open, Yes", WhileAsked, IDYES},
        {"made while the first save writes, No", MadeWhileTheFirstSaveWrites, IDNO},
        {"made while the first save writes, Yes", MadeWhileTheFirstSaveWrites, IDYES},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        Document* document = nullptr;
        if (each.moment == MadeWhileTheFirstSaveWrites)
        {
            document = NewDocumentWith("あいう\nabcz");
            ASSERT_TRUE(document->SetPath(folder.Program(name).c_str()));
        }
        else
        {
            RemoveDocument(SavedDocument(name));
            document = AddDocument(Document::Open(folder.Program(name).c_str()));
            ASSERT_NE(document, nullptr) << LastMessage();
            Edit(document);
        }
        std::vector<std::function<int()>> answers;
        if (each.moment == WhileAsked)
        {
            RewriteInPlaceKeepingTheTimes(host);
            answers.push_back([&] {
                RewriteInPlaceKeepingTheTimes(host);
                return IDYES;
            });
        }
        else
        {
            const pid_t writer = StartWriterOnceTheTemporaryAppears(folder, name, [&] {
                if (each.moment == WhileWritten)
                    RewriteInPlaceKeepingTheTimes(host);
                else
                    folder.WriteBytes(name, "another program's new file");
            });
            ASSERT_GE(writer, 0);
            // The new file is written whole and about to go to the disk: the save waits there
            // until the other program is done.
            pn::testing::WhenFileStep(2, [writer] {
                int status = 0;
                waitpid(writer, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program saw no temporary file";
            });
        }
        std::string theirs;
        answers.push_back([&, each] {
            theirs = folder.ReadBytes(name);
            return each.lastAnswer;
        });
        std::vector<std::string> asked;
        const int saved = SaveAnsweringBoxesInTurn(document, answers, &asked);
        pn::testing::ResetFileFaults();
        EXPECT_EQ(asked, std::vector<std::string>(answers.size(), question));
        EXPECT_TRUE(TemporaryNames().empty());
        if (each.lastAnswer == IDNO)
        {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(folder.ReadBytes(name), theirs) << "No leaves the other version";
            EXPECT_TRUE(document->GetBody()->IsModified());
        }
        else
        {
            EXPECT_EQ(saved, 1);
            ExpectSavedAsItsOwn(document, name);
        }
        RemoveDocument(document);
        for (const std::string& left : FolderNames())
            std::filesystem::remove(folder.Host(left));
    }
}

// Another program writes the file right after the save's rename, while the folder's new entry
// goes to the disk (which can take long on a slow disk): the save is done, but what is under the
// name is the other program's, and the next save asks before it writes over it, at a first save
// (the name was free) and at a later one alike. No leaves that version.
TEST_F(DocumentFileTest, AFileWrittenWhileTheFolderEntryGoesToTheDiskIsAskedAboutAtTheNextSave)
{
    const std::string name = "a.pn";
    const std::string host = folder.Host(name);
    const std::string question = "「a.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
    MakeBackup = 0;
    struct Write {
        const char* what;
        std::function<void()> write;
    };
    const Write writes[] = {
        {"rewritten in place", [&] { folder.WriteBytes(name, "another program's version"); }},
        {"rewritten in place with the same size and the old times put back",
         [&] { RewriteInPlaceKeepingTheTimes(host); }},
        {"another file put under the name",
         [&] {
             folder.WriteBytes("theirs", "another program's version");
             ASSERT_EQ(rename(folder.Host("theirs").c_str(), host.c_str()), 0);
         }},
    };
    for (bool first : {true, false})
        for (const Write& each : writes)
        {
            SCOPED_TRACE(testing::Message() << (first ? "the first save, " : "a later save, ") << each.what);
            Document* document = nullptr;
            if (first)
            {
                document = NewDocumentWith("あいう\nabcz");
                ASSERT_TRUE(document->SetPath(folder.Program(name).c_str()));
            }
            else
            {
                document = SavedDocument(name);
                Edit(document);
            }
            // The steps of a save: the temporary file made, handed to the disk, given the old
            // file's permissions (only when there is one), renamed, and the folder synced.
            bool written = false;
            pn::testing::WhenFileStep(first ? 4 : 5, [&] {
                EXPECT_TRUE(TemporaryNames().empty()) << "the new file has the name";
                each.write();
                written = true;
            });
            ClearMessages();
            EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
            pn::testing::ResetFileFaults();
            ASSERT_TRUE(written);
            EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
            const std::string theirs = folder.ReadBytes(name);

            Edit(document);
            std::vector<std::string> asked;
            EXPECT_EQ(SaveAnsweringTheBox(document, IDNO, &asked), 0);
            EXPECT_EQ(asked, std::vector<std::string>{question});
            EXPECT_EQ(folder.ReadBytes(name), theirs) << "No leaves the other version";
            EXPECT_TRUE(document->GetBody()->IsModified());
            RemoveDocument(document);
            for (const std::string& left : FolderNames())
                std::filesystem::remove(folder.Host(left));
        }
}

// Another program writes the file at any step of a save: in place, in place keeping its size
// and times, or by putting another file under the name; with and without backups, at a first save
// and a later one. Its version is never written over unasked: either the save asks about it, No
// leaving it under the name and Yes saving with it as the backup, or it came after the new file
// took the name, where it stays and the next save asks. A finished save's backup is the version
// it replaced, never one it only meant to replace.
TEST_F(DocumentFileTest, AFileWrittenAtAnyStepOfASaveIsNeverWrittenOverUnasked)
{
    const std::string name = "a.pn";
    const std::string host = folder.Host(name);
    const std::string question = "「a.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
    struct Write {
        const char* what;
        std::function<void()> write;
        bool needsAFile;
    };
    const Write writes[] = {
        {"rewritten in place", [&] { folder.WriteBytes(name, "another program's version"); }, false},
        {"rewritten in place with the same size and the old times put back",
         [&] { RewriteInPlaceKeepingTheTimes(host); }, true},
        {"another file put under the name",
         [&] {
             folder.WriteBytes("theirs", "another program's version");
             ASSERT_EQ(rename(folder.Host("theirs").c_str(), host.c_str()), 0);
         },
         false},
    };
    for (int makeBackup : {0, 1})
        for (bool first : {true, false})
            for (const Write& each : writes)
                for (int answer : {IDNO, IDYES})
                {
                    if (first && each.needsAFile)
                        continue;
                    MakeBackup = makeBackup;
                    bool stepsLeft = true;
                    for (int step = 1; stepsLeft && step < 30; ++step)
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "make-backup " << makeBackup << (first ? ", the first save, " : ", a later save, ")
                                     << each.what << ", at step " << step << ", answered " << (answer == IDNO ? "No" : "Yes"));
                        for (const std::string& left : FolderNames())
                            std::filesystem::remove(folder.Host(left));
                        Document* document = nullptr;
                        if (first)
                        {
                            document = NewDocumentWith("あいう\nabcz");
                            ASSERT_TRUE(document->SetPath(folder.Program(name).c_str()));
                        }
                        else
                        {
                            document = SavedDocument(name);
                            Edit(document);
                        }
                        const std::string ours = folder.ReadBytes(name);
                        std::string theirs;
                        bool written = false;
                        pn::testing::WhenFileStep(step, [&] {
                            each.write();
                            theirs = folder.ReadBytes(name);
                            written = true;
                        });
                        ClearMessages();
                        AnswerMessages(answer);
                        const int saved = document->HandleCommand(0, Document::CommandSave);
                        pn::testing::ResetFileFaults();
                        const std::vector<ShownMessage> shown = ShownMessages();
                        ClearMessages();
                        stepsLeft = written;
                        if (!written)
                        {
                            EXPECT_EQ(saved, 1) << LastMessage();
                            RemoveDocument(document);
                            continue;
                        }
                        ASSERT_FALSE(shown.empty() && saved != 1) << "the save failed unasked";
                        for (const ShownMessage& message : shown)
                            EXPECT_EQ(message.text, question) << "no other message";
                        if (!shown.empty() && answer == IDNO)
                        {
                            EXPECT_EQ(saved, 0);
                            EXPECT_EQ(folder.ReadBytes(name), theirs) << "No leaves the other version";
                            EXPECT_TRUE(document->GetBody()->IsModified());
                            if (folder.Exists(name + "$"))
                            {
                                const std::string backup = folder.ReadBytes(name + "$");
                                EXPECT_TRUE(backup == ours || backup == theirs) << "a backup of neither version";
                            }
                        }
                        else if (!shown.empty())
                        {
                            EXPECT_EQ(saved, 1);
                            EXPECT_FALSE(document->GetBody()->IsModified());
                            EXPECT_NE(folder.ReadBytes(name), theirs);
                            if (makeBackup)
                            {
                                EXPECT_EQ(folder.ReadBytes(name + "$"), theirs) << "the version written over is the backup";
                            }
                        }
                        else
                        {
                            // Unasked, the other version came after the new file had the name.
                            EXPECT_EQ(saved, 1);
                            EXPECT_EQ(folder.ReadBytes(name), theirs) << "written over unasked";
                            if (makeBackup && !first)
                            {
                                EXPECT_EQ(folder.ReadBytes(name + "$"), ours) << "the backup is the version replaced";
                            }
                            Edit(document);
                            AnswerMessages(IDNO);
                            EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
                            EXPECT_EQ(ShownMessages().size(), 1u) << "the next save asks";
                            for (const ShownMessage& message : ShownMessages())
                                EXPECT_EQ(message.text, question);
                            EXPECT_EQ(folder.ReadBytes(name), theirs);
                            ClearMessages();
                        }
                        EXPECT_TRUE(TemporaryNames().empty());
                        RemoveDocument(document);
                    }
                    EXPECT_FALSE(stepsLeft) << "the save had more steps than the test tried";
                }
    for (const std::string& left : FolderNames())
        std::filesystem::remove(folder.Host(left));
}

// Another program that opened the file before the save's rename writes it through that opening
// after the rename, when the file is no longer under the name: with make-backup the file lives on
// as the backup, and the save tells the person that the other version is kept there.
TEST_F(DocumentFileTest, AWriteIntoTheOldFileAfterItLeftTheNameIsToldAndKeptAsTheBackup)
{
    const std::string name = "a.pn";
    Document* document = SavedDocument(name);
    Edit(document);
    const int opened = open(folder.Host(name).c_str(), O_WRONLY);
    ASSERT_GE(opened, 0);
    const std::string theirs = "another program's version";
    bool written = false;
    // The steps: the temporary file made, handed to the disk, linked as the backup, given the
    // old file's permissions, renamed, and the folder synced.
    pn::testing::WhenFileStep(6, [&] {
        EXPECT_TRUE(TemporaryNames().empty()) << "the new file has the name";
        written = ftruncate(opened, 0) == 0 && write(opened, theirs.data(), theirs.size()) == ssize_t(theirs.size());
    });
    ClearMessages();
    EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
    pn::testing::ResetFileFaults();
    close(opened);
    ASSERT_TRUE(written);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "「a.pn」の保存中に、他のプログラムが元のファイルに書き込みました。"
                                       "その内容はバックアップファイル「a.pn$」に残っています。");
    EXPECT_EQ(ShownMessages()[0].type, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(folder.ReadBytes(name + "$"), theirs);
    ExpectSavedAsItsOwn(document, name);
}

// A save goes only over a file: onto a pipe, a socket, a device or a link to one, it fails with
// the save failure before anything is written, and the node, the folder and the document stay
// as they were.
TEST_F(DocumentFileTest, ASaveOntoAPipeASocketOrADeviceFailsAndLeavesTheNode)
{
    for (const specialnodes::Row& row : specialnodes::Rows())
    {
        SCOPED_TRACE(row.what);
        const std::string host = folder.Host("node.pn");
        if (!specialnodes::MakeOrSkip(row, host))
            continue;
        const std::vector<std::string> names = FolderNames();
        const specialnodes::Node before = specialnodes::Look(host);
        Document* document = NewDocumentWith("x");
        ASSERT_TRUE(document->SetPath(folder.Program("node.pn").c_str()));
        ClearMessages();
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        EXPECT_EQ(LastMessage(), Formatted("「%s」の保存に失敗しました。", folder.Program("node.pn")));
        EXPECT_TRUE(document->GetBody()->IsModified());
        EXPECT_TRUE(specialnodes::Look(host) == before) << "the node was replaced";
        EXPECT_EQ(FolderNames(), names) << "nothing written beside it";
        RemoveDocument(document);
        specialnodes::Remove(host);
    }
}

// Only a refused write makes a file read-only. Any other failure of the check, an I/O error of
// a disk that cannot be read, fails a save with the save failure and leaves the file, and lets an
// opening go on without the read-only question.
TEST_F(DocumentFileTest, AWritabilityCheckThatFailsOtherwiseIsASaveFailureNotAReadOnlyFile)
{
    const std::string readOnly = "「a.pn」は読込み専用のため保存できません。";
    const std::string saveFailure = Formatted("「%s」の保存に失敗しました。", folder.Program("a.pn"));
    struct Case {
        const char* what;
        int nth;  // 1 asks whether the file is there, 2 whether it may be written
        int error;
        bool told;  // read-only rather than the save failure
    };
    const Case cases[] = {
        {"an I/O error asking whether it may be written", 2, EIO, false},
        {"no memory asking whether it may be written", 2, ENOMEM, false},
        {"an I/O error asking whether it is there", 1, EIO, false},
        {"a write refused", 2, EACCES, true},
        {"a read-only file system", 2, EROFS, true},
    };
    Document* document = SavedDocument("a.pn");
    const std::string saved = folder.ReadBytes("a.pn");
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        Edit(document);
        ClearMessages();
        pn::testing::FailAccess(each.nth, each.error);
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        pn::testing::ResetFileFaults();
        EXPECT_EQ(LastMessage(), each.told ? readOnly : saveFailure);
        EXPECT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(folder.ReadBytes("a.pn"), saved);
        EXPECT_TRUE(document->GetBody()->IsModified());
        EXPECT_TRUE(TemporaryNames().empty());
    }
    ClearMessages();
    pn::testing::FailAccess(2, EIO);
    Document* opened = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
    pn::testing::ResetFileFaults();
    EXPECT_NE(opened, nullptr);
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
}

// The first save of a new file and a later one each hand the folder's new entry to the disk; a
// disk that does not take it, or a folder that cannot be opened to hand it over, fails the save,
// though the new file has the name, and the next save, once the disk takes it, asks nothing.
TEST_F(DocumentFileTest, EverySaveSyncsTheFolderAfterTheRenameAndAFailureThereFailsTheSave)
{
    struct Fault {
        const char* what;
        std::function<void()> set;
    };
    const Fault faults[] = {
        {"the sync fails", [] { pn::testing::FailFolderSync(1); }},
        {"the folder cannot be opened to sync it", [] { pn::testing::FailFolderOpen(1, EIO); }},
    };
    for (const Fault& fault : faults)
    for (bool first : {true, false})
    {
        SCOPED_TRACE(testing::Message() << fault.what << ", " << (first ? "the first save" : "a later save"));
        Document* document = nullptr;
        if (first)
        {
            document = NewDocumentWith("あいう\nabcz");
            ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
        }
        else
        {
            document = SavedDocument("a.pn");
            Edit(document);
        }
        ClearMessages();
        fault.set();
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        pn::testing::ResetFileFaults();
        EXPECT_EQ(LastMessage(), Formatted(WriteFailure, folder.Program("a.pn")));
        EXPECT_TRUE(document->GetBody()->IsModified());
        Document* loaded = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(MainText(loaded), "あいう\nabcz") << "the new file has the name";
        RemoveDocument(loaded);
        EXPECT_EQ(FolderNames(), first ? std::vector<std::string>{"a.pn"} : (std::vector<std::string>{"a.pn", "a.pn$"}));

        ClearMessages();
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1);
        EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
        EXPECT_FALSE(document->GetBody()->IsModified());
        RemoveDocument(document);
        for (const std::string& name : FolderNames())
            std::filesystem::remove(folder.Host(name));
    }
}

TEST_F(DocumentFileTest, AFolderAtTheDocumentsPathIsNeitherSavedOntoNorMoved)
{
    for (int makeBackup : {0, 1})
    {
        SCOPED_TRACE(makeBackup);
        MakeBackup = makeBackup;
        std::filesystem::create_directory(folder.Host("folder.pn"));
        folder.WriteBytes("folder.pn$", "an earlier backup");
        Document* document = NewDocumentWith("x");
        ASSERT_TRUE(document->SetPath(folder.Program("folder.pn").c_str()));
        ClearMessages();
        EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 0);
        EXPECT_EQ(LastMessage(), Formatted("「%s」の保存に失敗しました。", folder.Program("folder.pn")));
        EXPECT_TRUE(document->GetBody()->IsModified());
        EXPECT_TRUE(std::filesystem::is_directory(folder.Host("folder.pn")));
        EXPECT_EQ(folder.ReadBytes("folder.pn$"), "an earlier backup");
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"folder.pn", "folder.pn$"})) << "no temporary file";
        RemoveDocument(document);
        std::filesystem::remove_all(folder.Host("folder.pn"));
        std::filesystem::remove(folder.Host("folder.pn$"));
    }
}

// An earlier backup that cannot be removed, a folder, a file made read-only, or a pipe, a socket,
// a device or a link to a pipe, which no backup may replace, stays as it is, and the new file
// takes the document's name. Without make-backup no earlier backup is touched or matters; with
// it the save says the backup failed, and the document is saved all the same.
TEST_F(DocumentFileTest, AnEarlierBackupThatCannotGoStaysAndTheSaveIsDoneAllTheSame)
{
    const std::string backupHost = folder.Host("a.pn$");
    struct Earlier {
        std::string what;
        std::function<bool()> make;  // false when the row is skipped
        std::string keeps;           // the file whose bytes stay "kept" when it stays, if any
        bool mayGo;
    };
    std::vector<Earlier> rows = {
        {"a folder",
         [&] {
             std::filesystem::create_directory(backupHost);
             folder.WriteBytes("a.pn$/inside", "kept");
             return true;
         },
         "a.pn$/inside", false},
        {"a read-only file",
         [&] {
             folder.WriteBytes("a.pn$", "kept");
             return chmod(backupHost.c_str(), 0444) == 0;
         },
         "a.pn$", false},
        {"a file", [&] { folder.WriteBytes("a.pn$", "kept"); return true; }, "a.pn$", true},
    };
    for (const specialnodes::Row& row : specialnodes::Rows())
        rows.push_back({row.what, [&, row] { return specialnodes::MakeOrSkip(row, backupHost); }, "", false});
    for (const Earlier& each : rows)
        for (int makeBackup : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "earlier backup " << each.what << ", make-backup " << makeBackup);
            MakeBackup = makeBackup;
            Document* document = SavedDocument("a.pn");
            const std::string first = folder.ReadBytes("a.pn");
            std::filesystem::remove(backupHost);
            const bool made = each.make();
            const std::vector<std::string> names = FolderNames();
            const specialnodes::Node before = specialnodes::Look(backupHost);
            if (made)
            {
                Edit(document);
                ClearMessages();
                EXPECT_EQ(document->HandleCommand(0, Document::CommandSave), 1) << "saved";
                EXPECT_FALSE(document->GetBody()->IsModified());
                if (makeBackup && !each.mayGo)
                {
                    EXPECT_EQ(LastMessage(), Formatted("「%s」のバックアップファイル作成に失敗しました。", folder.Program("a.pn")));
                }
                else
                {
                    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
                }
                if (makeBackup && each.mayGo)
                {
                    EXPECT_EQ(folder.ReadBytes("a.pn$"), first);
                }
                else
                {
                    EXPECT_TRUE(specialnodes::Look(backupHost) == before) << "the earlier backup was replaced";
                    if (!each.keeps.empty())
                    {
                        EXPECT_EQ(folder.ReadBytes(each.keeps), "kept");
                    }
                }
                EXPECT_EQ(FolderNames(), names);
                Document* loaded = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
                ASSERT_NE(loaded, nullptr);
                EXPECT_EQ(MainText(loaded), "あいう\nabcz");
                RemoveDocument(loaded);
            }
            RemoveDocument(document);
            std::filesystem::remove_all(backupHost);
            specialnodes::Remove(backupHost);
            std::filesystem::remove(folder.Host("a.pn"));
        }
}

TEST_F(DocumentFileTest, NoTemporaryFileMeansNoSave)
{
    Document* document = NewDocumentWith("x");
    ASSERT_TRUE(document->SetPath(folder.Program("missing\\a.pn").c_str()));
    document->SaveBusy();
    EXPECT_TRUE(document->GetError());
    EXPECT_EQ(LastMessage(), Formatted("「%s」の保存に失敗しました。", folder.Program("missing\\a.pn")));
    EXPECT_GE(pn::testing::BeepCount(), 1);
}

TEST_F(DocumentFileTest, AReadOnlyFileAsksOnOpeningAndRefusesSaving)
{
    Document* document = SavedDocument("ro.pn");
    const std::string saved = folder.ReadBytes("ro.pn");
    chmod(folder.Host("ro.pn").c_str(), 0444);
    const std::string question = "「ro.pn」は読込み専用のため保存できません。";

    Edit(document);
    document->SaveBusy();
    EXPECT_TRUE(document->GetError());
    EXPECT_EQ(LastMessage(), question);
    EXPECT_EQ(ShownMessages().back().type, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(folder.ReadBytes("ro.pn"), saved);

    AnswerMessages(IDCANCEL);
    EXPECT_EQ(Document::Open(folder.Program("ro.pn").c_str()), nullptr);
    AnswerMessages(IDOK);
    EXPECT_NE(AddDocument(Document::Open(folder.Program("ro.pn").c_str())), nullptr);
    EXPECT_EQ(ShownMessages().back().type, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
}

TEST_F(DocumentFileTest, AMissingFileCannotBeOpened)
{
    EXPECT_EQ(Document::Open(folder.Program("none.pn").c_str()), nullptr);
    EXPECT_EQ(LastMessage(), Formatted("「%s」のオープンに失敗しました。", folder.Program("none.pn")));
    EXPECT_EQ(Document::OpenForMemo(folder.Program("none.pn").c_str()), nullptr);
}

// A pipe, a device, and a file that may not be read (also when it may not be written): none is
// read, none is taken for a read-only file, and the one message says the file could not be opened.
TEST_F(DocumentFileTest, AFileThatCannotBeReadIsReportedOnlyAsOneThatCannotBeOpened)
{
    ASSERT_EQ(mkfifo(folder.Host("pipe.pn").c_str(), 0644), 0);
    folder.WriteBytes("locked.pn", "");
    ASSERT_EQ(chmod(folder.Host("locked.pn").c_str(), 0), 0);
    folder.WriteBytes("unreadable.pn", "");
    ASSERT_EQ(chmod(folder.Host("unreadable.pn").c_str(), 0200), 0);
    // The super-user, whom tests run as, would read the two files.
    pn::testing::HonourReadPermission(true);
    for (const std::string& path : {folder.Program("pipe.pn"), std::string("Z:\\dev\\zero"),
                                    folder.Program("locked.pn"), folder.Program("unreadable.pn")})
    {
        SCOPED_TRACE(path);
        ClearMessages();
        EXPECT_EQ(Document::Open(path.c_str()), nullptr);
        ASSERT_EQ(ShownMessages().size(), 1u) << LastMessage();
        EXPECT_EQ(LastMessage(), Formatted("「%s」のオープンに失敗しました。", path));
        EXPECT_EQ(Document::OpenForMemo(path.c_str()), nullptr);
    }
    pn::testing::ResetFileFaults();
}

} // namespace
