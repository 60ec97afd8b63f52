// A paste of a clipboard holding many runs at many selections, where paragraphs fill up: each
// selection takes the whole clipboard, every piece that no longer fits its paragraph is refused
// with the one warning, and undo and redo give back exactly the texts before and after.
#include "tests/editing/EditorTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "editing/EditLoop.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/Paragraph.h"

namespace {

constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandDelete = 0x2107;
constexpr int Full = Paragraph::MaxLength;

// `matches` times "ab ", then 'x' up to `length` characters.
std::string Filled(int matches, int length)
{
    std::string line;
    for (int n = 0; n < matches; ++n)
        line += "ab ";
    line.resize(size_t(length), 'x');
    return line;
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    text.pop_back();
    return text;
}

class PasteAtFullParagraphTest : public EditorTest
{
protected:
    // The first "ab" of every paragraph is bold, so that the runs carry attributes of their own.
    void OpenWithBold(const std::string& text)
    {
        Open(text.c_str());
        const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            if (p->Length() >= 2 && p->CodeAt(0) == 'a')
                SetDerivations(p, 0, 2, bold);
    }

    // How many paragraphs and characters, and a hash of the paragraphs' lengths and characters
    // with their boldness.
    std::string Fingerprint() const
    {
        int paragraphs = 0;
        int characters = 0;
        uint32_t hash = 2166136261u;
        auto mix = [&hash](uint32_t value) {
            for (int byte = 0; byte < 4; ++byte)
                hash = (hash ^ ((value >> (8 * byte)) & 0xFF)) * 16777619u;
        };
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            ++paragraphs;
            characters += p->Length();
            mix(uint32_t(p->Length()));
            for (int n = 0; n < p->Length(); ++n)
            {
                CharCode code = 0;
                WORD derivation = 0;
                p->CodeAndAttrAt(n, &code, &derivation);
                mix(code | uint32_t(GetDerivValue(derivation, CharAttr::Bold) == 1) << 16);
            }
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d paragraphs, %d characters, %08x", paragraphs, characters, hash);
        return text;
    }

    void FindAll() { document_->Search("ab", false, true); }
    void Close()
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        delete document_;
        document_ = nullptr;
        window_ = nullptr;
    }

    // Which paragraphs refused the last insertion they were asked for.
    std::vector<bool> FullMarks() const
    {
        std::vector<bool> marks;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            marks.push_back(p->IsFull());
        return marks;
    }

    // The private image on the clipboard keeps only its first `percent` of bytes.
    static void CutPrivateImage(int percent)
    {
        const UINT format = RegisterPrivateClipboardFormat();
        ASSERT_TRUE(OpenClipboard(nullptr));
        HGLOBAL image = static_cast<HGLOBAL>(GetClipboardData(format));
        HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(image) * SIZE_T(percent) / 100);
        std::memcpy(GlobalLock(cut), GlobalLock(image), GlobalSize(cut));
        GlobalUnlock(image);
        GlobalUnlock(cut);
        EmptyClipboard();
        SetClipboardData(format, cut);
        CloseClipboard();
    }

    // Every paragraph's attribute, and each character with its derivation.
    std::vector<uint32_t> Contents() const
    {
        std::vector<uint32_t> contents;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            contents.push_back(0xFFFF0000u | p->Attribute());
            for (int n = 0; n < p->Length(); ++n)
            {
                CharCode code = 0;
                WORD derivation = 0;
                p->CodeAndAttrAt(n, &code, &derivation);
                contents.push_back(uint32_t(code) << 16 | derivation);
            }
        }
        return contents;
    }

    // The paste as it was before a paste learned its image's shape: every selection reads the
    // whole image.
    void PasteReadingTheWholeImageEverywhere()
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        GlobalMemoryBlock block;
        ASSERT_TRUE(block.AttachHandle(static_cast<HGLOBAL>(GetClipboardData(RegisterPrivateClipboardFormat())), true));
        MemoryBlock* memoryBlock = &block;
        UndoHistory* history = document_->GetBody()->GetUndoHistory();
        history->SetBreak();
        bool cut = false;
        {
            EditLoop loop(Editor(), KindPaste);
            while (Selection* selection = loop.Next())
            {
                history->RecordChange(selection, ChangeParagraphAttributes);
                loop.Begin();
                MemoryStream memory(&memoryBlock);
                ContentStream stream(&memory, PrivateFormatFlags);
                stream.ReadStreamHeader();
                if (stream.Error() != StreamOk)
                    continue;
                ResetTableMarks();
                InsertParagraphRuns(selection->GetEnd(), &stream);
                ResetTableMarks();
                selection->MarkDirty();
                cut = cut || stream.Error() != StreamOk;
            }
        }
        CloseClipboard();
        if (cut)
            MessageBeep(MB_OK);
    }

    static constexpr int KindPaste = 36;
    static constexpr uint32_t PrivateFormatFlags = 31;
};

