// Saved documents that were cut or damaged: each is refused with the read failure or opens a
// document that formats, saves and closes, and closing never frees a flow twice, whichever
// sections share it.

#include "tests/document/DocumentTestSupport.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/document/SampleDocumentSupport.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/RandomSeeds.h"

#include "document/AnchoredLayout.h"
#include "document/VariableTextObject.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/InternalError.h"
#include "foundation/MarkTable.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace {

const char ReadFailure[] = "ファイルの読み込みに失敗しました。";

int internalErrors = 0;
std::string firstInternalError;
// The first report of a test, for its failure message.
void CountInternalError(const char* text)
{
    if (internalErrors++ == 0)
        firstInternalError = text;
}

class DamagedFileTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        internalErrors = 0;
        previousHook_ = SetInternalErrorHook(CountInternalError);
    }
    void TearDown() override
    {
        SetInternalErrorHook(previousHook_);
        DocumentTest::TearDown();
    }

    // A sample document, changed by the variant, saved under the name and closed; its bytes.
    std::string SavedSample(const std::function<void(DocumentBody*)>& variant, const char* name = "seed.pn")
    {
        Document* document = AddDocument(Document::CreateNew());
        EXPECT_NE(document, nullptr);
        if (!document)
            return std::string();
        FillSampleDocument(document);
        if (variant)
            variant(document->GetBody());
        EXPECT_TRUE(document->SetPath(folder.Program(name).c_str()));
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        RemoveDocument(document);
        return folder.ReadBytes(name);
    }

    // Opens the bytes as a file; a document that opens is formatted, saved elsewhere and closed,
    // and the saved file opens again to the same pages, frames and lines. Answers whether the
    // bytes opened. Either way no internal error is reported, and a refused file shows its one
    // message.
    bool OpenFormatSaveClose(const std::string& bytes)
    {
        folder.WriteBytes("damaged.pn", bytes);
        ClearMessages();
        const int errorsBefore = internalErrors;
        // A file that is no longer a document is not taken as text.
        AnswerMessages(IDCANCEL);
        Document* document = AddDocument(Document::Open(folder.Program("damaged.pn").c_str()));
        if (!document)
        {
            EXPECT_EQ(GetFirstDocument(), nullptr) << "a refused file leaves no document open";
            EXPECT_EQ(internalErrors, errorsBefore) << firstInternalError;
            EXPECT_EQ(ShownMessages().size(), 1u)
                << "the refusal is the only message, not: " << (ShownMessages().empty() ? "" : ShownMessages()[0].text);
            return false;
        }
        document->GetBody()->FormatAll();
        const std::string opened = FormattedStateOfEveryFlow(document->GetBody());
        EXPECT_TRUE(document->SetPath(folder.Program("resaved.pn").c_str()));
        document->GetBody()->SetModified(true);
        document->SaveBusy();
        const bool saved = !document->GetError();
        EXPECT_TRUE(saved) << LastMessage();
        RemoveDocument(document);
        if (saved)
        {
            ClearMessages();
            Document* again = AddDocument(Document::Open(folder.Program("resaved.pn").c_str()));
            EXPECT_NE(again, nullptr) << "what a document that opened saved opens again: " << LastMessage();
            if (again)
            {
                again->GetBody()->FormatAll();
                EXPECT_EQ(FormattedStateOfEveryFlow(again->GetBody()), opened) << "the saved file lays out the same";
                RemoveDocument(again);
            }
        }
        EXPECT_EQ(internalErrors, errorsBefore) << firstInternalError;
        return true;
    }

    InternalErrorHook previousHook_ = nullptr;
};

// Sections that share flows in each way a file may have them.
struct SharingCase
{
    const char* what;
    std::function<void(DocumentBody*)> variant;
};

