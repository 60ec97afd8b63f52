// Cut, copy and paste through the router on the layer's clipboard: the private image and the
// text, the order of the formats, pictures, clipboard data that lies about itself, failures
// to open the clipboard or to write the images, and misuse of the clipboard bracket.
#include "tests/editing/EditorTestSupport.h"

#include <cstring>

#include "document/AnchoredLayout.h"
#include "document/AnchoredObject.h"
#include "document/PackedDib.h"
#include "editing/PClipboard.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/InternalError.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"
#include "tests/support/ByteMutator.h"

namespace {

constexpr int CommandCut = 0x2104;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandDelete = 0x2107;
constexpr int CommandFileName = 0x210B;

std::vector<std::string>& InternalErrors()
{
    static std::vector<std::string> errors;
    return errors;
}

void KeepInternalError(const char* text)
{
    InternalErrors().push_back(text);
}

class ClipboardTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        InternalErrors().clear();
        previousHook_ = SetInternalErrorHook(KeepInternalError);
    }
    void TearDown() override
    {
        SetInternalErrorHook(previousHook_);
        EditorTest::TearDown();
    }

    // The bytes the clipboard holds in the format; empty when it holds none.
    static std::string ClipboardBytes(UINT format)
    {
        std::string bytes;
        if (!OpenClipboard(nullptr))
            return bytes;
        if (HGLOBAL data = static_cast<HGLOBAL>(GetClipboardData(format)))
        {
            const char* p = static_cast<const char*>(GlobalLock(data));
            bytes.assign(p, GlobalSize(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return bytes;
    }
    static std::string ClipboardText()
    {
        const std::string bytes = ClipboardBytes(CF_TEXT);
        return bytes.substr(0, bytes.find('\0'));
    }
    // The clipboard holds exactly these blocks, as another program would put them there.
    static void PutOnClipboard(std::initializer_list<std::pair<UINT, std::string>> blocks)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        for (const auto& [format, bytes] : blocks)
        {
            HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            memcpy(GlobalLock(handle), bytes.data(), bytes.size());
            GlobalUnlock(handle);
            SetClipboardData(format, handle);
        }
        CloseClipboard();
    }
    // A packed DIB of the size with the resolution in pels per metre; the header may claim more
    // rows than the bytes hold.
    static std::string Dib(int width, int height, int pelsPerMetre, int claimedHeight = 0)
    {
        BITMAPINFOHEADER header = {};
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = claimedHeight ? claimedHeight : height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biXPelsPerMeter = pelsPerMetre;
        header.biYPelsPerMeter = pelsPerMetre;
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        std::string bytes(40 + stride * size_t(height), '\x7F');
        WriteDibHeader(header, reinterpret_cast<BYTE*>(bytes.data()));
        return bytes;
    }
    std::vector<AnchoredObject*> Objects() const
    {
        std::vector<AnchoredObject*> objects;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    objects.push_back(document_->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(n))));
        return objects;
    }
    int Beeps(std::function<void()> action)
    {
        const int before = pn::testing::BeepCount();
        action();
        return pn::testing::BeepCount() - before;
    }

    InternalErrorHook previousHook_ = nullptr;
};

TEST_F(ClipboardTest, CopyPutsTheTextInListOrderAndThePrivateImageCurrentLast)
{
    Open("A and\nB too");
    Select({{0, 0, 0, 1}, {1, 0, 1, 5}});
    Route(CommandCopy);
    EXPECT_EQ("AB too", ClipboardText());
    // The image carries the ranges in reverse: pasted at one caret they come B first.
    Open("");
    Route(CommandPaste);
    EXPECT_EQ("B tooA", Text());

    Open("one\ntwo");
    Select({{0, 1, 1, 2}});
    Route(CommandCopy);
    EXPECT_EQ("ne\r\ntw", ClipboardText());
    // The window's list is back in its own order.
    EXPECT_EQ((std::vector<std::string>{"0:1-1:2"}), Spans());
}

TEST_F(ClipboardTest, ThePrivateImageKeepsAttributesAcrossDocuments)
{
    Open("plain bold");
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    SetDerivations(ParagraphAt(document_, 0), 6, 10, bold);
    Select({{0, 4, 0, 10}});
    Route(CommandCopy);
    Open("[]");
    Select({{0, 1, 0, 1}});
    Route(CommandPaste);
    EXPECT_EQ("[n bold]", Text());
    Paragraph* pasted = ParagraphAt(document_, 0);
    EXPECT_EQ(1, GetDerivValue(pasted->RawAttr(pasted->RawOfOffset(3)) & AttrDerivMask, CharAttr::Bold));
    EXPECT_NE(1, GetDerivValue(pasted->RawAttr(pasted->RawOfOffset(1)) & AttrDerivMask, CharAttr::Bold));
}

