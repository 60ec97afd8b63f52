// Short sentences: keyed by name and document, redefined in place, listed in the short-sentence
// menu, and kept when their document closes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/Document.h"
#include "foundation/AbbrevTable.h"
#include "shell/DocumentList.h"
#include "shell/DynamicMenu.h"

namespace {

// Makes a heap copy for Define. The tests never free the texts they pass in.
char* Text(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

class AbbrevTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetDynamicMenus(); }
    void TearDown() override
    {
        // The loop ends because deleting a document takes it out of the document list.
        while (GetFirstDocument())
            delete GetFirstDocument();
        ResetDynamicMenus();
    }
    static size_t MenuEntries() { return FindDynamicMenu(DynamicMenuShortSentences)->sortedEntries.size(); }
};

TEST_F(AbbrevTableTest, SameNameAndDocumentReplacesAnotherDocumentAddsAnEntry)
{
    Document* first = AddDocument(Document::CreateNew());
    Document* second = AddDocument(Document::CreateNew());
    // Indexes start at 1; 0 is what Find returns when there is no match.
    int index = TheAbbrevTable.Define("挨拶", Text("こんにちは"), first);
    ASSERT_GT(index, 0);
    // The same name and document keep their index, and the new text replaces the old one.
    EXPECT_EQ(TheAbbrevTable.Define("挨拶", Text("さようなら"), first), index);
    EXPECT_STREQ(TheAbbrevTable.TextOf(index), "さようなら");
    EXPECT_EQ(MenuEntries(), 1u) << "the menu item stays one";
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuShortSentences, index), "挨拶");

    // The document is part of the key, so the same name gives a second entry and a second menu
    // item.
    int other = TheAbbrevTable.Define("挨拶", Text("やあ"), second);
    EXPECT_NE(other, index);
    EXPECT_EQ(MenuEntries(), 2u);
    EXPECT_EQ(TheAbbrevTable.Find("挨拶", first), index);
    EXPECT_EQ(TheAbbrevTable.Find("挨拶", second), other);
    // The start of a name is no match.
    EXPECT_EQ(TheAbbrevTable.Find("挨", first), 0);
}

TEST_F(AbbrevTableTest, LongNamesAreCutAt32BytesOnAWholeCharacter)
{
    Document* document = AddDocument(Document::CreateNew());
    std::string ascii(40, 'n');
    int plain = TheAbbrevTable.Define(ascii.c_str(), Text("a"), document);
    EXPECT_EQ(std::string(TheAbbrevTable.NameOf(plain)), std::string(32, 'n'));
    // 31 single bytes, then a double-byte character that would end at byte 33.
    std::string mixed = std::string(31, 'm') + "漢字";
    // 31 bytes and a double-byte character make 33, one too many. The cut drops the whole
    // character and leaves 31 bytes, not half of it at byte 32. Find has to shorten its argument
    // the same way to match.
    int cut = TheAbbrevTable.Define(mixed.c_str(), Text("b"), document);
    EXPECT_EQ(std::string(TheAbbrevTable.NameOf(cut)), std::string(31, 'm'));
    EXPECT_EQ(TheAbbrevTable.Find(mixed.c_str(), document), cut) << "found under its long name too";
}

TEST_F(AbbrevTableTest, ClosingTheDocumentKeepsTheSentenceButNotItsKey)
{
    Document* document = AddDocument(Document::CreateNew());
    int index = TheAbbrevTable.Define("住所", Text("東京都"), document);
    // The index, text and menu item outlive the document, but the entry no longer answers to a
    // document's address. Otherwise a new document placed at that address would inherit the
    // sentence.
    delete document;
    EXPECT_STREQ(TheAbbrevTable.TextOf(index), "東京都");
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuShortSentences, index), "住所");
    // The allocator may give the next document the same address: it starts with none.
    Document* next = AddDocument(Document::CreateNew());
    EXPECT_EQ(TheAbbrevTable.Find("住所", next), 0);
    int fresh = TheAbbrevTable.Define("住所", Text("大阪府"), next);
    // The old entry is left untouched, so the definition for the new document needs another index.
    EXPECT_NE(fresh, index);
    EXPECT_STREQ(TheAbbrevTable.TextOf(index), "東京都");
}

TEST_F(AbbrevTableTest, IndexesWithoutAnEntryHaveNoText)
{
    // Zero, negative and far too large indexes give null instead of reading outside the table.
    EXPECT_EQ(TheAbbrevTable.TextOf(0), nullptr);
    EXPECT_EQ(TheAbbrevTable.TextOf(-3), nullptr);
    EXPECT_EQ(TheAbbrevTable.TextOf(100000), nullptr);
}

} // namespace
