/*
 * Keeps one program-wide list of entries and turns an index into a layout for a given document.
 * LayoutForDocument revives a deleted layout of the same document, copies a live one of another
 * document, or builds from that other entry's blueprint. An entry outlives its layout and goes
 * when DropDocument removes its document's entries, which moves later entries down, so an index
 * must not be kept across that call.
 */
#include "document/LayoutCatalog.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Layout.h"
#include "document/LayoutCatalogEntry.h"
#include "foundation/PointerList.h"

namespace {

bool RegistrationSuspended = false;

PointerList& Entries()
{
    // Lives until exit, as the catalog does.
    static PointerList* entries = new PointerList;
    return *entries;
}

} // namespace

void LayoutCatalog::Create()
{
    Entries();
}

void LayoutCatalog::Register(Layout* layout)
{
    if (RegistrationSuspended)
        return;
    Entries().Append(new LayoutCatalogEntry(layout));
}

void LayoutCatalog::LayoutDeleted(Layout* layout)
{
    for (int n = 1; n <= Entries().Count(); ++n)
    {
        LayoutCatalogEntry* entry = static_cast<LayoutCatalogEntry*>(Entries().ItemAt(n));
        if (entry->IsLive() && entry->GetLayout() == layout)
        {
            entry->LayoutDeleted();
            return;
        }
    }
}

void LayoutCatalog::DropDocument(DocumentBody* body)
{
    // Runs from the end because removing entry n moves the later ones down; counting upwards would
    // skip the entry that takes its place.
    for (int n = Entries().Count(); n >= 1; --n)
    {
        LayoutCatalogEntry* entry = static_cast<LayoutCatalogEntry*>(Entries().ItemAt(n));
        if (entry->GetBody() != body)
            continue;
        Entries().RemoveAt(n);
        delete entry;
    }
}

LayoutCatalogEntry* LayoutCatalog::EntryAt(int index)
{
    if (index < 0 || index >= Entries().Count())
        return nullptr;
    return static_cast<LayoutCatalogEntry*>(Entries().ItemAtZeroBased(index));
}

bool LayoutCatalog::IsOwnLiveEntry(DocumentBody* body, int index)
{
    LayoutCatalogEntry* entry = EntryAt(index);
    return entry && entry->GetBody() == body && entry->IsLive();
}

Layout* LayoutCatalog::LayoutForDocument(DocumentBody* body, int index)
{
    LayoutCatalogEntry* entry = EntryAt(index);
    if (!entry)
        return nullptr;
    if (entry->GetBody() == body)
    {
        if (!entry->IsLive())
        {
            // Reviving makes an ordinary layout, which registers itself; without the flag the same
            // layout would be listed twice.
            RegistrationSuspended = true;
            entry->Revive();
            RegistrationSuspended = false;
        }
        // Null when the revival failed, since the entry then stays deleted and can be tried again.
        return entry->GetLayout();
    }
    if (entry->IsLive())
        return Layout::LayoutCopy(body, entry->GetLayout(), entry->GetName());
    return Layout::LayoutFromBlueprint(body, entry->GetSavedBlueprint(), LayoutOrdinary, entry->GetName());
}

int LayoutCatalog::Count()
{
    return Entries().Count();
}

const char* LayoutCatalog::EntryName(int index)
{
    LayoutCatalogEntry* entry = EntryAt(index);
    return entry ? entry->GetName() : nullptr;
}

const char* LayoutCatalog::EntryDocumentTitle(int index)
{
    LayoutCatalogEntry* entry = EntryAt(index);
    if (!entry || !entry->GetBody() || !entry->GetBody()->GetDocument())
        return "";
    return entry->GetBody()->GetDocument()->GetTitle();
}

int LayoutCatalog::EntryFlowCount(int index)
{
    LayoutCatalogEntry* entry = EntryAt(index);
    return entry ? entry->FlowCount() : 0;
}

void LayoutCatalog::RenameEntry(int index, const char* name)
{
    if (LayoutCatalogEntry* entry = EntryAt(index))
        entry->Rename(name);
}

int LayoutCatalog::IndexOfLayout(const Layout* layout)
{
    // Deleted entries hold a null layout, so the test of the argument keeps a null from matching
    // one of them. The list counts from 1 and the answer from 0.
    for (int n = 1; n <= Entries().Count(); ++n)
        if (static_cast<LayoutCatalogEntry*>(Entries().ItemAt(n))->GetLayout() == layout && layout)
            return n - 1;
    return Entries().Count();
}