struct PasteCase
{
    const char* what;
    std::string text;
    // Copied and pasted at: every "ab" where empty.
    std::vector<Range> copied;
    std::vector<Range> pastedAt;
    // The image cut to this share of its bytes, in percent; 100 keeps it whole.
    int imageKept;
    // What the paste gave when every selection read the whole clipboard: the fingerprint, the
    // messages shown and the beeps.
    std::string pasted;
    int messages;
    int beeps;
};

TEST_F(PasteAtFullParagraphTest, EachSelectionTakesWhatFitsItsParagraphWithOneWarning)
{
    const PasteCase cases[] = {
        {"forty matches, fifty characters short of full", Lines({Filled(40, Full - 50)}), {}, {}, 100, "1 paragraphs, 16382 characters, 04f4c5ca", 1, 0},
        {"lines with room for 50, for 51 and for none",
         Lines({Filled(40, Full - 50), Filled(40, Full - 51), Filled(40, Full)}), {}, {}, 100, "3 paragraphs, 49145 characters, 27dd8d0e", 1, 0},
        {"shorter runs still fit after a longer one was refused",
         Lines({Filled(10, Full - 3), "abcde ab a"}),
         {{1, 0, 1, 5}, {1, 6, 1, 8}, {1, 9, 1, 10}},
         {{0, 3, 0, 3}, {0, 9, 0, 9}},
         100, "2 paragraphs, 16394 characters, 2a6b23d6", 1, 0},
        {"a run across a paragraph end splits a paragraph too full for its neighbours",
         Lines({Filled(40, Full - 50), Filled(40, Full - 50)}),
         {{0, 200, 0, 300}, {0, Full - 60, 1, 5}, {1, 200, 1, 300}},
         {},
         100, "82 paragraphs, 38048 characters, 7361d195", 1, 0},
        {"carets in a paragraph already full", Lines({Filled(4, Full)}), {{0, 0, 0, 2}}, {{0, 1, 0, 1}, {0, 5, 0, 5}},
         100, "1 paragraphs, 16384 characters, 36906185", 1, 0},
        {"an image cut short", Lines({Filled(40, Full - 50), Filled(40, Full - 51)}), {}, {}, 60, "2 paragraphs, 32763 characters, a51923d6", 1, 1},
        {"room for everything", Lines({"ab ab ab", "ab x"}), {}, {}, 100, "2 paragraphs, 36 characters, 1fe8442d", 0, 0},
    };
    for (const PasteCase& c : cases)
    {
        OpenWithBold(c.text);
        const std::string before = Fingerprint();
        if (c.copied.empty())
            FindAll();
        else
            Select(c.copied);
        Route(CommandCopy);
        if (c.imageKept < 100)
            CutPrivateImage(c.imageKept);
        if (!c.pastedAt.empty())
            Select(c.pastedAt);
        else if (!c.copied.empty())
            FindAll();
        ClearMessages();
        const int beeps = pn::testing::BeepCount();
        Route(CommandPaste);
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - beeps) << c.what;
        EXPECT_EQ(c.messages, int(ShownMessages().size())) << c.what;
        const std::string pasted = Fingerprint();
        EXPECT_EQ(c.pasted, pasted) << c.what;
        Route(CommandUndo);
        EXPECT_EQ(before, Fingerprint()) << c.what;
        Route(CommandRedo);
        EXPECT_EQ(pasted, Fingerprint()) << c.what;
    }
}

