/*
 * Exercises the one catalog of layouts that documents share. An entry is live while its layout
 * exists; once the layout is deleted, the entry stays as a saved description. LayoutForDocument
 * returns a document's own live layout as it is, revives its own saved entry in place, and makes a
 * copy with a new entry when the entry belongs to another document. Entries go when their document
 * does. Tests count from first, because the catalog can already hold entries when a test starts.
 */
#include "tests/document/BodyTestSupport.h"

#include "document/LayoutCatalog.h"
#include "document/LayoutCatalogEntry.h"
#include "document/LayoutLabelIterator.h"

namespace {

class LayoutCatalogTest : public BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        // The count has to be taken before ResetToNew, which registers the new body's ordinary
        // layout. That layout then has index first.
        first = LayoutCatalog::Count();
        document.MakeUntitled();
        body()->ResetToNew();
    }

    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        LayoutLabelIterator iterator;
        iterator.Begin();
        // Labels of entries that were there before this test are read and thrown away, so the
        // expected lists hold only the test's own layouts.
        for (int skipped = 0; skipped < first; ++skipped)
            iterator.NextLabel();
        while (const char* label = iterator.NextLabel())
            labels.push_back(label);
        iterator.End();
        return labels;
    }

    // A layout shown by a section of its own, removed again so that the layout is deleted.
    int DeletedLayoutEntry(DocumentBody* owner, int frames, const char* name)
    {
        Layout* layout = ChainLayout(frames, LayoutOrdinary, false, 3000, 4000, owner);
        layout->SetName(name);
        // The index must be looked up while the layout exists, as the search goes by its pointer.
        // It stays usable afterwards because deleting a layout keeps its entry in place.
        const int index = LayoutCatalog::IndexOfLayout(layout);
        Section* section = owner->NewSection(layout);
        owner->RemoveSection(section);
        delete section;
        return index;
    }

    int first = 0;
};

TEST_F(LayoutCatalogTest, OrdinaryLayoutsRegisterAndAreLabelledByNameNumberAndTitle)
{
    ASSERT_EQ(first + 1, LayoutCatalog::Count()) << "the paper layout is not listed";
    // The copy deliberately gets the name the first layout already has, so that its label has to
    // carry the number (2).
    Layout* second = Layout::LayoutCopy(body(), body()->SectionAt(1)->GetLayout(), "標準");
    body()->AddSectionOnLayout(second, 1);
    EXPECT_EQ(first + 1, LayoutCatalog::IndexOfLayout(second));
    EXPECT_EQ((std::vector<std::string>{"標準[無名]", "標準 (2)[無名]"}), Labels());
    EXPECT_STREQ("無名", LayoutCatalog::EntryDocumentTitle(first));
    // IndexOfLayout answers Count(), one past the last index, for a layout that is not listed.
    EXPECT_EQ(LayoutCatalog::Count(), LayoutCatalog::IndexOfLayout(body()->GetPageSetupSection()->GetLayout()));
}

// Follows one entry from saved to live and back into use. Reviving must reuse the same index and
// restore the name, the two flows and the width of 3000 from what was saved.
TEST_F(LayoutCatalogTest, ADeletedLayoutStaysListedAndComesBackForItsOwnDocument)
{
    const int index = DeletedLayoutEntry(body(), 2, "two");
    const int count = LayoutCatalog::Count();
    EXPECT_FALSE(LayoutCatalog::IsOwnLiveEntry(body(), index));
    EXPECT_STREQ("two", LayoutCatalog::EntryName(index));
    EXPECT_EQ(2, LayoutCatalog::EntryFlowCount(index));

    Layout* revived = LayoutCatalog::LayoutForDocument(body(), index);
    ASSERT_NE(nullptr, revived);
    EXPECT_EQ(count, LayoutCatalog::Count()) << "no second entry";
    EXPECT_TRUE(LayoutCatalog::IsOwnLiveEntry(body(), index));
    EXPECT_EQ(revived, LayoutCatalog::EntryAt(index)->GetLayout());
    EXPECT_STREQ("two", revived->Name());
    EXPECT_EQ(revived->Name(), LayoutCatalog::EntryName(index)) << "a live entry's name is the layout's";
    EXPECT_EQ(2, revived->FlowCount());
    EXPECT_EQ(3000, revived->Width());
    body()->AddSectionOnLayout(revived, 1);
    EXPECT_EQ(revived, LayoutCatalog::LayoutForDocument(body(), index)) << "a live own entry is the layout itself";
    // An index equal to Count() is out of range and yields null, not a new layout.
    EXPECT_EQ(nullptr, LayoutCatalog::LayoutForDocument(body(), LayoutCatalog::Count()));
}

