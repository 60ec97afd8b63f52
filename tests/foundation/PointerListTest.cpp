/*
 * Exercises the pointer containers by filling them with addresses of single characters and reading
 * the result back as a word. A test builds a list through Fill or direct calls, changes it, and
 * compares what Contents, an iterator or a lookup gives. Positions count from 1, except in the one
 * zero-based accessor, and a lookup that finds nothing answers 0 or null. Several tests append
 * after a change, because that shows whether the list still knows its real end.
 */
#include "foundation/ItemList.h"
#include "foundation/PointerList.h"
#include "foundation/PointerSet.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Items are the letters of one string, so a list's contents read as a word.
char letters[] = "abcdefghxy";
void* A = &letters[0];
void* B = &letters[1];
void* C = &letters[2];
void* D = &letters[3];
void* X = &letters[8];

// Next gives null at the end, so a null item stored in the list would cut the word short.
std::string Contents(const PointerList& list)
{
    std::string word;
    PointerListIterator iterator(list);
    while (void* item = iterator.Next())
        word += *static_cast<char*>(item);
    return word;
}

// Only the letters a to h work here: the distance from 'a' is used as the index, and x, which sits
// at index 8, would give 23.
void Fill(PointerList& list, const char* word)
{
    for (; *word; ++word)
        list.Append(&letters[*word - 'a']);
}

} // namespace

TEST(PointerList, NewListIsEmpty)
{
    PointerList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_EQ(list.PopBack(), nullptr);
    EXPECT_EQ(list.IndexOf(A), 0);
    EXPECT_EQ(list.ItemAt(1), nullptr);
}

TEST(PointerList, RemoveMiddleKeepsPositions)
{
    PointerList list;
    Fill(list, "abc");
    list.Remove(B);
    EXPECT_EQ(Contents(list), "ac");
    EXPECT_EQ(list.ItemAt(1), A);
    EXPECT_EQ(list.ItemAt(2), C);
    EXPECT_EQ(list.Count(), 2);
    list.Remove(X);
    EXPECT_EQ(Contents(list), "ac");
}

// Removing the last item turns its node into the sentinel; appending must still add at the end.
TEST(PointerList, RemovingTheLastItemMovesTheTailBack)
{
    PointerList list;
    Fill(list, "abc");
    list.Remove(C);
    list.Append(D);
    EXPECT_EQ(Contents(list), "abd");

    // Position 3 is the d appended above, so the tail goes by index this time instead of by item.
    list.RemoveAt(3);
    list.Append(C);
    EXPECT_EQ(Contents(list), "abc");

    EXPECT_EQ(list.PopBack(), C);
    list.Append(D);
    EXPECT_EQ(Contents(list), "abd");
}

// Searches park the wanted item in the sentinel; it must not stay there as a phantom item.
TEST(PointerList, FailedSearchLeavesNoItemBehind)
{
    PointerList list;
    EXPECT_EQ(list.IndexOf(X), 0);
    EXPECT_EQ(list.First(), nullptr);

    list.Append(A);
    // X is not in the list, so B must not go in; otherwise one item would be left after A is
    // removed.
    list.InsertAfter(X, B);
    list.Remove(A);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.PopFront(), nullptr);
}

// Index n puts the item behind the nth one: 0 gives the front, 2 gives abxc, 3 the end. Both 4 and
// -1 are out of range and change nothing.
TEST(PointerList, InsertAtIndex)
{
    struct Case
    {
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {0, "xabc"}, {1, "axbc"}, {2, "abxc"}, {3, "abcx"}, {4, "abc"}, {-1, "abc"},
    };
    for (const Case& c : cases)
    {
        PointerList list;
        Fill(list, "abc");
        list.InsertAtIndex(c.index, X);
        // After index 3 the new x is the tail, so d has to land behind it: abcxd.
        list.Append(D);
        EXPECT_EQ(Contents(list), std::string(c.expected) + "d") << "index " << c.index;
    }
}

// A null anchor means the front, while an anchor that is not in the list leaves it unchanged.
TEST(PointerList, InsertAfter)
{
    struct Case
    {
        void* anchor;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "xabc"}, {A, "axbc"}, {C, "abcx"}, {D, "abc"},
    };
    for (const Case& c : cases)
    {
        PointerList list;
        Fill(list, "abc");
        list.InsertAfter(c.anchor, X);
        EXPECT_EQ(Contents(list), c.expected);
    }
}

TEST(PointerList, PositionalAccess)
{
    PointerList list;
    Fill(list, "abc");
    list.PushFront(D);
    EXPECT_EQ(Contents(list), "dabc");
    EXPECT_EQ(list.IndexOf(C), 4);
    EXPECT_EQ(list.ItemAt(0), nullptr);
    EXPECT_EQ(list.ItemAt(5), nullptr);
    EXPECT_EQ(list.ItemAtZeroBased(1), A);
    // Position 2 of dabc holds a, which is replaced; 9 is past the end and has no effect, so the
    // word becomes dxbc.
    list.SetAt(2, X);
    list.SetAt(9, X);
    EXPECT_EQ(Contents(list), "dxbc");
    EXPECT_EQ(list.PopFront(), D);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Append(A);
    EXPECT_EQ(Contents(list), "a");
}

TEST(PointerList, IteratorStaysAtTheEnd)
{
    PointerList list;
    Fill(list, "ab");
    PointerListIterator iterator(list);
    EXPECT_FALSE(iterator.AtEnd());
    EXPECT_EQ(iterator.Next(), A);
    EXPECT_FALSE(iterator.AtEnd());
    EXPECT_EQ(iterator.Next(), B);
    EXPECT_TRUE(iterator.AtEnd());
    EXPECT_EQ(iterator.Next(), nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);
    iterator.Rewind();
    EXPECT_EQ(iterator.Next(), A);

    PointerList empty;
    PointerListIterator none(empty);
    EXPECT_TRUE(none.AtEnd());
    EXPECT_EQ(none.Next(), nullptr);
}

TEST(PointerSet, AddKeepsItemsUnique)
{
    PointerSet set;
    set.Add(A);
    set.Add(B);
    // The second A neither adds an entry nor moves the first one.
    set.Add(A);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.ItemAt(1), A);
    EXPECT_EQ(set.ItemAt(2), B);
}

TEST(ItemList, TypedListGivesItsItemType)
{
    ItemList<char> list;
    list.Append(&letters[0]);
    list.Append(&letters[1]);
    ListIterator<char> iterator(list);
    std::string word;
    // AtEnd is asked before each Next because the result is dereferenced at once, and Next gives
    // null at the end.
    while (!iterator.AtEnd())
        word += *iterator.Next();
    EXPECT_EQ(word, "ab");
    EXPECT_EQ(*list.PopBack(), 'b');
}
