/*
 * Checks how a document's set of windows is saved, loaded and closed. Saving writes a count and
 * one record per window, with the current window moved to the end, and loading makes the last one
 * current again. Further tests feed the reader hand-built chunks and systematically damaged files,
 * and expect either a document with windows or a clean refusal. The last one follows WM_CLOSE
 * through the question about unsaved changes. The tests look at shared state such as
 * CurrentDocumentWindow and the first document, so each document opened is deleted or closed
 * before the next check for leftover windows.
 */
#include "tests/shell/FrameTestSupport.h"

#include "editing/EditController.h"
#include "editing/SelectionKeeper.h"
#include "foundation/MemoryStream.h"
#include "foundation/RangeList.h"
#include "foundation/RecordStream.h"
#include "platform/win32/Mdi.h"
#include "tests/foundation/StreamTestSupport.h"

using namespace shelltest;

namespace {

class WindowListTest : public FrameTest
{
};

TEST_F(WindowListTest, TheCurrentWindowIsStoredLastAndIsActiveAfterLoading)
{
    RestoreWindowPosition = 1;
    NewMaxed = 0;
    Document* document = SavedDocument("three.pn");
    WindowList* list = document->GetWindowList();
    list->AddNewWindow(false);
    list->AddNewWindow(false);
    std::vector<DocumentWindow*> windows = Windows(document);
    ASSERT_EQ(windows.size(), 3u);
    const int lefts[] = {10, 60, 110};
    for (int n = 0; n < 3; ++n)
        MoveWindow(windows[size_t(n)]->GetHwnd(), lefts[n], 20 + 10 * n, 300, 200, TRUE);
    // The middle window is made current because its place then has to change: the windows at 10,
    // 60 and 110 are stored as 10, 110, 60.
    windows[1]->Activate();
    ASSERT_EQ(CurrentDocumentWindow, windows[1]);
    document->GetBody()->SetModified(true);
    // The command is the second argument here, whereas MdiClientWindow takes it first.
    document->HandleCommand(0, Document::CommandSave);
    delete document;
    // Deleting the document takes its windows with it, so those found after the next opening come
    // from the file.
    ASSERT_EQ(pn::testing::FindWindowsOf(DocumentWindowClass).size(), 0u);

    OpenDocumentByPath(scratch.Program("three.pn").c_str());
    ASSERT_NE(GetFirstDocument(), nullptr);
    std::vector<DocumentWindow*> loaded = Windows(GetFirstDocument());
    ASSERT_EQ(loaded.size(), 3u);
    // File order: the first, the third, then the one that was current.
    RECT client;
    GetWindowRect(MdiClientObject->GetHwnd(), &client);
    // GetWindowRect gives screen coordinates, so the client's left edge is subtracted to get back
    // to the value passed to MoveWindow.
    EXPECT_EQ(Placement(loaded[0]).left - client.left, 10);
    EXPECT_EQ(Placement(loaded[1]).left - client.left, 110);
    EXPECT_EQ(Placement(loaded[2]).left - client.left, 60);
    EXPECT_EQ(CurrentDocumentWindow, loaded[2]);
}

// A document file's window chunk read on its own, into a document without windows.
TEST_F(WindowListTest, WindowChunksAreReadAsTheyStand)
{
    // The chunk with a count (none: no count at all) and that many window records.
    auto Chunk = [](int count, int records) {
        RecordWriter writer;
        writer.stream.BeginChunkTagged(WindowList::WindowsTag);
        // A negative count leaves the field out altogether, which the reader treats differently
        // from a stored 0.
        if (count >= 0)
            writer.stream.WriteUInt16(uint32_t(count));
        for (int n = 0; n < records; ++n)
        {
            writer.stream.BeginChunkTagged(DocumentWindow::ChunkTag);
            for (int field : {100, 0, 0, 0, 300, 200})
                writer.stream.WriteUInt16(uint32_t(field));
            // The editor with an empty selection list: the caret goes to the start.
            writer.stream.BeginChunk(EditController::ChunkTag, 0);
            writer.stream.BeginChunk(SelectionKeeper::ChunkTag, 0);
            RangeList().Write(&writer.stream);
            // The chunks close from the inside out: selection keeper, editor, then window record.
            // The list chunk stays open until the loop is done.
            writer.stream.EndChunk();
            writer.stream.EndChunk();
            writer.stream.EndChunk();
        }
        writer.stream.EndChunk();
        return writer.Bytes();
    };
    // A chunk without a count still yields one window without an error, while a stored 0 is out of
    // range and yields none. When records run out, the windows read so far stay: a count of 3 with
    // one record leaves one window and a chunk-end error.
    const struct
    {
        const char* what;
        ByteList bytes;
        int error;
        int windows;
    } cases[] = {
        {"an empty chunk", Chunk(-1, 0), StreamOk, 1},
        {"a count of 0", Chunk(0, 0), StreamOutOfRange, 0},
        {"three windows", Chunk(3, 3), StreamOk, 3},
        {"fewer windows than counted", Chunk(3, 1), StreamChunkEnd, 1},
    };
    for (const auto& c : cases)
    {
        Document* document = new Document();
        RecordReader reader(c.bytes);
        document->GetWindowList()->Read(&reader.stream);
        EXPECT_EQ(reader.stream.Error(), c.error) << c.what;
        EXPECT_EQ(document->GetWindowList()->Count(), c.windows) << c.what;
        delete document;
    }
}

// Shared storage for KeepShownText, a plain function with no state of its own; the damage test
// empties it before each opening.
std::vector<std::string>& ShownTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

int KeepShownText(const char* text, UINT)
{
    ShownTexts().push_back(text);
    // Answers at once, so the loop over the copies does not wait on a message box.
    return IDOK;
}

// Damaged copies of a file with three windows: each one opens with its windows or is refused
// with the read failure, leaving no window behind and the file as it was.
TEST_F(WindowListTest, DamagedWindowRecordsOpenOrAreRefusedWithoutAWindowLeft)
{
    Document* document = SavedDocument("windows.pn");
    document->GetWindowList()->AddNewWindow(false);
    document->GetWindowList()->AddNewWindow(false);
    document->GetBody()->SetModified(true);
    document->HandleCommand(0, Document::CommandSave);
    delete document;
    const std::string bytes = scratch.ReadBytes("windows.pn");
    size_t windows = std::string::npos;
    // There is no break, so the last match in the file is the one used.
    for (size_t at = 0; at + 3 < bytes.size(); ++at)
        if (bytes[at] == '\x24' && bytes[at + 1] == 'p' && bytes[at + 2] == 'd')
            windows = at;
    ASSERT_NE(windows, std::string::npos);

    std::vector<std::pair<std::string, std::string>> copies;
    // Cuts from just before the tag up to one byte short of the whole file.
    for (size_t cut = windows; cut < bytes.size(); ++cut)
        copies.push_back({"cut at " + std::to_string(cut), bytes.substr(0, cut)});
    for (size_t at = windows; at + 3 < bytes.size(); ++at)
    {
        // Matches the byte value wherever it occurs, in data as well as at the start of an item,
        // which is why the checks below accept both outcomes.
        if (bytes[at] != '\x24' && bytes[at] != '\x26')
            continue;
        const size_t next = at + 3 + (bytes[at] == '\x26' ? 2 : 0);
        for (const std::pair<size_t, std::string>& damage :
             {std::pair<size_t, std::string>{at, "\x21"}, {at + 1, "\xFF"}, {next, "\x42\xFF\xFF"},
              {next, "\x43\xFF\xFF\xFF\x7F"}, {next, "\x53\xFF\xFF\xFF\x7F"}, {next, "\x60"}})
        {
            std::string damaged = bytes;
            // One byte is replaced by one to five, so a copy can grow and shift what follows: a
            // three-byte replacement makes it two bytes longer.
            damaged.replace(damage.first, 1, damage.second);
            // The cast to unsigned char makes the label show 255 for 0xFF, where a signed char
            // would give -1.
            copies.push_back({"at " + std::to_string(damage.first) + " " + std::to_string(damage.second.size()) +
                                  " bytes from " + std::to_string((unsigned char)damage.second[0]),
                              damaged});
        }
    }
    const MessageResponder previous = SetMessageResponder(KeepShownText);
    for (const auto& [what, damaged] : copies)
    {
        scratch.WriteBytes("damaged.pn", damaged);
        ShownTexts().clear();
        OpenDocumentByPath(scratch.Program("damaged.pn").c_str());
        pn::testing::RunUntilIdle();
        if (Document* opened = GetFirstDocument())
        {
            EXPECT_GE(opened->GetWindowList()->Count(), 1) << what;
            delete opened;
        }
        else
        {
            // Comparing the whole list requires exactly one message; silence or a second message
            // fails as well.
            EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ファイルの読み込みに失敗しました。"}) << what;
            EXPECT_EQ(scratch.ReadBytes("damaged.pn"), damaged) << what;
        }
        EXPECT_TRUE(pn::testing::FindWindowsOf(DocumentWindowClass).empty()) << what;
        // Leaves the loop instead of returning, so that the previous responder is still put back.
        if (HasFailure())
            break;
    }
    SetMessageResponder(previous);
}

TEST_F(WindowListTest, ClosingTheLastWindowClosesTheDocumentAfterTheQuestion)
{
    Document* document = AddDocument(Document::CreateNew());
    document->GetWindowList()->AddNewWindow(false);
    document->GetBody()->SetModified(true);
    std::vector<DocumentWindow*> windows = Windows(document);
    ASSERT_EQ(windows.size(), 2u);

    // One of two windows just goes.
    SendMessageA(windows[1]->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Windows(document).size(), 1u);
    EXPECT_EQ(CountDocuments(), 1);

    std::string asked;
    // The answer has to be set up first, because SendMessageA does not return until the close,
    // including its modal question, is finished.
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        pn::testing::PressKey(VK_ESCAPE);
    });
    SendMessageA(windows[0]->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, "「無名」の変更内容を保存しますか?");
    EXPECT_EQ(CountDocuments(), 1);
    EXPECT_EQ(Windows(document).size(), 1u);

    // Alt+N chooses No. The document is gone after this close, so the checks that follow use
    // global state and not the document pointer.
    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKeyWith('N', {VK_MENU}); });
    SendMessageA(windows[0]->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(CountDocuments(), 0);
    EXPECT_EQ(CurrentDocumentWindow, nullptr);
    EXPECT_EQ(pn::testing::FindWindowsOf(DocumentWindowClass).size(), 0u);
}

} // namespace