// Random texts with paragraphs near full and random ranges, copied and pasted at random places,
// the image sometimes cut short: the paste gives what reading the whole image at every selection
// gives, in the text, its attributes, the full marks, the selections, the messages and beeps, and
// in the undo and redo of it.
TEST_F(PasteAtFullParagraphTest, SeededPastesGiveWhatReadingTheWholeImageEverywhereGives)
{
    constexpr int Seeds = 320;
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    int undoneSeeds = 0;
    for (int seed = 1; seed <= Seeds && !HasFailure(); ++seed)
    {
        std::mt19937 random{uint32_t(seed)};
        auto below = [&random](int n) { return int(random() % uint32_t(n)); };
        std::vector<std::string> lines(size_t(1 + below(3)));
        for (std::string& line : lines)
        {
            if (below(2) == 0)
            {
                line.assign(size_t(below(60)), 'x');
                for (char& c : line)
                    c = "abx "[below(4)];
                continue;
            }
            line.assign(size_t(Full - below(40)), 'x');
            for (int matches = 1 + below(12); matches > 0; --matches)
                line.replace(size_t(below(int(line.size()) - 2)), 2, "ab");
        }
        std::vector<std::pair<int, int>> bolds;
        for (const std::string& line : lines)
        {
            const int from = below(int(line.size()) + 1);
            bolds.push_back({from, std::min(int(line.size()), from + below(30))});
        }
        auto open = [&] {
            std::string text;
            for (size_t p = 0; p < lines.size(); ++p)
                text += (p ? "\n" : "") + lines[p];
            Open(text.c_str());
            for (size_t p = 0; p < lines.size(); ++p)
                SetDerivations(ParagraphAt(document_, int(p)), bolds[p].first, bolds[p].second, bold);
        };
        // Ranges between sorted random places of the text, where a paragraph end counts as one.
        auto ranges = [&](bool carets) {
            std::vector<int> places;
            int total = 0;
            for (const std::string& line : lines)
                total += int(line.size()) + 1;
            for (int n = 1 + below(8); n > 0; --n)
            {
                const int place = below(total);
                places.push_back(place);
                places.push_back(carets ? place : below(total));
            }
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            if (places.size() % 2 && !carets)
                places.pop_back();
            auto at = [&](int place, int* paragraph, int* offset) {
                for (*paragraph = 0; place > int(lines[size_t(*paragraph)].size()); ++*paragraph)
                    place -= int(lines[size_t(*paragraph)].size()) + 1;
                *offset = place;
            };
            std::vector<Range> spans;
            for (size_t n = 0; n + (carets ? 0 : 1) < places.size(); n += carets ? 1 : 2)
            {
                Range r{};
                at(places[n], &r.anchorParagraph, &r.anchorOffset);
                at(places[carets ? n : n + 1], &r.caretParagraph, &r.caretOffset);
                spans.push_back(r);
            }
            return spans;
        };
        const bool copyMatches = below(2) == 0;
        const std::vector<Range> copied = ranges(false);
        const int pasteAt = below(4);
        const std::vector<Range> carets = ranges(true);
        const int kept = below(6) == 0 ? 50 + below(46) : 100;
        const std::string what = "seed " + std::to_string(seed);

        struct Outcome
        {
            std::vector<uint32_t> pasted, undone, redone;
            std::vector<bool> full;
            std::vector<std::string> spans;
            size_t messages;
            int beeps;
            bool undoRefused;
        };
        auto paste = [&](bool whole) {
            open();
            if (copyMatches || copied.empty())
                FindAll();
            else
                Select(copied);
            Outcome outcome{};
            if (Selections(window_)->AllEmpty())
                return outcome;
            Route(CommandCopy);
            if (kept < 100)
                CutPrivateImage(kept);
            if (pasteAt == 1)
                FindAll();
            else if (pasteAt == 2)
                Select(carets);
            const std::vector<uint32_t> before = Contents();
            ClearMessages();
            const int beeps = pn::testing::BeepCount();
            if (whole)
                PasteReadingTheWholeImageEverywhere();
            else
                Route(CommandPaste);
            outcome.beeps = pn::testing::BeepCount() - beeps;
            outcome.messages = ShownMessages().size();
            outcome.pasted = Contents();
            outcome.full = FullMarks();
            outcome.spans = Spans();
            // An undo that would pass through a paragraph longer than the limit is refused as
            // a whole, and says so.
            Route(CommandUndo);
            outcome.undone = Contents();
            outcome.undoRefused = Query(CommandRedo) != 0;
            EXPECT_EQ(outcome.undoRefused ? outcome.pasted : before, outcome.undone) << what;
            if (outcome.undoRefused)
                return outcome;
            ++undoneSeeds;
            Route(CommandRedo);
            outcome.redone = Contents();
            EXPECT_EQ(outcome.pasted, outcome.redone) << what;
            return outcome;
        };
        // Each document goes before the next, so that hundreds of seeds stay quick.
        auto pasteAndClose = [&](bool whole) {
            const Outcome outcome = paste(whole);
            Close();
            return outcome;
        };
        const Outcome fast = pasteAndClose(false);
        const Outcome reference = pasteAndClose(true);
        EXPECT_EQ(reference.pasted, fast.pasted) << what;
        EXPECT_EQ(reference.full, fast.full) << what;
        EXPECT_EQ(reference.spans, fast.spans) << what;
        EXPECT_EQ(reference.messages, fast.messages) << what;
        EXPECT_EQ(reference.beeps, fast.beeps) << what;
        EXPECT_EQ(reference.undoRefused, fast.undoRefused) << what;
        EXPECT_EQ(reference.undone, fast.undone) << what;
        EXPECT_EQ(reference.redone, fast.redone) << what;
    }
    // Both pastes of most seeds are undone and redone.
    EXPECT_GT(undoneSeeds, Seeds);
}

