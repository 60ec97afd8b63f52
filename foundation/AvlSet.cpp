/*
 * Keeps pointers in sorted order in a binary tree whose nodes also link to their parents. Insert
 * and Remove change the tree at one place and then call Rebalance, which climbs from the lowest
 * changed node, corrects the stored heights and lets Rotate restructure a node whose sides differ
 * by two or more. The parent links also let Clear and the walker work without recursion or a
 * stack. Lookups use the key comparison and insertions the item comparison, so the two functions
 * must agree on one order.
 */
#include "foundation/AvlSet.h"

namespace
{

int HeightOf(const AvlNode* node)
{
    return node ? node->height : 0;
}

void UpdateHeight(AvlNode* node)
{
    int before = HeightOf(node->before);
    int after = HeightOf(node->after);
    node->height = static_cast<uint16_t>(1 + (before > after ? before : after));
}

AvlNode* FirstNode(AvlNode* node)
{
    while (node->before)
        node = node->before;
    return node;
}

AvlNode* NewNode(void* value, AvlNode* parent)
{
    AvlNode* node = new AvlNode;
    node->value = value;
    node->parent = parent;
    return node;
}

} // namespace

// The compare functions come along because the copy constructor has none of its own; on that path
// the root is still null and Clear does nothing.
void AvlSet::CopyConstruct(const AvlSet& other)
{
    Clear();
    compareItems_ = other.compareItems_;
    compareKey_ = other.compareKey_;
    CopyValues(other);
}

void AvlSet::Assign(const AvlSet& other)
{
    // Clearing first would empty the source as well.
    if (&other == this)
        return;
    Clear();
    CopyValues(other);
}

// Only the pointers are copied, so both sets then refer to the same values. They arrive in
// ascending order, which lets InsertLast do without comparisons; in Assign this set's own order
// must therefore match the source's.
void AvlSet::CopyValues(const AvlSet& other)
{
    AvlSetIterator values(other);
    while (void* value = values.Next())
        InsertLast(value);
}

void AvlSet::Clear()
{
    // Leaves first, climbing back through the parent links, so no recursion is needed.
    AvlNode* node = root_;
    while (node)
    {
        if (node->before)
        {
            node = node->before;
            continue;
        }
        if (node->after)
        {
            node = node->after;
            continue;
        }
        AvlNode* parent = node->parent;
        // Cutting the parent's link is what moves the loop on: otherwise it would step down again
        // into the node deleted below.
        if (parent)
        {
            if (parent->before == node)
                parent->before = nullptr;
            else
                parent->after = nullptr;
        }
        delete node;
        node = parent;
    }
    root_ = nullptr;
}

void AvlSet::Insert(void* item)
{
    if (!root_)
    {
        root_ = NewNode(item, nullptr);
        return;
    }
    AvlNode* node = root_;
    for (;;)
    {
        int order = compareItems_(node->value, item);
        if (order == 0)
            return;
        // A reference to the link itself, so that assigning the new node to it attaches the node
        // to its parent.
        AvlNode*& child = order < 0 ? node->after : node->before;
        if (!child)
        {
            child = NewNode(item, node);
            // The new leaf already has its right height of 1, so the first height that can be
            // wrong is its parent's.
            Rebalance(node);
            return;
        }
        node = child;
    }
}

// An item that does not sort last would still be accepted, and later searches could then miss
// values.
void AvlSet::InsertLast(void* item)
{
    if (!root_)
    {
        root_ = NewNode(item, nullptr);
        return;
    }
    AvlNode* last = root_;
    while (last->after)
        last = last->after;
    last->after = NewNode(item, last);
    Rebalance(last);
}

// A node with at most one child is replaced by that child. With two children, a direct child that
// has no inner subtree moves up; failing that, the largest node of the before side does, which
// keeps the order.
void* AvlSet::Remove(const void* key)
{
    AvlNode* removed = FindNode(key);
    if (!removed)
        return nullptr;

    AvlNode* before = removed->before;
    AvlNode* after = removed->after;
    AvlNode* replacement;
    AvlNode* lowestChanged;
    if (!before || !after)
    {
        replacement = before ? before : after;
        lowestChanged = removed->parent;
    }
    else if (!before->after)
    {
        replacement = before;
        replacement->after = after;
        after->parent = replacement;
        lowestChanged = replacement;
    }
    else if (!after->before)
    {
        replacement = after;
        replacement->before = before;
        before->parent = replacement;
        lowestChanged = replacement;
    }
    else
    {
        replacement = before;
        while (replacement->after)
            replacement = replacement->after;
        // The replacement leaves its old place first: its before-child, the only one it can have,
        // moves up there. The old parent is then the lowest node whose height may change.
        lowestChanged = replacement->parent;
        lowestChanged->after = replacement->before;
        if (replacement->before)
            replacement->before->parent = lowestChanged;
        replacement->before = before;
        before->parent = replacement;
        replacement->after = after;
        after->parent = replacement;
    }
    // A replacement that stands in the removed node's place starts from its height, so that the
    // walk upward stops only where a subtree's height really stayed the same.
    if (before && after)
        replacement->height = removed->height;
    // Null when a leaf is removed; ReplaceChild then just clears the parent's link.
    if (replacement)
        replacement->parent = removed->parent;
    ReplaceChild(removed->parent, removed, replacement);

    void* value = removed->value;
    delete removed;
    // Suppose the removed node had height 3, over a before-child of height 2 without an
    // after-child and an after-leaf. The before-child moves up and again needs height 2. Holding
    // the copied 3, it is seen as changed and the climb goes on; with its own old 2 the climb
    // would stop and leave the ancestors' heights too large.
    Rebalance(lowestChanged);
    return value;
}

