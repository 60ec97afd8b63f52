#pragma once
// An ordered set of pointers kept in an AVL tree. The set owns its nodes, never its values.
// Both compare functions return exactly -1, 0 or 1, and compare (a, b) = -1 means that b sorts
// after a.

#include <cstdint>

typedef int (*AvlCompareItems)(const void* a, const void* b);
typedef int (*AvlCompareKey)(const void* item, const void* key);

struct AvlNode
{
    void* value = nullptr;
    AvlNode* parent = nullptr;
    AvlNode* before = nullptr;
    AvlNode* after = nullptr;
    // A leaf has height 1; a missing child counts 0.
    uint16_t height = 1;
};

class AvlSet
{
public:
    AvlSet(AvlCompareItems compareItems, AvlCompareKey compareKey)
        : compareItems_(compareItems), compareKey_(compareKey)
    {
    }
    AvlSet(const AvlSet& other) { CopyConstruct(other); }
    AvlSet& operator=(const AvlSet& other)
    {
        Assign(other);
        return *this;
    }
    ~AvlSet() { Clear(); }

    // Takes the other set's compare functions and its values in order.
    void CopyConstruct(const AvlSet& other);
    // Keeps this set's compare functions and takes the other set's values in order.
    void Assign(const AvlSet& other);
    void Clear();

    // A value already present is not inserted again.
    void Insert(void* item);
    // Puts the item after the last value without comparing: the caller knows it sorts last.
    void InsertLast(void* item);
    // Returns the value taken out, or null when no value matches the key.
    void* Remove(const void* key);
    void* Find(const void* key) const;

    int Count() const;
    bool IsEmpty() const { return !root_; }
    // 1-based in order; null out of range.
    void* ValueAt(int n) const;
    void* ValueAtIndex(int i) const { return ValueAt(i + 1); }

    AvlNode* Root() const { return root_; }

private:
    AvlNode* FindNode(const void* key) const;
    void ReplaceChild(AvlNode* parent, AvlNode* child, AvlNode* replacement);
    void Rebalance(AvlNode* node);
    AvlNode* Rotate(AvlNode* node);
    void CopyValues(const AvlSet& other);

    AvlNode* root_ = nullptr;
    AvlCompareItems compareItems_ = nullptr;
    AvlCompareKey compareKey_ = nullptr;
};

// Walks the nodes of a tree in ascending order; once at the end it stays there.
class AvlWalker
{
public:
    explicit AvlWalker(AvlNode* root) : root_(root) {}

    AvlNode* Next();

private:
    AvlNode* root_;
    AvlNode* current_ = nullptr;
};

class AvlSetIterator
{
public:
    explicit AvlSetIterator(const AvlSet& set) : walker_(set.Root()) {}

    // Null at the end.
    void* Next()
    {
        AvlNode* node = walker_.Next();
        return node ? node->value : nullptr;
    }

private:
    AvlWalker walker_;
};