// Text taken out across two paragraphs near full, by the Delete key, by typing over it and by
// pasting over it: where the paragraphs cannot be joined the last stays whole, and where they
// can, the first could not hold its old tail beside the last's; undo puts back exactly the text
// before, and redo the text after.
TEST_F(PasteAtFullParagraphTest, UndoPutsBackWhatADeletionAcrossFullParagraphsTook)
{
    struct Layout
    {
        const char* what;
        int firstLength, start, lastLength, end;
    };
    const Layout layouts[] = {
        {"too long to join", 16000, 15000, 16000, 1000},
        {"joined, but full with the first's old tail", 14000, 8000, 13000, 5000},
    };
    struct Action
    {
        const char* what;
        std::function<void()> act;
    };
    const Action actions[] = {
        {"the Delete key", [] { Route(CommandDelete); }},
        {"typing over", [this] { Type("z"); }},
        {"pasting over", [] {
             ASSERT_TRUE(OpenClipboard(nullptr));
             EmptyClipboard();
             HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 2);
             std::memcpy(GlobalLock(text), "z", 2);
             GlobalUnlock(text);
             SetClipboardData(CF_TEXT, text);
             CloseClipboard();
             Route(CommandPaste);
         }},
    };
    for (const Layout& layout : layouts)
        for (const Action& action : actions)
        {
            const std::string what = std::string(action.what) + ", " + layout.what;
            Open(Lines({std::string(size_t(layout.firstLength), 'x'), std::string(size_t(layout.lastLength), 'y')}).c_str());
            const std::string before = Text();
            Select({{0, layout.start, 1, layout.end}});
            action.act();
            const std::string after = Text();
            ASSERT_NE(before, after) << what;
            Route(CommandUndo);
            EXPECT_EQ(before, Text()) << what;
            Route(CommandRedo);
            EXPECT_EQ(after, Text()) << what;
        }
}

}  // namespace