// Covers both sources of a copy: a layout still alive in the other document, and one of which only
// the saved entry is left.
TEST_F(LayoutCatalogTest, AnotherDocumentsLayoutIsCopiedAsANewEntry)
{
    Document other;
    other.SetPath("/docs/other.pn");
    other.GetBody()->ResetToNew();
    const int live = LayoutCatalog::IndexOfLayout(other.GetBody()->SectionAt(1)->GetLayout());
    const int saved = DeletedLayoutEntry(other.GetBody(), 3, "three");

    const int count = LayoutCatalog::Count();
    Layout* copy = LayoutCatalog::LayoutForDocument(body(), live);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(body(), copy->Body());
    EXPECT_STREQ("標準", copy->Name());
    EXPECT_EQ(count + 1, LayoutCatalog::Count());
    // New entries are appended, so the count taken before the copy is the index of the new entry.
    EXPECT_TRUE(LayoutCatalog::IsOwnLiveEntry(body(), count));

    Layout* fromSaved = LayoutCatalog::LayoutForDocument(body(), saved);
    ASSERT_NE(nullptr, fromSaved);
    EXPECT_STREQ("three", fromSaved->Name());
    EXPECT_EQ(3, fromSaved->FlowCount());
    EXPECT_EQ(count + 2, LayoutCatalog::Count());
    // Copying from a saved entry does not revive it. Only the new entry, which belongs to this
    // body, is live.
    EXPECT_FALSE(LayoutCatalog::IsOwnLiveEntry(other.GetBody(), saved)) << "the other document's entry stays saved";
    EXPECT_STREQ("other.pn", LayoutCatalog::EntryDocumentTitle(live));
    body()->AddSectionOnLayout(copy, 1);
    body()->AddSectionOnLayout(fromSaved, 1);
}

// With first = 0, the entries are this body's layout at 0, the other document's live and saved
// ones at 1 and 2, and "after" at 3. When the other document is destroyed, "after" moves down to 1
// and the count falls to 2.
TEST_F(LayoutCatalogTest, ClosingADocumentDropsAllItsEntriesAndKeepsTheOthersInOrder)
{
    const int mine = first;
    int theirs = 0;
    {
        Document other;
        other.GetBody()->ResetToNew();
        DeletedLayoutEntry(other.GetBody(), 1, "gone");
        theirs = LayoutCatalog::Count();
        Layout* after = Layout::LayoutCopy(body(), body()->SectionAt(1)->GetLayout(), "after");
        body()->AddSectionOnLayout(after, 1);
        EXPECT_EQ(theirs, LayoutCatalog::IndexOfLayout(after));
    }
    EXPECT_EQ(first + 2, LayoutCatalog::Count()) << "the other document's live and saved entries went";
    EXPECT_EQ(body()->SectionAt(1)->GetLayout(), LayoutCatalog::EntryAt(mine)->GetLayout());
    EXPECT_STREQ("after", LayoutCatalog::EntryName(mine + 1));
}

TEST_F(LayoutCatalogTest, RenamingASavedEntryChangesOnlyItsSavedName)
{
    const int index = DeletedLayoutEntry(body(), 1, "old");
    LayoutCatalog::RenameEntry(index, "new name");
    EXPECT_STREQ("new name", LayoutCatalog::EntryName(index));
    EXPECT_FALSE(LayoutCatalog::IsOwnLiveEntry(body(), index));
    Layout* revived = LayoutCatalog::LayoutForDocument(body(), index);
    ASSERT_NE(nullptr, revived);
    EXPECT_STREQ("new name", revived->Name());
    body()->AddSectionOnLayout(revived, 1);

    // On a live entry the rename goes through to the layout itself, unlike the saved case above,
    // where the new name showed only once the layout was revived.
    LayoutCatalog::RenameEntry(index, "live");
    EXPECT_STREQ("live", revived->Name());
}

} // namespace