std::vector<SharingCase> SharingCases()
{
    return {
        {"two sections on two layouts share the main flow", nullptr},
        {"two sections on one layout share a flow",
         [](DocumentBody* body) {
             Section* first = body->SectionAt(1);
             body->AddSectionOnLayout(first->GetLayout(), 1);
             body->LastSection()->SetFlowAt(1, first->FlowAt(1));
         }},
        {"a section shows the header flow",
         [](DocumentBody* body) {
             body->AddSectionOnLayout(ChainedTextLayout(body, 1), 1);
             body->LastSection()->SetFlowAt(1, body->GetPageSetupSection()->FlowAt(1));
         }},
        {"one section names one flow in two slots",
         [](DocumentBody* body) {
             Section* section = body->NewSection(ChainedTextLayout(body, 2, LayoutOrdinary, false));
             TextFlow* flow = new TextFlow(body);
             flow->CreateFirstParagraph();
             section->SetFlowAt(1, flow);
             section->SetFlowAt(2, flow);
             section->AppendPages(1);
         }},
        {"a later section sharing a flow that no other page shows has no pages",
         [](DocumentBody* body) {
             Section* vertical = body->SectionAt(3);
             body->NewSection(vertical->GetLayout())->SetFlowAt(1, vertical->FlowAt(1));
         }},
    };
}

TEST_F(DamagedFileTest, SharedFlowsAreFreedOnceWhenTheDocumentCloses)
{
    for (const SharingCase& c : SharingCases())
    {
        SCOPED_TRACE(c.what);
        const std::string bytes = SavedSample(c.variant);
        // Closed before anything formats its pages.
        folder.WriteBytes("whole.pn", bytes);
        Document* document = AddDocument(Document::Open(folder.Program("whole.pn").c_str()));
        ASSERT_NE(document, nullptr) << LastMessage();
        RemoveDocument(document);
        EXPECT_TRUE(OpenFormatSaveClose(bytes));
    }
}

TEST_F(DamagedFileTest, AFileCutBetweenItsSectionsAndTheEndOfItsFlowsIsRefused)
{
    for (const SharingCase& c : SharingCases())
    {
        SCOPED_TRACE(c.what);
        const std::string bytes = SavedSample(c.variant);
        const size_t lastSection = FindChunk(bytes, 'p', 'm');
        const size_t marks = FindChunk(bytes, 'm', 't');
        ASSERT_NE(lastSection, std::string::npos);
        ASSERT_NE(marks, std::string::npos);
        ASSERT_LT(lastSection, marks);
        // Every cut near the sections, where the flows are still to come, then a spread of cuts.
        const size_t step = std::max<size_t>(1, (marks - lastSection) / 60);
        for (size_t cut = lastSection; cut < marks; cut += cut < lastSection + 40 ? 1 : step)
        {
            EXPECT_FALSE(OpenFormatSaveClose(bytes.substr(0, cut))) << "cut at " << cut;
            EXPECT_EQ(LastMessage(), ReadFailure) << "cut at " << cut;
        }
    }
}

TEST_F(DamagedFileTest, TheSampleRoundTripsWithoutInternalErrors)
{
    const std::string bytes = SavedSample(nullptr);
    // The built document numbers its flows in the order they were made, a read one in file order:
    // from the first reload on, every save is the same.
    auto reloadAndSave = [&](const char* from, const char* to) {
        Document* document = AddDocument(Document::Open(folder.Program(from).c_str()));
        ASSERT_NE(document, nullptr) << LastMessage();
        ASSERT_TRUE(document->SetPath(folder.Program(to).c_str()));
        document->GetBody()->SetModified(true);
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        RemoveDocument(document);
    };
    reloadAndSave("seed.pn", "again.pn");
    reloadAndSave("again.pn", "third.pn");
    EXPECT_EQ(folder.ReadBytes("third.pn"), folder.ReadBytes("again.pn")) << "saved again byte for byte";
    EXPECT_TRUE(OpenFormatSaveClose(bytes));
    EXPECT_EQ(internalErrors, 0) << "no derivation 0 nor other blank entry in the text";
}

