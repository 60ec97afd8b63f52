#include "document/LayoutCatalog.h"

#include "document/Layout.h"
#include "foundation/PointerList.h"

namespace {

PointerList& Entries()
{
    static PointerList* entries = new PointerList;
    return *entries;
}

} // namespace

void LayoutCatalog::Register(Layout* layout)
{
    Entries().Append(layout);
}

void LayoutCatalog::LayoutDeleted(Layout* layout)
{
    Entries().Remove(layout);
}

void LayoutCatalog::DropDocument(DocumentBody* body)
{
    for (int n = Entries().Count(); n >= 1; --n)
        if (static_cast<Layout*>(Entries().ItemAt(n))->Body() == body)
            Entries().RemoveAt(n);
}

int LayoutCatalog::IndexOfLayout(Layout* layout)
{
    const int position = Entries().IndexOf(layout);
    return position > 0 ? position - 1 : Entries().Count();
}

int LayoutCatalog::Count()
{
    return Entries().Count();
}

const char* LayoutCatalog::EntryName(int index)
{
    if (index < 0 || index >= Entries().Count())
        return nullptr;
    return static_cast<Layout*>(Entries().ItemAtZeroBased(index))->Name();
}