TEST_F(ClipboardTest, PasteTakesTheFirstFormatInItsOrder)
{
    Open("x");
    Select({{0, 0, 0, 1}});
    Route(CommandCopy);
    // The private image wins over its own text, which is set beside it.
    Select({{0, 1, 0, 1}});
    Route(CommandPaste);
    EXPECT_EQ("xx", Text());

    PutOnClipboard({{CF_DIB, Dib(4, 4, 0)}, {CF_TEXT, std::string("t1\r\nt2", 7)}});
    Route(CommandPaste);
    // Every line break of the text begins a paragraph.
    EXPECT_EQ("xxt1\nt2", Text());
    EXPECT_TRUE(Objects().empty());

    PutOnClipboard({{CF_DIB, Dib(4, 4, 0)}});
    Route(CommandPaste);
    EXPECT_EQ(1u, Objects().size());

    PutOnClipboard({});
    EXPECT_EQ(CommandGrayed, Query(CommandPaste));
    EXPECT_EQ(1, Beeps([] { Route(CommandPaste); }));
}

TEST_F(ClipboardTest, APastedPictureTakesItsResolutionOrItsScreenSize)
{
    struct Case
    {
        int pelsPerMetre;
        LONG width;
        LONG height;
    };
    // 3780 pels per metre is 96 per inch: either way 96 by 48 pixels are 360 by 180 units.
    const Case cases[] = {{0, 360, 180}, {3780, 360, 180}, {7559, 180, 90}};
    for (const Case& c : cases)
    {
        Open("ab\ncd");
        Select({{0, 1, 0, 1}, {1, 0, 1, 2}});
        PutOnClipboard({{CF_DIB, Dib(96, 48, c.pelsPerMetre)}});
        Route(CommandPaste);
        const std::vector<AnchoredObject*> objects = Objects();
        ASSERT_EQ(2u, objects.size());
        EXPECT_NEAR(c.width, objects[0]->Width(), 1) << c.pelsPerMetre;
        EXPECT_NEAR(c.height, objects[0]->Height(), 1) << c.pelsPerMetre;
        // The second selection's text was replaced by the picture.
        EXPECT_EQ(1, ParagraphAt(document_, 1)->Length());
    }
}

TEST_F(ClipboardTest, APictureNeedsAFreeObjectId)
{
    Open("ab");
    DocumentBody* body = document_->GetBody();
    for (int made = 0; body->CanAddObject() && made <= DocumentBody::MaxObjectId; ++made)
        Route(CommandFileName);
    ASSERT_FALSE(body->CanAddObject());
    const std::string before = Text();
    const size_t objects = Objects().size();
    PutOnClipboard({{CF_DIB, Dib(8, 8, 0)}});
    Route(CommandPaste);
    EXPECT_EQ(before, Text());
    EXPECT_EQ(objects, Objects().size());
}

TEST_F(ClipboardTest, DataThatLiesAboutItselfIsRefusedOrCutAtItsRealSize)
{
    // A private image: its header, then a list claiming a thousand runs it does not hold.
    std::string lyingList;
    {
        MemoryBlock* block = nullptr;
        MemoryStream memory(&block);
        RecordStream stream(&memory);
        stream.WriteStreamHeader();
        stream.BeginChunk(SelectionList::ChunkTag, 0);
        stream.WriteUInt32(1000);
        stream.Flush();
        lyingList.assign(reinterpret_cast<const char*>(block->Data()), memory.Position());
        delete block;
    }
    // A sound image of a long text, cut in the middle.
    std::string cutImage;
    {
        Open("a long enough text to be cut in the middle of its run");
        Select({{0, 0, 0, 54}});
        Route(CommandCopy);
        cutImage = ClipboardBytes(RegisterPrivateClipboardFormat());
        cutImage.resize(cutImage.find("long") + 10);
    }
    struct Case
    {
        const char* what;
        UINT format;
        std::string bytes;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"no stream header", RegisterPrivateClipboardFormat(), "garbage bytes", "ab", 1},
        {"a list of lying counts", RegisterPrivateClipboardFormat(), lyingList, "ab", 1},
        {"a text without its NUL", CF_TEXT, "xyz", "axyzb", 0},
        {"a DIB claiming more rows than it holds", CF_DIB, Dib(8, 2, 0, 4000), "ab", 1},
        {"a DIB shorter than its header", CF_DIB, Dib(8, 2, 0).substr(0, 30), "ab", 1},
        {"a DIB of no width", CF_DIB, Dib(0, 2, 0), "ab", 1},
    };
    for (const Case& c : cases)
    {
        Open("ab");
        Select({{0, 1, 0, 1}});
        PutOnClipboard({{c.format, c.bytes}});
        EXPECT_EQ(c.beeps, Beeps([] { Route(CommandPaste); })) << c.what;
        EXPECT_EQ(c.text, Text()) << c.what;
        EXPECT_TRUE(Objects().empty()) << c.what;
    }
    // The cut image gives at most what it holds, and says that it was cut.
    Open("ab");
    Select({{0, 1, 0, 1}});
    PutOnClipboard({{RegisterPrivateClipboardFormat(), cutImage}});
    EXPECT_EQ(1, Beeps([] { Route(CommandPaste); }));
    EXPECT_LE(Text().size(), std::string("a long enough text to be cut in the middle of its run").size() + 2);
}

