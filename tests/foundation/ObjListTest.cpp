/*
 * Tests a linked list that owns its items, using items that each carry one letter so that a list
 * reads as a word. Append, Prepend and InsertAt hand an item over to the list, which deletes it on
 * removal or destruction, while Detach lets the chain go undeleted for another list to adopt.
 * Letter counts its live objects in liveItems, and the fixture expects zero after each test, which
 * exposes leaks and double deletes. The last two tests append an item after each change to check
 * that the end of the chain is still found.
 */
#include "foundation/ObjList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

int liveItems = 0;

class Letter : public ObjListItem
{
public:
    explicit Letter(char letter) : letter_(letter) { ++liveItems; }
    // Copies must be counted as well, because the destructor lowers the count for them too.
    Letter(const Letter& other) : ObjListItem(other), letter_(other.letter_) { ++liveItems; }
    ~Letter() override { --liveItems; }

    // The cast is unchecked, so a Letter may be compared only with another Letter.
    bool Equals(const ObjListItem& other) const override
    {
        return letter_ == static_cast<const Letter&>(other).letter_;
    }
    // Only meaningful for lower-case letters, which it shifts to upper case: 'a' becomes 'A'.
    void Raise() { letter_ = static_cast<char>(letter_ - 'a' + 'A'); }

    char letter_;
};

class LetterList : public ObjList
{
public:
    explicit LetterList(const char* word = "")
    {
        for (; *word; ++word)
            Append(new Letter(*word));
    }
    // ObjList copies items through this override, since only the derived list knows their concrete
    // type.
    ObjListItem* CloneItem(const ObjListItem& item) const override
    {
        return new Letter(static_cast<const Letter&>(item));
    }
};

// Its clones are the next letter: copying shows whose clone operation was used.
class ShiftedList : public LetterList
{
public:
    ObjListItem* CloneItem(const ObjListItem& item) const override
    {
        return new Letter(static_cast<char>(static_cast<const Letter&>(item).letter_ + 1));
    }
};

std::string Contents(const ObjList& list)
{
    std::string word;
    ObjListIterator iterator(&list);
    while (ObjListItem* item = iterator.Next())
        word += static_cast<Letter*>(item)->letter_;
    return word;
}

class ObjListTest : public testing::Test
{
protected:
    void SetUp() override { liveItems = 0; }
    // Runs after the locals of the test body are destroyed, so lists and stack items have already
    // given up their letters. A positive count is a leak, a negative one a double delete.
    void TearDown() override { EXPECT_EQ(liveItems, 0); }
};

} // namespace

TEST_F(ObjListTest, Rotate)
{
    struct Case
    {
        const char* before;
        int step;
        const char* after;
    };
    // Only the sign of the step counts, not its size: a positive step moves the first item to the
    // end once, and zero or less moves the last item to the front. Rotating three items by 5 gives
    // "qrp", the same as by 1.
    const Case cases[] = {
        {"pqr", 1, "qrp"}, {"pqr", 5, "qrp"}, {"pqr", 0, "rpq"}, {"pqr", -1, "rpq"},
        {"pq", 1, "qp"},   {"p", 1, "p"},     {"p", 0, "p"},     {"", 1, ""},
    };
    for (const Case& c : cases)
    {
        LetterList list(c.before);
        list.Rotate(c.step);
        EXPECT_EQ(Contents(list), c.after) << c.before << " by " << c.step;
    }
}

TEST_F(ObjListTest, ShrinkingDeletesItems)
{
    LetterList list("abcd");
    list.Remove(list.First()->Next());
    EXPECT_EQ(Contents(list), "acd");
    EXPECT_EQ(liveItems, 3);

    // This item lives on the stack and belongs to no list, so Remove must neither unlink nor
    // delete it.
    Letter stranger('z');
    list.Remove(&stranger);
    EXPECT_EQ(Contents(list), "acd");

    list.DropFirst();
    EXPECT_EQ(Contents(list), "cd");
    list.KeepFirst();
    EXPECT_EQ(Contents(list), "c");
    EXPECT_TRUE(list.HasAtMostOne());
    // The last remaining item is not dropped. The two live letters are then 'c' and the stranger.
    list.DropFirst();
    EXPECT_EQ(Contents(list), "c");
    EXPECT_EQ(liveItems, 2);
}

TEST_F(ObjListTest, AppendPrependAndReverse)
{
    LetterList list;
    EXPECT_TRUE(list.HasAtMostOne());
    list.Append(new Letter('b'));
    list.Prepend(new Letter('a'));
    list.Append(new Letter('c'));
    // Null items are ignored at both ends, so the count stays at 3.
    list.Append(nullptr);
    list.Prepend(nullptr);
    EXPECT_EQ(Contents(list), "abc");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.HasAtMostOne());
    list.Reverse();
    EXPECT_EQ(Contents(list), "cba");
}