// Seed 1 runs with the tests; PN_RANDOM_SEEDS=first-last damages other series of copies.
TEST_F(DamagedFileTest, DamagedCopiesAreRefusedOrOpenFormatSaveAndClose)
{
    std::vector<std::string> samples;
    for (const SharingCase& c : SharingCases())
        samples.push_back(SavedSample(c.variant));
    for (unsigned seed : RandomSeedsToRun(1))
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ByteMutator mutator(20261219 + seed - 1);
        int opened = 0;
        constexpr int Copies = 3000;
        for (int n = 0; n < Copies; ++n)
        {
            const std::string bytes = mutator.Damaged(samples[size_t(n) % samples.size()]);
            if (OpenFormatSaveClose(bytes))
            {
                ++opened;
                continue;
            }
            const std::string message = LastMessage();
            const bool readRefusal = message == ReadFailure ||
                                     message.find("のファイルは読み込めません。") != std::string::npos ||
                                     message.find("はPennaril形式のファイルではありません。") != std::string::npos;
            EXPECT_TRUE(readRefusal) << "copy " << n << ": " << message;
            if (HasFailure())
                return;
        }
        if (std::getenv("PN_RANDOM_SEEDS"))
            std::fprintf(stderr, "seed %u: %d of %d copies opened\n", seed, opened, Copies);
        // Both outcomes are met, or the damage would test only one of them.
        EXPECT_GT(opened, 0);
        EXPECT_LT(opened, Copies);
    }
}

// The paper's values in the page-setup record, each set to values at and past its limits: the
// file is refused or opens, and what it saves opens again (a negative margin once saved a paper
// with no body frame).
TEST_F(DamagedFileTest, PaperValuesPastTheirLimitsAreRefusedOrMendedIntoAFileThatOpensAgain)
{
    const std::string bytes = SavedSample(nullptr);
    const size_t record = FindChunk(bytes, 'p', 's');
    ASSERT_NE(record, std::string::npos);
    // The byte strings after the section record: paper index, orientation, width and height, the
    // margins top, bottom, left, right, and the first page number, each value 16 bits.
    const std::string strings("\x72..\x72..\x74....\x78........\x72..");
    size_t values = std::string::npos;
    for (size_t at = record; at + strings.size() <= bytes.size() && values == std::string::npos; ++at)
        if (std::equal(strings.begin(), strings.end(), bytes.begin() + long(at),
                       [](char want, char have) { return want == '.' || want == have; }))
            values = at;
    ASSERT_NE(values, std::string::npos);
    const struct
    {
        const char* field;
        size_t offset;
    } fields[] = {{"paper index", 1}, {"orientation", 4}, {"width", 7},  {"height", 9},         {"top margin", 12},
                  {"bottom margin", 14}, {"left margin", 16}, {"right margin", 18}, {"first page number", 21}};
    auto set = [&](std::string* damaged, size_t offset, int value) {
        (*damaged)[values + offset] = char(value & 0xFF);
        (*damaged)[values + offset + 1] = char((value >> 8) & 0xFF);
    };
    const int limits[] = {-32768, -300, -1, 0, 1, 59, 60, 61, 708, 709, 4148, 10800, 10801, 32767};
    for (const auto& field : fields)
        for (int value : limits)
        {
            SCOPED_TRACE(std::string(field.field) + " " + std::to_string(value));
            std::string damaged = bytes;
            set(&damaged, field.offset, value);
            if (!OpenFormatSaveClose(damaged))
                EXPECT_EQ(LastMessage(), ReadFailure);
            if (HasFailure())
                return;
        }
    // Margins of 1 and of more than the paper: fitted to the paper, the first would be 0 on a
    // line inside it, closing the header's or the left margin's cells. Such a paper is refused.
    for (size_t first : {size_t(12), size_t(16)})
    {
        SCOPED_TRACE("margins at " + std::to_string(first));
        std::string damaged = bytes;
        set(&damaged, first, 1);
        set(&damaged, first + 2, 32767);
        EXPECT_FALSE(OpenFormatSaveClose(damaged));
        EXPECT_EQ(LastMessage(), ReadFailure);
    }
}

