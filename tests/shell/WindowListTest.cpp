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
    windows[1]->Activate();
    ASSERT_EQ(CurrentDocumentWindow, windows[1]);
    document->GetBody()->SetModified(true);
    document->HandleCommand(0, Document::CommandSave);
    delete document;
    ASSERT_EQ(pn::testing::FindWindowsOf(DocumentWindowClass).size(), 0u);

    OpenDocumentByPath(scratch.Program("three.pn").c_str());
    ASSERT_NE(GetFirstDocument(), nullptr);
    std::vector<DocumentWindow*> loaded = Windows(GetFirstDocument());
    ASSERT_EQ(loaded.size(), 3u);
    // File order: the first, the third, then the one that was current.
    RECT client;
    GetWindowRect(MdiClientObject->GetHwnd(), &client);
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
            writer.stream.EndChunk();
            writer.stream.EndChunk();
            writer.stream.EndChunk();
        }
        writer.stream.EndChunk();
        return writer.Bytes();
    };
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
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        pn::testing::PressKey(VK_ESCAPE);
    });
    SendMessageA(windows[0]->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, "「無名」の変更内容を保存しますか?");
    EXPECT_EQ(CountDocuments(), 1);
    EXPECT_EQ(Windows(document).size(), 1u);

    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKeyWith('N', {VK_MENU}); });
    SendMessageA(windows[0]->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(CountDocuments(), 0);
    EXPECT_EQ(CurrentDocumentWindow, nullptr);
    EXPECT_EQ(pn::testing::FindWindowsOf(DocumentWindowClass).size(), 0u);
}

} // namespace