TEST_F(ClipboardTest, CutOrDamagedPrivateImagesArePastedOrRefusedWithoutHarm)
{
    Open("styled text\nacross two paragraphs");
    Select({{0, 2, 1, 6}});
    Route(CommandCopy);
    const std::string image = ClipboardBytes(RegisterPrivateClipboardFormat());
    ASSERT_GT(image.size(), 20u);
    std::vector<std::pair<std::string, std::string>> copies;
    const size_t step = std::max<size_t>(1, image.size() / 60);
    for (size_t cut = 0; cut < image.size(); cut += step)
        copies.push_back({"cut at " + std::to_string(cut), image.substr(0, cut)});
    // Each chunk head, and the item after it (mostly a count), made wrong in the ways that hurt.
    for (size_t at = 5; at + 3 < image.size(); ++at)
    {
        if (image[at] != '\x24' && image[at] != '\x26')
            continue;
        const size_t next = at + 3 + (image[at] == '\x26' ? 2 : 0);
        for (const std::pair<size_t, std::string>& damage :
             {std::pair<size_t, std::string>{at, "\x21"}, {at, "\x00"}, {at + 1, "\xFF"}, {next, "\x42\xFF\xFF"},
              {next, "\x43\xFF\xFF\xFF\x7F"}, {next, "\x53\xFF\xFF\xFF\x7F"}, {next, "\x60"}})
        {
            if (damage.first >= image.size())
                continue;
            std::string damaged = image;
            damaged.replace(damage.first, 1, damage.second);
            copies.push_back({"byte " + std::to_string(damage.first) + " made " + std::to_string(damage.second.size()) +
                                  " bytes from " + std::to_string((unsigned char)damage.second[0]),
                              damaged});
        }
    }
    for (const auto& [what, bytes] : copies)
    {
        Open("ab");
        Select({{0, 1, 0, 1}});
        PutOnClipboard({{RegisterPrivateClipboardFormat(), bytes}});
        Route(CommandPaste);
        const std::string text = Text();
        // Whatever was pasted went in at the caret, and the text around it stayed.
        EXPECT_EQ(text.front(), 'a') << what;
        EXPECT_EQ(text.back(), 'b') << what;
        EXPECT_TRUE(InternalErrors().empty()) << what << ": " << InternalErrors().front();
        if (HasFailure())
            break;
    }
}

