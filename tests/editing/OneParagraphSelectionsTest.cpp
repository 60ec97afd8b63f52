// Hundreds of selections inside one paragraph, edited at once: typed over, pasted over, deleted,
// undone and redone in a seeded random order. After every step the text and every selection are
// where a plain model of the step puts them, undo and redo give back exactly the text each
// history place held, and the layout kept is the one a fresh document of the text gets.
#include "tests/editing/EditorTestSupport.h"

#include "tests/document/FormattedStateSupport.h"
#include "tests/support/RandomSeeds.h"

#include <algorithm>
#include <map>
#include <random>
#include <utility>

namespace {

constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;
constexpr int CommandPaste = 0x2106;
constexpr int CommandDelete = 0x2107;
constexpr int CommandDeleteBackwardChar = 0x2113;

// A selection of the one paragraph as its start and end offsets.
using Offsets = std::pair<int, int>;

class OneParagraphSelectionsTest : public EditorTest
{
protected:
    // The window's selections, in the order of their places.
    std::vector<Offsets> SortedSpans() const
    {
        std::vector<Offsets> spans;
        SelectionList* list = Selections(window_);
        for (Selection* s = list->First(); s; s = GetFirstOrNextSelection(list, s))
        {
            EXPECT_EQ(s->GetStart()->Paragraph(), s->GetEnd()->Paragraph());
            spans.push_back({s->GetStart()->Offset(), s->GetEnd()->Offset()});
        }
        std::sort(spans.begin(), spans.end());
        return spans;
    }

    // The text with each span replaced by `put`, and the spans then: each empty after what it put.
    static std::pair<std::string, std::vector<Offsets>> Replaced(const std::string& text, const std::vector<Offsets>& spans,
                                                               const std::string& put)
    {
        std::string result;
        std::vector<Offsets> after;
        int copied = 0;
        for (const Offsets& span : spans)
        {
            result += text.substr(size_t(copied), size_t(span.first - copied)) + put;
            after.push_back({int(result.size()), int(result.size())});
            copied = span.second;
        }
        return {result + text.substr(size_t(copied)), after};
    }

    static void PutTextOnClipboard(const std::string& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(handle), text.c_str(), text.size() + 1);
        GlobalUnlock(handle);
        SetClipboardData(CF_TEXT, handle);
        CloseClipboard();
    }

    // Where the layout kept parts from a fresh document's of the same text; empty when alike.
    std::string LayoutFault()
    {
        document_->GetBody()->FormatAll();
        const std::string kept = FormattedStateOfEveryFlow(document_->GetBody());
        Document* fresh = FormattedDocument(Text().c_str());
        const std::string again = FormattedStateOfEveryFlow(fresh->GetBody());
        delete fresh;
        CurrentDocumentWindow = window_;
        CurrentDocument = document_;
        return kept == again ? std::string() : BytesDifference(kept, again);
    }
};

TEST_F(OneParagraphSelectionsTest, EditsAtEverySelectionOfOneParagraphGoWhereTheModelPutsThem)
{
    for (unsigned seed : RandomSeedsToRun(4))
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const char letters[] = "abc.";
        std::string start;
        for (int n = 0; n < 900; ++n)
            start += letters[pick(4)];
        Open(start.c_str());
        UndoHistory* history = document_->GetBody()->GetUndoHistory();
        std::map<int, std::string> textAt = {{history->GetPosition(), EveryFlowText(document_->GetBody())}};
        int firstGroup = history->GetStart();

        for (int step = 0; step < 120 && !HasFailure(); ++step)
        {
            SCOPED_TRACE(step);
            const std::string text = Text();
            const std::vector<Offsets> spans = SortedSpans();
            const bool allEmpty = std::all_of(spans.begin(), spans.end(), [](const Offsets& s) { return s.first == s.second; });
            std::pair<std::string, std::vector<Offsets>> expected;
            bool replay = false;
            // Far from what a paragraph holds, the model needs no limit: a text grown long is
            // deleted from rather than added to.
            int kind = pick(10);
            if (kind >= 2 && kind < 6 && text.size() + 3 * spans.size() > 8000)
                kind = 6;
            if (kind < 2 || text.empty())
            {
                // Every match of a short string that cannot overlap itself, found afresh; no edit.
                static const char* const patterns[] = {"a", "b.", "ca", "a.c", "x", "bc"};
                const char* pattern = patterns[pick(6)];
                document_->Search(pattern, false, true);
                if (text.find(pattern) == std::string::npos)
                    continue;
                std::vector<Offsets> found;
                for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + strlen(pattern)))
                    found.push_back({int(at), int(at + strlen(pattern))});
                EXPECT_EQ(found, SortedSpans()) << pattern;
                continue;
            }
            else if (kind < 4)
            {
                const std::string typed = pick(2) ? "x" : "yz";
                Type(typed.c_str());
                expected = Replaced(text, spans, typed);
            }
            else if (kind < 6)
            {
                const std::string pasted = pick(2) ? "P" : "PQR";
                PutTextOnClipboard(pasted);
                Route(CommandPaste);
                expected = Replaced(text, spans, pasted);
            }
            else if (kind < 7)
            {
                if (allEmpty)
                {
                    // Each caret takes the character before it.
                    Route(CommandDeleteBackwardChar);
                    std::vector<Offsets> taken;
                    for (const Offsets& s : spans)
                        taken.push_back({s.first > 0 ? s.first - 1 : 0, s.first});
                    expected = Replaced(text, taken, "");
                }
                else
                {
                    Route(CommandDelete);
                    expected = Replaced(text, spans, "");
                }
                // Selections that come to one place become one.
                expected.second.erase(std::unique(expected.second.begin(), expected.second.end()), expected.second.end());
            }
            else
            {
                replay = true;
                for (int n = 1 + pick(3); n > 0; --n)
                    Route(pick(3) ? CommandUndo : CommandRedo);
            }

            const std::string now = EveryFlowText(document_->GetBody());
            const int position = history->GetPosition();
            // A ring that moved on renumbers its groups.
            if (history->GetStart() != firstGroup)
                textAt.clear();
            firstGroup = history->GetStart();
            if (replay)
            {
                auto known = textAt.find(position);
                if (known != textAt.end())
                    EXPECT_TRUE(known->second == now) << "undo or redo to " << position << ": "
                                                      << BytesDifference(known->second, now);
            }
            else
            {
                ASSERT_EQ(expected.first, Text());
                EXPECT_EQ(expected.second, SortedSpans());
                // A new group leaves nothing to redo.
                for (auto it = textAt.begin(); it != textAt.end();)
                    it = it->first >= position ? textAt.erase(it) : std::next(it);
            }
            textAt[position] = now;
            const std::string layout = LayoutFault();
            EXPECT_TRUE(layout.empty()) << layout;
        }
    }
}

} // namespace