// Where each integer item at the top level of the chunk beginning at `head` lies: item leads
// 0x60-0x6F (the value in the low bits) and 0x41, 0x42, 0x43 (a 1-, 2- or 4-byte value), byte
// strings 0x70-0x7F and 0x51-0x53, chunk begins 0x20-0x27 (+4 a tag, +2 a version), ends 0x21.
std::vector<size_t> IntegerItemsOf(const std::string& bytes, size_t head)
{
    std::vector<size_t> items;
    int depth = 0;
    for (size_t at = head; at < bytes.size();)
    {
        const uint8_t lead = uint8_t(bytes[at]);
        if (lead == 0x21)
        {
            ++at;
            if (--depth == 0)
                break;
        }
        else if (lead >= 0x20 && lead <= 0x27)
        {
            at += 1 + (lead & 4 ? 2 : 0) + (lead & 2 ? 2 : 0);
            ++depth;
        }
        else if ((lead & 0xF0) == 0x60 || (lead >= 0x41 && lead <= 0x43))
        {
            if (depth == 1)
                items.push_back(at);
            at += (lead & 0xF0) == 0x60 ? 1 : 1 + (lead == 0x41 ? 1 : lead == 0x42 ? 2 : 4);
        }
        else if ((lead & 0xF0) == 0x70)
            at += 1 + (lead & 0x0F);
        else if (lead >= 0x51 && lead <= 0x53)
        {
            const size_t width = lead == 0x51 ? 1 : lead == 0x52 ? 2 : 4;
            size_t length = 0;
            for (size_t k = 0; k < width && at + 1 + k < bytes.size(); ++k)
                length |= size_t(uint8_t(bytes[at + 1 + k])) << (8 * k);
            at += 1 + width + length;
        }
        else
            break;
    }
    return items;
}

// Every number of the paper's blueprint (the grid's extent, each line's ends and place, each
// segment's lines and kind, each frame's cell and item) made 0, 65535 and the widest: the file is
// refused or opens, and what it saves opens again.
TEST_F(DamagedFileTest, NumbersOfThePapersGridPastTheirLimitsAreRefusedOrOpenAgainOnceSaved)
{
    const std::string bytes = SavedSample(nullptr);
    const size_t paperLayout = bytes.find("\x26yl");
    ASSERT_NE(paperLayout, std::string::npos);
    const size_t blueprint = bytes.find("\x26pb", paperLayout);
    ASSERT_NE(blueprint, std::string::npos);
    const std::vector<size_t> items = IntegerItemsOf(bytes, blueprint);
    ASSERT_GT(items.size(), 50u);
    const struct
    {
        const char* what;
        std::string item;
    } values[] = {{"0", "\x60"}, {"65535", "\x42\xFF\xFF"}, {"the widest", std::string("\x43\xFF\xFF\xFF\x7F", 5)}};
    for (size_t item : items)
    {
        const uint8_t lead = uint8_t(bytes[item]);
        const size_t length = (lead & 0xF0) == 0x60 ? 1 : 1 + (lead == 0x41 ? 1 : lead == 0x42 ? 2 : 4);
        for (const auto& value : values)
        {
            SCOPED_TRACE("item at " + std::to_string(item) + " made " + value.what);
            std::string damaged = bytes;
            damaged.replace(item, length, value.item);
            if (!OpenFormatSaveClose(damaged))
                EXPECT_EQ(LastMessage(), ReadFailure);
            if (HasFailure())
                return;
        }
    }
}

// The sample made richer: a table inside a table's cell, a page number in the header, a
// paragraph style and a bookmark.
void EnrichSample(Document* document)
{
    DocumentBody* body = document->GetBody();
    Section* table = nullptr;
    for (int n = 1; AnchoredObject* object = body->ObjectAt(n); ++n)
        if (object->Kind() == AnchoredLayout::KindLayout && !table)
            table = static_cast<AnchoredLayout*>(object)->PrivateSection();
    ASSERT_NE(table, nullptr);
    {
        TextPos* end = table->FlowAt(1)->CreateEndPos();
        AnchoredLayout::CreateTable(body, end, 900, 400, 2, 1);
        delete end;
    }
    {
        TextPos* end = body->GetPageSetupSection()->FlowAt(1)->CreateEndPos();
        VariableTextObject::Create(body, end, new PageNumberValue(document, NumberFormHalfWidth));
        delete end;
    }
    Paragraph* first = body->FirstMainFlow()->FirstParagraph();
    const int style = DefineParaStyle("見出し", first->Attribute());
    first->SetAttributeRaw(ApplyStyleToDeriv(first->Attribute(), style));
    TextPos anchor(first, first->RawOfOffset(0));
    TextPos caret(first, first->RawOfOffset(4));
    Selection* selection = new Selection();
    selection->InitSpan(&anchor, &caret);
    SelectionList* list = new SelectionList();
    list->Append(selection);
    ASSERT_GT(TheMarkTable->Add("印", document, list), 0);
}

