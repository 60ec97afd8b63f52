#pragma once
// Walks the layout catalog and makes one list-box label per entry: the name, " (n)" when earlier
// entries of the same document have the same name, and the document's title in brackets.

class LayoutLabelIterator
{
public:
    static constexpr int LabelSize = 320;

    void Begin() { index_ = 0; }
    // The next entry's label; null after the last.
    const char* NextLabel();
    void End() { index_ = 0; }

private:
    int index_ = 0;
    char label_[LabelSize] = {};
};
