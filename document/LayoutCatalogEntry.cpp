/*
 * Moves an entry between its two states: live, with the name borrowed from the layout, and
 * deleted, with an owned name and a blueprint. The presence of the blueprint decides the state, so
 * it changes together with the name's ownership.
 */
#include "document/LayoutCatalogEntry.h"

#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

LayoutCatalogEntry::LayoutCatalogEntry(Layout* layout)
    : body_(layout->Body()), layout_(layout), name_(layout->Name())
{
}

LayoutCatalogEntry::~LayoutCatalogEntry()
{
    // Comes before FreeBlueprint, which makes the entry look live; the owned name would then never
    // be freed.
    if (!IsLive())
        FreeBlock(const_cast<char*>(name_));
    FreeBlueprint();
}

void LayoutCatalogEntry::LayoutDeleted()
{
    if (!layout_)
        return;
    char* copy = DuplicateString(layout_->Name());
    LayoutBlueprint* blueprint = layout_->Grid() ? LayoutBlueprint::FromGrid(layout_->Grid()) : nullptr;
    // An entry is live exactly while it has no blueprint, so a deleted layout always leaves one.
    savedBlueprint_ = blueprint ? blueprint : new LayoutBlueprint;
    name_ = copy;
    savedFlowCount_ = uint16_t(layout_->FlowCount());
    layout_ = nullptr;
}

void LayoutCatalogEntry::Revive()
{
    if (IsLive())
        return;
    Layout* layout = Layout::LayoutFromBlueprint(body_, savedBlueprint_, LayoutOrdinary, name_);
    if (!layout)
        return;
    // The saved blueprint and name are inputs to the new layout, so they are freed after it
    // exists; on failure both remain.
    FreeBlueprint();
    FreeBlock(const_cast<char*>(name_));
    layout_ = layout;
    name_ = layout->Name();
    savedFlowCount_ = 0;
}

void LayoutCatalogEntry::Rename(const char* name)
{
    if (IsLive())
    {
        if (layout_)
            layout_->SetName(name);
        return;
    }
    // A deleted entry's name gets the same size limit as a layout's.
    char bounded[Layout::NameSize];
    CopyBoundedSjis(bounded, name ? name : "", Layout::NameSize);
    FreeBlock(const_cast<char*>(name_));
    name_ = DuplicateString(bounded);
}

int LayoutCatalogEntry::FlowCount() const
{
    if (IsLive())
        return layout_ ? layout_->FlowCount() : 0;
    return savedFlowCount_;
}

void LayoutCatalogEntry::FreeBlueprint()
{
    delete savedBlueprint_;
    savedBlueprint_ = nullptr;
}
