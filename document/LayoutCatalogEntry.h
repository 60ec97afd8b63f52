#pragma once
// One ordinary layout of an open document in the layout catalog: live while the layout exists,
// afterwards a saved blueprint from which it can be made again.

#include <cstdint>

class DocumentBody;
class Layout;
class LayoutBlueprint;

class LayoutCatalogEntry
{
public:
    explicit LayoutCatalogEntry(Layout* layout);
    LayoutCatalogEntry(const LayoutCatalogEntry&) = delete;
    LayoutCatalogEntry& operator=(const LayoutCatalogEntry&) = delete;
    ~LayoutCatalogEntry();

    bool IsLive() const { return savedBlueprint_ == nullptr; }
    // Keeps the name, the grid and the flow count, and forgets the layout.
    void LayoutDeleted();
    // A new ordinary layout in the entry's body from the saved blueprint, under the saved name.
    void Revive();
    void Rename(const char* name);
    int FlowCount() const;
    void FreeBlueprint();

    DocumentBody* GetBody() const { return body_; }
    Layout* GetLayout() const { return layout_; }
    LayoutBlueprint* GetSavedBlueprint() const { return savedBlueprint_; }
    const char* GetName() const { return name_ ? name_ : ""; }

private:
    DocumentBody* body_;
    Layout* layout_;
    LayoutBlueprint* savedBlueprint_ = nullptr;
    // Inside the live layout; an owned copy once the layout was deleted.
    const char* name_;
    uint16_t savedFlowCount_ = 0;
};
