#pragma once
// The program-wide list of the ordinary layouts of every open document, in registration order.
// A layout deleted from its document stays listed as a saved copy until the document closes, so
// it can be chosen again; a layout of another document can be copied in. Entries are addressed
// by a 0-based index.

class DocumentBody;
class Layout;
class LayoutCatalogEntry;

class LayoutCatalog
{
public:
    static void Create();
    // Every ordinary layout registers itself when it is made, unless the catalog is reviving one.
    static void Register(Layout* layout);
    static void LayoutDeleted(Layout* layout);
    static void DropDocument(DocumentBody* body);

    static bool IsOwnLiveEntry(DocumentBody* body, int index);
    // The entry's layout for the body: its own revived, or a copy of another document's; null
    // when there is no such entry.
    static Layout* LayoutForDocument(DocumentBody* body, int index);

    static int Count();
    static LayoutCatalogEntry* EntryAt(int index);
    static const char* EntryName(int index);
    static const char* EntryDocumentTitle(int index);
    static int EntryFlowCount(int index);
    static void RenameEntry(int index, const char* name);
    // The entry count when the layout has none.
    static int IndexOfLayout(const Layout* layout);
};
