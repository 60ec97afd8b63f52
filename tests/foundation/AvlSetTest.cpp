#include "foundation/AvlSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{

// The set holds small integers cast to pointers.
void* V(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

intptr_t I(const void* value)
{
    return reinterpret_cast<intptr_t>(value);
}

int CompareInts(const void* a, const void* b)
{
    return I(a) < I(b) ? -1 : I(a) > I(b) ? 1 : 0;
}

int compareCalls = 0;

int CountingCompare(const void* a, const void* b)
{
    ++compareCalls;
    return CompareInts(a, b);
}

// Checks links, stored heights and order, and balance when asked; returns the subtree's height.
int CheckSubtree(const AvlNode* node, const AvlNode* parent, bool balanced,
                 std::vector<intptr_t>& values)
{
    if (!node)
        return 0;
    EXPECT_EQ(node->parent, parent);
    int before = CheckSubtree(node->before, node, balanced, values);
    values.push_back(I(node->value));
    int after = CheckSubtree(node->after, node, balanced, values);
    if (balanced)
    {
        EXPECT_LE(before - after, 1) << "at " << I(node->value);
        EXPECT_LE(after - before, 1) << "at " << I(node->value);
    }
    int height = 1 + (before > after ? before : after);
    EXPECT_EQ(node->height, height) << "at " << I(node->value);
    return height;
}

std::vector<intptr_t> CheckedValues(const AvlSet& set, bool balanced = true)
{
    std::vector<intptr_t> values;
    CheckSubtree(set.Root(), nullptr, balanced, values);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LT(values[i - 1], values[i]);
    return values;
}

// The tree's shape in one line: value(before after), with - for a missing child.
std::string Shape(const AvlNode* node)
{
    if (!node)
        return "-";
    std::string text = std::to_string(I(node->value));
    if (node->before || node->after)
        text += "(" + Shape(node->before) + " " + Shape(node->after) + ")";
    return text;
}

AvlSet MakeSet(std::initializer_list<intptr_t> values)
{
    AvlSet set(CompareInts, CompareInts);
    for (intptr_t value : values)
        set.Insert(V(value));
    return set;
}

} // namespace

TEST(AvlSet, AscendingInsertsStayBalanced)
{
    AvlSet set = MakeSet({1, 2, 3, 4, 5, 6, 7});
    ASSERT_NE(set.Root(), nullptr);
    EXPECT_EQ(I(set.Root()->value), 4);
    EXPECT_EQ(set.Root()->height, 3);
    EXPECT_EQ(Shape(set.Root()), "4(2(1 3) 6(5 7))");

    set.Insert(V(4));
    EXPECT_EQ(set.Count(), 7);
    EXPECT_EQ(Shape(set.Root()), "4(2(1 3) 6(5 7))");
}

TEST(AvlSet, InsertLastAppendsWithoutComparing)
{
    compareCalls = 0;
    AvlSet set(CountingCompare, CountingCompare);
    for (intptr_t value = 1; value <= 7; ++value)
        set.InsertLast(V(value));
    EXPECT_EQ(compareCalls, 0);
    EXPECT_EQ(Shape(set.Root()), "4(2(1 3) 6(5 7))");
}

// Each case removes one value from the tree built by inserting `values` in order.
TEST(AvlSet, RemovalReplacesAndRebalances)
{
    struct Case
    {
        std::initializer_list<intptr_t> values;
        intptr_t removed;
        const char* shape;
    };
    const Case cases[] = {
        // a leaf, and a node with one child
        {{2, 1, 3}, 3, "2(1 -)"},
        {{2, 1, 3, 4}, 3, "2(1 4)"},
        // two children: the before-child when it has no after-child
        {{4, 2, 6, 1, 7}, 4, "2(1 6(- 7))"},
        // else the after-child when it has no before-child
        {{4, 2, 6, 1, 3, 7}, 4, "6(2(1 3) 7)"},
        // else the in-order predecessor
        {{4, 2, 6, 1, 3, 5, 7}, 4, "3(2(1 -) 6(5 7))"},
        // a tie on the before side brings the before-child up
        {{4, 2, 5, 1, 3}, 5, "2(1 4(3 -))"},
        // a tie on the after side brings the after-child's before-child up
        {{2, 1, 4, 3, 5}, 1, "3(2 4(- 5))"},
        // the same tie where the lifted node's after side is the short one: the after-child
        // ends one level out of balance, as the rule has it
        {{3, 2, 7, 1, 5, 8, 4, 9}, 1, "5(3(2 4) 7(- 8(- 9)))"},
        // the replacement's subtree is shorter than the removed node's was, though the
        // replacement's own height did not change: the walk must go on and rotate at the root
        {{10, 4, 14, 2, 6, 12, 16, 1, 11, 13, 15, 17, 18}, 4,
         "14(10(2(1 6) 12(11 13)) 16(15 17(- 18)))"},
    };
    for (const Case& c : cases)
    {
        AvlSet set = MakeSet(c.values);
        EXPECT_EQ(I(set.Remove(V(c.removed))), c.removed);
        EXPECT_EQ(Shape(set.Root()), c.shape) << "removing " << c.removed;
        CheckedValues(set, false);
    }
}

