#pragma once
// PLACEHOLDER until the layout catalog is built: the program-wide list of the live ordinary
// layouts. A deleted layout's entry is dropped here instead of being kept as a saved copy.

class DocumentBody;
class Layout;

class LayoutCatalog
{
public:
    static void Register(Layout* layout);
    static void LayoutDeleted(Layout* layout);
    static void DropDocument(DocumentBody* body);
    // The entry count when the layout has none.
    static int IndexOfLayout(Layout* layout);
    static int Count();
    static const char* EntryName(int index);
};
