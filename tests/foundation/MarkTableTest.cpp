/*
 * Exercises the global bookmark table by adding, finding, replacing, removing, writing and reading
 * back bookmarks. The fixture prepares a two-paragraph document, its helpers turn paragraph
 * numbers and offsets into selection lists, and the results come back as strings that are easy to
 * compare. The table and the bookmarks menu are shared by all the tests, so expectations rest on
 * the index that Add returned and not on fixed numbers. A document needs its flow and text before
 * ranges can be made in it. The stream tests write one document's bookmarks to bytes and read them
 * into another with the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/SelectionList.h"
#include "foundation/MarkTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentList.h"
#include "shell/DynamicMenu.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// A document with one flow of two paragraphs, "abcdef|ghij", and helpers that make ranges of it.
class MarkTableTest : public ::testing::Test
{
protected:
    MarkTableTest() { Prepare(document, "abcdef", "ghij"); }

    // The document joins the open ones once, as the application's would; it leaves them when it goes.
    static TextFlow* Prepare(Document& target, const char* first, const char* second)
    {
        // The search matters when Prepare runs twice on one document, as the deleted flow test
        // does to get a second flow: the document must not be pushed again.
        bool listed = false;
        for (Document* each = GetFirstDocument(); each; each = each->NextLink())
            listed = listed || each == &target;
        if (!listed)
            PushDocument(&target);
        // The title made here is what the menu texts show in brackets: 無名 for the fixture's
        // document, 無名<2> for another one prepared while the first is open.
        target.MakeUntitled();
        TextFlow* flow = new TextFlow(target.GetBody());
        // The body's first flow gets 1 and any other gets 2, so this helper can tell at most two
        // flows of a document apart.
        flow->SetNumber(target.GetBody()->FirstFlow() == flow ? 1 : 2);
        flow->CreateFirstParagraph();
        // One position serves both strings: NewParagraphAfter takes it into the new paragraph, so
        // the second string lands in paragraph 2.
        TextPos pos(flow->FirstParagraph(), 0);
        Type(&pos, first);
        pos.NewParagraphAfter();
        Type(&pos, second);
        return flow;
    }

    static void Type(TextPos* pos, const std::string& text)
    {
        // Each char becomes a code of its own, so only single-byte text may be passed; a multibyte
        // character would be split into its bytes.
        std::vector<CharCode> codes(text.begin(), text.end());
        pos->Insert(codes.data(), static_cast<int>(codes.size()), 0);
    }

    // Paragraphs count from 1, so n = 1 returns the first without a step. A number past the end
    // gives null, and Span therefore needs a paragraph that exists.
    static Paragraph* Nth(TextFlow* flow, int n)
    {
        Paragraph* paragraph = flow->FirstParagraph();
        while (--n > 0 && paragraph != nullptr)
            paragraph = paragraph->Next();
        return paragraph;
    }

    // A selection in paragraph n of the flow from one offset to another.
    static Selection* Span(TextFlow* flow, int n, int from, int to)
    {
        Paragraph* paragraph = Nth(flow, n);
        // TextPos wants a raw position, so offsets are converted first. Describe reads them back
        // with Offset(), and a span of paragraph 2 from 1 to 4 comes out as "2:1-4".
        TextPos anchor(paragraph, paragraph->RawOfOffset(from));
        TextPos caret(paragraph, paragraph->RawOfOffset(to));
        Selection* selection = new Selection();
        selection->InitSpan(&anchor, &caret);
        return selection;
    }

    static SelectionList* Ranges(std::initializer_list<Selection*> selections)
    {
        // Add keeps this very list and not a copy, since Lookup later returns the same pointer. A
        // list that was passed to Add must not be deleted or used again for another bookmark.
        SelectionList* list = new SelectionList();
        for (Selection* selection : selections)
            list->Append(selection);
        return list;
    }

    TextFlow* Flow(Document& target) { return target.GetBody()->FirstFlow(); }

    static std::string MenuText(int index)
    {
        // An index without a menu item gives null, from which no std::string may be built, so a
        // marker stands in for it that tests can compare with.
        const char* text = DynamicMenuFindText(DynamicMenuBookmarks, index);
        return text != nullptr ? text : "<none>";
    }

    // "paragraph:from-to" for each selection of the list.
    static std::string Describe(const SelectionList* list)
    {
        std::string text;
        ObjListIterator selections(list);
        while (ObjListItem* item = selections.Next())
        {
            const Selection* selection = static_cast<const Selection*>(item);
            if (!text.empty())
                text += " ";
            // The paragraph number is taken from the anchor alone, so the text is complete only
            // for ranges that stay inside one paragraph, as those from Span do. The flow is not
            // shown either.
            text += std::to_string(selection->Anchor()->Paragraph()->Number()) + ":" +
                    std::to_string(selection->Anchor()->Offset()) + "-" + std::to_string(selection->Caret()->Offset());
        }
        return text;
    }

    ByteList Written(Document& source)
    {
        RecordWriter writer;
        TheMarkTable->Write(&writer.stream, &source);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(writer.stream.Error(), StreamOk);
        return writer.Bytes();
    }

    Document document;
};

TEST_F(MarkTableTest, TheGlobalTableIsListedFirstAmongTheMarkedTables)
{
    ASSERT_NE(TheMarkTable, nullptr);
    EXPECT_EQ(MarkedTables[0], TheMarkTable);
    EXPECT_STREQ(TheMarkTable->Name(), "BaseMarkTable");
}

TEST_F(MarkTableTest, AddedBookmarkIsFoundLookedUpAndShownInTheMenu)
{
    SelectionList* list = Ranges({Span(Flow(document), 1, 1, 3)});
    int index = TheMarkTable->Add("第一章", &document, list);
    // Find answers 0 for an unknown name, so an index in use has to be above 0.
    ASSERT_GT(index, 0);
    EXPECT_EQ(TheMarkTable->Find("第一章", &document), index);
    EXPECT_EQ(TheMarkTable->Find("第二章", &document), 0);

    Document* owner = nullptr;
    EXPECT_EQ(TheMarkTable->Lookup(index, &owner), list);
    EXPECT_EQ(owner, &document);
    EXPECT_EQ(MenuText(index), "[無名] 第一章");
}

TEST_F(MarkTableTest, RedefinitionReplacesTheRangesAndKeepsIndexAndMenuItem)
{
    int index = TheMarkTable->Add("mark", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    SelectionList* replacement = Ranges({Span(Flow(document), 2, 1, 4)});
    // Name and document together are the key. This Add meets the existing entry and swaps its
    // list, which is why the index and the menu item stay.
    EXPECT_EQ(TheMarkTable->Add("mark", &document, replacement), index);
    EXPECT_EQ(TheMarkTable->Lookup(index, nullptr), replacement);
    EXPECT_EQ(Describe(replacement), "2:1-4");
    EXPECT_EQ(MenuText(index), "[無名] mark");
}

TEST_F(MarkTableTest, TheSameNameInAnotherDocumentIsAnotherBookmark)
{
    Document other;
    Prepare(other, "xyz", "w");
    // The menu shows only the last part of the path, so this document appears as other.pn without
    // its directories.
    other.SetPath("C:\\docs\\other.pn");
    int mine = TheMarkTable->Add("mark", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    int theirs = TheMarkTable->Add("mark", &other, Ranges({Span(Flow(other), 1, 0, 2)}));
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(TheMarkTable->Find("mark", &document), mine);
    EXPECT_EQ(TheMarkTable->Find("mark", &other), theirs);
    EXPECT_EQ(MenuText(theirs), "[other.pn] mark");
}

TEST_F(MarkTableTest, NamesAreComparedByTheirBytes)
{
    // Both ranges are the same, so the first letter alone has to keep the entries apart; a
    // comparison that ignored case would return one index twice.
    int upper = TheMarkTable->Add("Mark", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    int lower = TheMarkTable->Add("mark", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    EXPECT_NE(upper, lower);
}

TEST_F(MarkTableTest, LongNamesAreCutAtThirtyTwoBytesOnAWholeCharacter)
{
    std::string ascii(40, 'n');
    int index = TheMarkTable->Add(ascii.c_str(), &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    Bookmark* entry = TheMarkTable->At(index);
    EXPECT_EQ(std::string(entry->name), std::string(32, 'n'));
    // Find has to cut its argument as Add does, or the 40 bytes asked for would never equal the 32
    // that are stored.
    EXPECT_EQ(TheMarkTable->Find(ascii.c_str(), &document), index);

    // Byte 32 would be the lead byte of 章.
    std::string mixed = std::string(31, 'k') + "章" + "tail";
    // The 31 letters leave room for one byte, but 章 takes more than one. The cut therefore falls
    // back to 31 bytes and does not keep half a character.
    index = TheMarkTable->Add(mixed.c_str(), &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    EXPECT_EQ(std::string(TheMarkTable->At(index)->name), std::string(31, 'k'));
}

TEST_F(MarkTableTest, RemovedBookmarkLeavesMenuAndTableAndItsSlotIsReused)
{
    int first = TheMarkTable->Add("one", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    int second = TheMarkTable->Add("two", &document, Ranges({Span(Flow(document), 1, 1, 2)}));
    TheMarkTable->Remove(first);
    EXPECT_EQ(TheMarkTable->Find("one", &document), 0);
    EXPECT_EQ(MenuText(first), "<none>");
    // Starts as a real document so that the null found afterwards proves Lookup cleared it for an
    // index no longer in use.
    Document* owner = &document;
    EXPECT_EQ(TheMarkTable->Lookup(first, &owner), nullptr);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(TheMarkTable->Find("two", &document), second);

    // Removing again, or an index the table never gave, changes nothing.
    TheMarkTable->Remove(first);
    TheMarkTable->Remove(0);
    TheMarkTable->Remove(TheMarkTable->NextFree());
    EXPECT_EQ(MenuText(second), "[無名] two");

    // The table hands out a released slot before it takes a new one, so the index of "one" now
    // means "three". An index kept after Remove may lead to a different bookmark.
    EXPECT_EQ(TheMarkTable->Add("three", &document, Ranges({Span(Flow(document), 1, 0, 1)})), first);
    EXPECT_EQ(MenuText(first), "[無名] three");
}

TEST_F(MarkTableTest, RemoveDocumentFreesOnlyThatDocumentsBookmarks)
{
    Document other;
    Prepare(other, "xyz", "w");
    int mine = TheMarkTable->Add("a", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    // The names are equal on purpose: only the owning document can decide which of the two entries
    // goes.
    int theirs = TheMarkTable->Add("a", &other, Ranges({Span(Flow(other), 1, 0, 1)}));
    TheMarkTable->RemoveDocument(&document);
    EXPECT_EQ(TheMarkTable->Find("a", &document), 0);
    EXPECT_EQ(MenuText(mine), "<none>");
    EXPECT_EQ(TheMarkTable->Find("a", &other), theirs);
}

TEST_F(MarkTableTest, RenamingTheDocumentChangesItsMenuTexts)
{
    Document other;
    Prepare(other, "xyz", "w");
    int mine = TheMarkTable->Add("a", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    int theirs = TheMarkTable->Add("b", &other, Ranges({Span(Flow(other), 1, 0, 1)}));
    document.SetPath("C:\\文書\\報告.pn");
    // Menu texts hold the title as it was when they were made, so they are rebuilt after the new
    // path is set. The other document's item keeps its <2>, although 無名 is no longer taken.
    TheMarkTable->RefreshMenuTexts(&document);
    EXPECT_EQ(MenuText(mine), "[報告.pn] a");
    EXPECT_EQ(MenuText(theirs), "[無名<2>] b") << "two untitled documents have distinct titles";
}

TEST_F(MarkTableTest, DeletedFlowTakesItsRangesAndEmptiedBookmarksAway)
{
    TextFlow* main = Flow(document);
    TextFlow* side = Prepare(document, "side", "text");
    // The first bookmark has one range in each flow and must survive with "1:0-2". The second has
    // both of its ranges in the side flow, so nothing is left of it and its entry goes too.
    int both = TheMarkTable->Add("both", &document, Ranges({Span(main, 1, 0, 2), Span(side, 2, 1, 3)}));
    int onlySide = TheMarkTable->Add("side", &document, Ranges({Span(side, 1, 0, 4), Span(side, 2, 0, 1)}));

    // The ranges refer to paragraphs of this flow, so they are dropped while it still exists;
    // after the delete they would point into freed memory.
    side->DropReferences(nullptr);
    delete side;

    EXPECT_EQ(Describe(TheMarkTable->Lookup(both, nullptr)), "1:0-2");
    EXPECT_EQ(TheMarkTable->Find("side", &document), 0);
    EXPECT_EQ(MenuText(onlySide), "<none>");
    EXPECT_EQ(MenuText(both), "[無名] both");
}

TEST_F(MarkTableTest, DeletedFlowOfAnotherDocumentLeavesBookmarksAlone)
{
    Document other;
    TextFlow* otherFlow = Prepare(other, "xyz", "w");
    int index = TheMarkTable->Add("a", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    // The table is shared by all documents, so this call reaches it as well, but it may take only
    // ranges that lie in the given flow.
    otherFlow->DropReferences(nullptr);
    EXPECT_EQ(TheMarkTable->Find("a", &document), index);
}

TEST_F(MarkTableTest, WriteCountsOnlyTheDocumentsBookmarksInUse)
{
    Document other;
    Prepare(other, "xyz", "w");
    TheMarkTable->Add("one", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    int two = TheMarkTable->Add("two", &document, Ranges({Span(Flow(document), 1, 1, 2)}));
    TheMarkTable->Add("three", &document, Ranges({Span(Flow(document), 2, 0, 3)}));
    TheMarkTable->Add("four", &other, Ranges({Span(Flow(other), 1, 0, 1)}));
    // Of the four bookmarks one belongs to the other document and one is removed here, which
    // leaves "one" and "three" and so the count of 2.
    TheMarkTable->Remove(two);

    ByteList bytes = Written(document);
    // 'mt', a count of 2, then the first 'me'.
    ASSERT_GE(bytes.size(), 7u);
    // The tag's letters are stored in reverse, 74 6D for 'mt' and 65 6D for 'me'. The count
    // follows the tag as 62; the single bookmark of the last test has 61 there.
    EXPECT_EQ(ByteList(bytes.begin(), bytes.begin() + 7), Hex("24 74 6D 62 24 65 6D"));
    int chunks = 0;
    // Adding 2 to i keeps the three-byte comparison inside the list and avoids subtracting from an
    // unsigned size, which would wrap for a very short list.
    for (size_t i = 0; i + 2 < bytes.size(); ++i)
        chunks += bytes[i] == 0x24 && bytes[i + 1] == 0x65 && bytes[i + 2] == 0x6D;
    EXPECT_EQ(chunks, 2);
    // The closing byte of the table's chunk comes last, so nothing may be written behind it.
    EXPECT_EQ(bytes.back(), 0x21);
}

TEST_F(MarkTableTest, ReadBackGivesTheSameNamesAndRanges)
{
    TheMarkTable->Add("one", &document, Ranges({Span(Flow(document), 1, 1, 3)}));
    // The range in paragraph 2 comes before the one in paragraph 1, so the expected "2:0-4 1:5-6"
    // shows that the order of the list is kept and not sorted by position.
    TheMarkTable->Add("二つ目", &document, Ranges({Span(Flow(document), 2, 0, 4), Span(Flow(document), 1, 5, 6)}));
    ByteList bytes = Written(document);

    Document copy;
    // The ranges are resolved in the document that reads them, so the copy needs paragraphs of the
    // same lengths.
    Prepare(copy, "abcdef", "ghij");
    RecordReader reader(bytes);
    TheMarkTable->Read(&reader.stream, &copy);
    EXPECT_EQ(reader.stream.Error(), StreamOk);

    int one = TheMarkTable->Find("one", &copy);
    int two = TheMarkTable->Find("二つ目", &copy);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0);
    Document* owner = nullptr;
    SelectionList* ranges = TheMarkTable->Lookup(one, &owner);
    EXPECT_EQ(owner, &copy);
    EXPECT_EQ(Describe(ranges), "1:1-3");
    // Describe does not tell flows apart, so this checks that the range points into the copy and
    // not back into the document that was written.
    EXPECT_EQ(Flow(copy), ranges->First()->Anchor()->Flow());
    EXPECT_EQ(Describe(TheMarkTable->Lookup(two, nullptr)), "2:0-4 1:5-6");
    EXPECT_EQ(MenuText(two), "[無名<2>] 二つ目") << "the fixture's document is 無名";
}

TEST_F(MarkTableTest, ReadReplacesABookmarkOfTheSameName)
{
    TheMarkTable->Add("mark", &document, Ranges({Span(Flow(document), 2, 1, 2)}));
    ByteList bytes = Written(document);

    Document copy;
    Prepare(copy, "abcdef", "ghij");
    // This range differs from the written one, so "2:1-2" under the unchanged index can only come
    // from the stream.
    int index = TheMarkTable->Add("mark", &copy, Ranges({Span(Flow(copy), 1, 0, 6)}));
    RecordReader reader(bytes);
    TheMarkTable->Read(&reader.stream, &copy);
    EXPECT_EQ(TheMarkTable->Find("mark", &copy), index);
    EXPECT_EQ(Describe(TheMarkTable->Lookup(index, nullptr)), "2:1-2");
}

TEST_F(MarkTableTest, ReadStopsAtTheFirstDamagedBookmark)
{
    int one = TheMarkTable->Add("one", &document, Ranges({Span(Flow(document), 1, 1, 3)}));
    int two = TheMarkTable->Add("two", &document, Ranges({Span(Flow(document), 1, 0, 1)}));
    // Bookmarks are written in index order, and released slots are reused from the top.
    const char* written = one < two ? "one" : "two";
    const char* cut = one < two ? "two" : "one";
    ByteList bytes = Written(document);
    bytes.resize(bytes.size() - 6); // into the second bookmark's ranges

    Document copy;
    Prepare(copy, "abcdef", "ghij");
    RecordReader reader(bytes);
    TheMarkTable->Read(&reader.stream, &copy);
    EXPECT_NE(reader.stream.Error(), StreamOk);
    // Reading is not undone on an error: a bookmark completed before the damage stays, and the
    // damaged one is not added.
    EXPECT_GT(TheMarkTable->Find(written, &copy), 0);
    EXPECT_EQ(TheMarkTable->Find(cut, &copy), 0);
}

TEST_F(MarkTableTest, ReadRefusesAnotherChunk)
{
    // This chunk opens and closes like an 'mt' one but has 76 where the tag needs 6D, so the tag
    // is what must be refused.
    RecordReader reader(Hex("24 74 76 61 21"));
    TheMarkTable->Read(&reader.stream, &document);
    EXPECT_EQ(reader.stream.Error(), StreamWrongTag);
}

TEST_F(MarkTableTest, ABookmarkWithoutItsNameStringHasAnEmptyName)
{
    // 'mt' with one 'me' whose name is the empty string item and whose range list is empty.
    RecordReader reader(Hex("24 74 6D 61 24 65 6D 60 24 6C 69 60 21 21 21"));
    TheMarkTable->Read(&reader.stream, &document);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
    int index = TheMarkTable->Find("", &document);
    ASSERT_GT(index, 0);
    ASSERT_NE(TheMarkTable->Lookup(index, nullptr), nullptr);
    // A bookmark whose ranges are gone still leads somewhere: the start of the first main flow.
    Selection* caret = TheMarkTable->Lookup(index, nullptr)->First();
    // The list in the stream was empty, yet a selection is there, so a caller can go to the first
    // range of such a bookmark.
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->IsEmpty());
    EXPECT_TRUE(caret->Anchor()->AtFlowStart());
    EXPECT_EQ(caret->GetFlow(), document.GetBody()->FirstMainFlow());
}

} // namespace