TEST(AvlSet, RemoveOfAnAbsentKeyChangesNothing)
{
    AvlSet set = MakeSet({2, 1, 3});
    EXPECT_EQ(set.Remove(V(9)), nullptr);
    EXPECT_EQ(Shape(set.Root()), "2(1 3)");
    set.Remove(V(1));
    set.Remove(V(2));
    set.Remove(V(3));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.Remove(V(3)), nullptr);
}

// Scrambled runs against std::set. Inserts alone always leave a balanced tree. Removals follow
// the tie rule, which after a removal may leave the lifted after-child one level out of balance
// until a later walk passes it; order, links and heights stay right throughout.
TEST(AvlSet, ScrambledRunsKeepOrderLinksAndHeights)
{
    for (bool withRemovals : {false, true})
    {
        AvlSet set(CompareInts, CompareInts);
        std::set<intptr_t> expected;
        uint32_t random = 12345;
        auto next = [&random] {
            random = random * 1103515245u + 12345u;
            return static_cast<intptr_t>((random >> 16) % 300) + 1;
        };
        for (int step = 0; step < 3000; ++step)
        {
            intptr_t value = next();
            if (withRemovals && step % 3 == 2)
            {
                EXPECT_EQ(set.Remove(V(value)) != nullptr, expected.erase(value) == 1);
            }
            else
            {
                set.Insert(V(value));
                expected.insert(value);
            }
            std::vector<intptr_t> values = CheckedValues(set, !withRemovals);
            ASSERT_EQ(values, std::vector<intptr_t>(expected.begin(), expected.end()))
                << "step " << step;
        }
        EXPECT_LE(set.Root()->height, 12);
    }
}

TEST(AvlSet, LookupsAndPositions)
{
    AvlSet set = MakeSet({5, 3, 8, 1});
    EXPECT_EQ(I(set.Find(V(8))), 8);
    EXPECT_EQ(set.Find(V(4)), nullptr);
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(I(set.ValueAt(1)), 1);
    EXPECT_EQ(I(set.ValueAt(4)), 8);
    EXPECT_EQ(set.ValueAt(0), nullptr);
    EXPECT_EQ(set.ValueAt(5), nullptr);
    EXPECT_EQ(I(set.ValueAtIndex(1)), 3);

    AvlSet empty(CompareInts, CompareInts);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.ValueAt(1), nullptr);
}

TEST(AvlSet, IteratorsWalkInOrderAndStayAtTheEnd)
{
    AvlSet set = MakeSet({2, 3, 1});
    AvlSetIterator iterator(set);
    EXPECT_EQ(I(iterator.Next()), 1);
    EXPECT_EQ(I(iterator.Next()), 2);
    EXPECT_EQ(I(iterator.Next()), 3);
    EXPECT_EQ(iterator.Next(), nullptr);
    EXPECT_EQ(iterator.Next(), nullptr);

    AvlWalker walker(nullptr);
    EXPECT_EQ(walker.Next(), nullptr);
}

TEST(AvlSet, CopiesTakeTheValuesInOrder)
{
    AvlSet source = MakeSet({3, 1, 2, 5, 4});
    AvlSet copy(source);
    EXPECT_EQ(CheckedValues(copy), (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    copy.Insert(V(6));
    EXPECT_EQ(source.Count(), 5);

    AvlSet target = MakeSet({9});
    target = source;
    EXPECT_EQ(CheckedValues(target), (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    target = target;
    EXPECT_EQ(target.Count(), 5);

    target.Clear();
    EXPECT_TRUE(target.IsEmpty());
    target.Insert(V(1));
    EXPECT_EQ(target.Count(), 1);
}