void* AvlSet::Find(const void* key) const
{
    AvlNode* node = FindNode(key);
    return node ? node->value : nullptr;
}

AvlNode* AvlSet::FindNode(const void* key) const
{
    AvlNode* node = root_;
    while (node)
    {
        int order = compareKey_(node->value, key);
        if (order == 0)
            return node;
        node = order < 0 ? node->after : node->before;
    }
    return nullptr;
}

// No count is stored, so each call walks the whole tree.
int AvlSet::Count() const
{
    int count = 0;
    AvlWalker walker(root_);
    while (walker.Next())
        ++count;
    return count;
}

// Walks from the first value at each call, so an AvlSetIterator is cheaper for visiting all
// values.
void* AvlSet::ValueAt(int n) const
{
    if (n < 1)
        return nullptr;
    AvlWalker walker(root_);
    while (AvlNode* node = walker.Next())
    {
        if (--n == 0)
            return node->value;
    }
    return nullptr;
}

// Must run while the parent still points to the child, because that link tells which side to
// change. The replacement's own parent link is left to the caller.
void AvlSet::ReplaceChild(AvlNode* parent, AvlNode* child, AvlNode* replacement)
{
    if (!parent)
        root_ = replacement;
    else if (parent->before == child)
        parent->before = replacement;
    else
        parent->after = replacement;
}

// Adding 1, 2 and 3 in turn shows the climb: after the 3, node 2 goes from height 1 to 2, then
// node 1 finds 0 against 2 and is rotated, which puts 2 on top.
void AvlSet::Rebalance(AvlNode* node)
{
    while (node)
    {
        int before = HeightOf(node->before);
        int after = HeightOf(node->after);
        int larger = before > after ? before : after;
        bool balanced = before - after < 2 && after - before < 2;
        // With this height unchanged, no ancestor can see a difference, so the climb may end.
        if (balanced && node->height == larger + 1)
            return;
        node->height = static_cast<uint16_t>(larger + 1);
        if (!balanced)
            node = Rotate(node);
        node = node->parent;
    }
}

// Brings up the grandchild side that is tallest, the first of before.before, before.after,
// after.before, after.after winning a tie, and returns the subtree's new top node.
AvlNode* AvlSet::Rotate(AvlNode* node)
{
    AvlNode* before = node->before;
    AvlNode* after = node->after;
    AvlNode* grandchildren[4] = {
        before ? before->before : nullptr,
        before ? before->after : nullptr,
        after ? after->before : nullptr,
        after ? after->after : nullptr,
    };
    // One side is at least two higher, so its child has a child of its own; the tallest grandchild
    // therefore exists, and so do the nodes that the chosen case uses.
    int chosen = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (HeightOf(grandchildren[i]) > HeightOf(grandchildren[chosen]))
            chosen = i;
    }

    // Saved now because the cases below overwrite node->parent.
    AvlNode* parent = node->parent;
    AvlNode* top;
    switch (chosen)
    {
    case 0: // the before-child comes up
        top = before;
        // The values under top->after lie between top and node, so they fit as node's new before
        // side.
        node->before = top->after;
        if (node->before)
            node->before->parent = node;
        top->after = node;
        node->parent = top;
        UpdateHeight(node);
        break;
    case 1: // the before-child's after-child comes up
        top = before->after;
        before->after = top->before;
        if (before->after)
            before->after->parent = before;
        node->before = top->after;
        if (node->before)
            node->before->parent = node;
        top->before = before;
        before->parent = top;
        top->after = node;
        node->parent = top;
        UpdateHeight(before);
        UpdateHeight(node);
        break;
    case 2: // the after-child's before-child comes up
        top = after->before;
        after->before = top->after;
        if (after->before)
            after->before->parent = after;
        node->after = top->before;
        if (node->after)
            node->after->parent = node;
        top->before = node;
        node->parent = top;
        top->after = after;
        after->parent = top;
        UpdateHeight(node);
        UpdateHeight(after);
        break;
    default: // the after-child comes up
        top = after;
        node->after = top->before;
        if (node->after)
            node->after->parent = node;
        top->before = node;
        node->parent = top;
        UpdateHeight(node);
        break;
    }
    // The top comes last, since its height is computed from the children updated in the cases
    // above.
    UpdateHeight(top);
    top->parent = parent;
    ReplaceChild(parent, node, top);
    return top;
}

// A null current_ with a root means that the walk has not begun; a null root_ means that it is
// over. The node returned last must still exist at the next call, which continues from its links.
AvlNode* AvlWalker::Next()
{
    if (!root_)
        return nullptr;
    if (!current_)
    {
        current_ = FirstNode(root_);
        return current_;
    }
    AvlNode* node = current_;
    if (node->after)
    {
        current_ = FirstNode(node->after);
        return current_;
    }
    // Climb until arriving from a before-child; arriving at the top from its after side ends
    // the walk.
    for (;;)
    {
        // Tested before the parent is used, since the root has none. In a tree with 2 above 1 and
        // 3, the climb from 3 reaches 2 from its after side and ends here.
        if (node == root_)
        {
            root_ = nullptr;
            current_ = nullptr;
            return nullptr;
        }
        AvlNode* parent = node->parent;
        if (parent->before == node)
        {
            current_ = parent;
            return current_;
        }
        node = parent;
    }
}