// Images from another program, damaged in every way from one seed: each is pasted, or its paste
// stops at the damage with a beep, and neither the paste, the formatting nor the undo that
// takes it out again reports an internal error.
TEST_F(ClipboardTest, SeededDamagedPrivateImagesPasteFormatAndUndoWithoutInternalErrors)
{
    Open("styled text\nacross three\nparagraphs");
    SetDerivations(ParagraphAt(document_, 0), 2, 6, SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1));
    Select({{1, 0, 1, 0}});
    Route(0x1412);
    Route(0x210B);
    TextPos at = At(document_, 2, 3);
    ASSERT_NE(nullptr, AnchoredLayout::CreateTable(document_->GetBody(), &at, 720, 360, 2, 1));
    Select({{0, 1, 2, 6}});
    Route(CommandCopy);
    const std::string image = ClipboardBytes(RegisterPrivateClipboardFormat());
    ASSERT_GT(image.size(), 100u);

    Open("ab");
    UndoHistory* history = document_->GetBody()->GetUndoHistory();
    ByteMutator mutator(20261224);
    int changed = 0;
    constexpr int Copies = 4000;
    for (int n = 0; n < Copies && !HasFailure(); ++n)
    {
        Select({{0, 1, 0, 1}});
        PutOnClipboard({{RegisterPrivateClipboardFormat(), mutator.Damaged(image)}});
        const int groups = history->GetPosition();
        Route(CommandPaste);
        document_->GetBody()->FormatAll();
        EXPECT_TRUE(InternalErrors().empty()) << "copy " << n << ": " << InternalErrors().front();
        if (history->GetPosition() == groups)
            continue;
        ++changed;
        Route(0x2100);
        document_->GetBody()->FormatAll();
        EXPECT_EQ("ab", Text()) << "copy " << n;
        EXPECT_TRUE(InternalErrors().empty()) << "copy " << n << ": " << InternalErrors().front();
    }
    EXPECT_GT(changed, 0) << "some copies paste something";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ClipboardTest, AClipboardThatCannotBeOpenedLeavesEverythingAsItWas)
{
    Open("keep this");
    Select({{0, 0, 0, 4}});
    Route(CommandCopy);
    ClipboardFaults::FailOpen(true);
    Select({{0, 5, 0, 9}});
    Route(CommandCut);
    EXPECT_EQ("keep this", Text());
    Route(CommandCopy);
    Route(CommandPaste);
    EXPECT_EQ("keep this", Text());
    ClipboardFaults::FailOpen(false);
    EXPECT_EQ("keep", ClipboardText());
    EXPECT_EQ(0, ClipboardOpenFlag());

    // Once it opens, cut takes the text to the clipboard and out of the document.
    Route(CommandCut);
    EXPECT_EQ("keep ", Text());
    EXPECT_EQ("this", ClipboardText());
}

// The person is told; what the clipboard held stays, and no truncated image replaces it.
TEST_F(ClipboardTest, ACopyThatRunsOutOfMemorySaysSoKeepsTheClipboardAndCutDeletesNothing)
{
    std::string text;
    for (int n = 0; n < 40; ++n)
        text += std::string(5000, 'x') + "\n";
    Open(("kept\n" + text).c_str());
    Select({{0, 0, 0, 4}});
    Route(CommandCopy);
    const std::string kept = ClipboardBytes(RegisterPrivateClipboardFormat());
    Select({{1, 0, 41, 0}});
    for (int command : {CommandCopy, CommandCut})
    {
        ClearMessages();
        GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + 100000);
        Route(command);
        GlobalMemoryFaults::Reset();
        EXPECT_EQ("kept\n" + text, Text());
        ASSERT_EQ(1u, ShownMessages().size());
        EXPECT_EQ(CopyTooLargeMessage, ShownMessages()[0].text);
        EXPECT_EQ(kept, ClipboardBytes(RegisterPrivateClipboardFormat()));
        EXPECT_EQ("kept", ClipboardText());
    }
}

TEST_F(ClipboardTest, DeleteIsGrayedWithNothingSelected)
{
    Open("abc");
    EXPECT_EQ(CommandGrayed, Query(CommandDelete));
    EXPECT_EQ(CommandGrayed, Query(CommandCut));
    EXPECT_EQ(CommandGrayed, Query(CommandCopy));
    Select({{0, 1, 0, 2}});
    EXPECT_EQ(CommandEnabled, Query(CommandDelete));
    Route(CommandDelete);
    EXPECT_EQ("ac", Text());
}

TEST_F(ClipboardTest, MisusingTheBracketIsAnInternalErrorAndGoesOn)
{
    {
        PClipboard clipboard;
        clipboard.SetData(CF_TEXT, nullptr);
        EXPECT_EQ(nullptr, clipboard.GetData(CF_TEXT));
        clipboard.Close();
    }
    {
        PClipboard clipboard;
        clipboard.Open(nullptr);
        EXPECT_EQ(PClipboard::StateOpen, clipboard.State());
        EXPECT_EQ(1, ClipboardOpenFlag());
        clipboard.Open(nullptr);
        EXPECT_EQ(PClipboard::StateFailed, clipboard.State());
        CloseClipboardIfOpen();
    }
    EXPECT_EQ(0, ClipboardOpenFlag());
    const std::vector<std::string> expected = {
        "内部エラー: PClipboard::Handle -- clipboard not open",
        "内部エラー: PClipboard::Handle -- clipboard not open",
        "内部エラー: attempt to close clipboard while in use or not open",
        "内部エラー: Attempt to open clipboard when not closed.",
    };
    EXPECT_EQ(expected, InternalErrors());
}

}  // namespace