class RichDamagedFileTest : public DamagedFileTest
{
protected:
    std::string SavedRichSample()
    {
        Document* document = AddDocument(Document::CreateNew());
        EXPECT_NE(document, nullptr);
        if (!document)
            return std::string();
        FillSampleDocument(document);
        EnrichSample(document);
        EXPECT_TRUE(document->SetPath(folder.Program("rich.pn").c_str()));
        document->SaveBusy();
        EXPECT_FALSE(document->GetError()) << LastMessage();
        RemoveDocument(document);
        return folder.ReadBytes("rich.pn");
    }
    // Opens the damaged bytes; a refusal names the read failure and leaves the file as it was.
    void ExpectOpensOrIsRefused(const std::string& bytes, const std::string& what)
    {
        if (OpenFormatSaveClose(bytes))
            return;
        const std::string message = LastMessage();
        EXPECT_TRUE(message == ReadFailure || message.find("のファイルは読み込めません。") != std::string::npos ||
                    message.find("はPennaril形式のファイルではありません。") != std::string::npos)
            << what << ": " << message;
        EXPECT_EQ(folder.ReadBytes("damaged.pn"), bytes) << what << ": the refused file is left as it was";
    }
};

TEST_F(RichDamagedFileTest, EveryCutOfARichDocumentIsRefusedAndTheWholeOneOpens)
{
    const std::string bytes = SavedRichSample();
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(OpenFormatSaveClose(bytes)) << LastMessage();
    // Past the envelope: a shorter file is no document file and is offered as text.
    for (size_t cut = 5; cut < bytes.size() && !HasFailure(); ++cut)
        ExpectOpensOrIsRefused(bytes.substr(0, cut), "cut at " + std::to_string(cut));
}

TEST_F(RichDamagedFileTest, DamagedChunkHeadsCountsAndLengthsAreRefusedOrOpen)
{
    const std::string bytes = SavedRichSample();
    ASSERT_FALSE(bytes.empty());
    // The first chunk head of each tag past the envelope, and the item that follows it (mostly a
    // count).
    std::vector<size_t> heads;
    std::set<std::string> tags;
    for (size_t at = 5; at + 3 < bytes.size(); ++at)
        if ((bytes[at] == '\x24' || bytes[at] == '\x26') && std::isalpha((unsigned char)bytes[at + 1]) &&
            std::isalpha((unsigned char)bytes[at + 2]) && tags.insert(bytes.substr(at + 1, 2)).second)
            heads.push_back(at);
    ASSERT_GT(heads.size(), 15u);
    struct Damage
    {
        const char* what;
        std::function<std::string(std::string, size_t head, size_t next)> apply;
    };
    const Damage damages[] = {
        {"head byte flipped", [](std::string b, size_t h, size_t) { b[h] = char(b[h] ^ 0x02); return b; }},
        {"tag changed", [](std::string b, size_t h, size_t) { b[h + 1] = char(b[h + 1] ^ 0x01); return b; }},
        {"count made the widest", [](std::string b, size_t, size_t n) {
             b.replace(n, 1, std::string("\x43\xFF\xFF\xFF\x7F", 5));
             return b;
         }},
        {"count made 65535", [](std::string b, size_t, size_t n) {
             b.replace(n, 1, std::string("\x42\xFF\xFF", 3));
             return b;
         }},
        {"count made a long byte string", [](std::string b, size_t, size_t n) {
             b.replace(n, 1, std::string("\x53\xFF\xFF\xFF\x7F", 5));
             return b;
         }},
        {"chunk repeated", [](std::string b, size_t h, size_t) { return b.insert(h, b.substr(h, 40)); }},
        {"chunk swapped with the next", [](std::string b, size_t h, size_t) {
             const size_t cut = std::min(b.size(), h + 24);
             std::string first = b.substr(h, cut - h);
             std::string second = b.substr(cut, std::min<size_t>(24, b.size() - cut));
             return b.replace(h, first.size() + second.size(), second + first);
         }},
    };
    for (size_t head : heads)
    {
        const size_t next = head + 3 + (bytes[head] == '\x26' ? 2 : 0);
        if (next >= bytes.size())
            continue;
        for (const Damage& damage : damages)
        {
            ExpectOpensOrIsRefused(damage.apply(bytes, head, next),
                                   std::string(damage.what) + " at " + std::to_string(head));
            if (HasFailure())
                return;
        }
    }
}

} // namespace