TEST_F(ObjListTest, EqualsComparesItemByItem)
{
    LetterList abc("abc");
    EXPECT_TRUE(abc.Equals(LetterList("abc")));
    EXPECT_FALSE(abc.Equals(LetterList("abd")));
    // A list that is only the beginning of the other is unequal, whichever side is the shorter.
    EXPECT_FALSE(abc.Equals(LetterList("ab")));
    EXPECT_FALSE(LetterList("ab").Equals(abc));
    EXPECT_TRUE(LetterList().Equals(LetterList()));
}

TEST_F(ObjListTest, CopyFromUsesTheTargetsCloneOperation)
{
    LetterList source("abc");
    ShiftedList copy;
    copy.CopyFrom(source);
    EXPECT_EQ(Contents(copy), "bcd");
    EXPECT_EQ(Contents(source), "abc");
}

TEST_F(ObjListTest, DetachAndAdoptAChain)
{
    LetterList owner("ab");
    // The chain's head has to be saved first, because the list is empty after Detach and no longer
    // leads to its items. Until another list adopts them, nothing owns them.
    ObjListItem* chain = owner.First();
    owner.Detach();
    EXPECT_EQ(owner.Count(), 0);
    EXPECT_EQ(liveItems, 2);

    LetterList adopter;
    adopter.ObjListWithItem(chain);
    EXPECT_EQ(Contents(adopter), "ab");
}

TEST_F(ObjListTest, ForEachCallsEveryItem)
{
    LetterList list("abc");
    // ForEach takes a pointer to a member of the base class, so the cast is needed; the call is
    // valid only because each item in this list really is a Letter.
    list.ForEach(static_cast<void (ObjListItem::*)()>(&Letter::Raise));
    EXPECT_EQ(Contents(list), "ABC");
}

TEST_F(ObjListTest, IteratorOverNoList)
{
    ObjListIterator iterator(nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);
}

// An item put at a place is found there, the items from that place on one further; a place past
// the end appends, and an item appended afterwards comes after it.
TEST_F(ObjListTest, AnItemPutAtAPlaceIsFoundThere)
{
    const struct
    {
        const char* word;
        int place;
        const char* expected;
    } cases[] = {
        {"abc", 0, "xabcz"}, {"abc", 1, "axbcz"}, {"abc", 2, "abxcz"}, {"abc", 3, "abcxz"},
        {"abc", 9, "abcxz"}, {"abc", -1, "xabcz"}, {"", 0, "xz"},      {"", 4, "xz"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.place));
        LetterList list(c.word);
        Letter* put = new Letter('x');
        list.InsertAt(c.place, put);
        // Places are clamped to the word: for "abc", 9 becomes 3 and -1 becomes 0.
        const int at = std::max(0, std::min(c.place, int(std::string(c.word).size())));
        EXPECT_EQ(put, list.At(at));
        list.Append(new Letter('z'));
        EXPECT_EQ(c.expected, Contents(list));
        EXPECT_EQ(nullptr, list.At(list.Count()));
        EXPECT_EQ(nullptr, list.At(-1));
    }
}

// After every change of the chain an appended item comes last.
TEST_F(ObjListTest, AnItemAppendedAfterAnyChangeComesLast)
{
    struct Case
    {
        const char* word;
        void (*change)(LetterList&);
        const char* expected;
    };
    // Each change is a lambda without captures, so it converts to a plain function pointer. Taking
    // 'c' out of "abc" leaves 'b' last, and the appended 'z' must follow it to give "abz".
    // CopyFrom adds to what is there: "abc" with "de" copied in reads "abcde".
    const Case cases[] = {
        {"abc", [](LetterList& list) { list.Remove(list.First()->Next()->Next()); }, "abz"},
        {"a", [](LetterList& list) { list.Remove(list.First()); }, "z"},
        {"abc", [](LetterList& list) { list.KeepFirst(); }, "az"},
        {"abc", [](LetterList& list) { list.DropFirst(); }, "bcz"},
        {"abc", [](LetterList& list) { list.Rotate(1); }, "bcaz"},
        {"abc", [](LetterList& list) { list.Rotate(0); }, "cabz"},
        {"abc", [](LetterList& list) { list.Reverse(); }, "cbaz"},
        {"", [](LetterList& list) { list.Prepend(new Letter('p')); }, "pz"},
        {"abc", [](LetterList& list) { list.CopyFrom(LetterList("de")); }, "abcdez"},
        {"ab",
         [](LetterList& list) {
             // The chain goes to another list and back. The second Detach is essential, as the
             // destructor of the other list would delete the items it still held.
             ObjListItem* chain = list.First();
             list.Detach();
             LetterList other;
             other.ObjListWithItem(chain);
             other.Detach();
             list.ObjListWithItem(chain);
         },
         "abz"},
        {"ab",
         [](LetterList& list) {
             // Here the old chain dies with the local owner at the end of the lambda, while the
             // detached list starts again with 'x' and must not reach the deleted items.
             ObjListItem* chain = list.First();
             list.Detach();
             list.Append(new Letter('x'));
             LetterList owner;
             owner.ObjListWithItem(chain);
         },
         "xz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        LetterList list(c.word);
        c.change(list);
        list.Append(new Letter('z'));
        EXPECT_EQ(c.expected, Contents(list));
    }
}
