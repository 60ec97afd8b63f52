#pragma once
// Short sentences: named snippets of plain Shift-JIS text, registered from a selection and
// inserted from the short-sentence menu. They last until the program ends and are never saved.

#include "foundation/BaseTable.h"

class Document;

struct AbbrevEntry : TableEntryHeader
{
    static constexpr int NameCapacity = 33;

    char name[NameCapacity] = {};
    char* text = nullptr; // owned, allocated with new[]
    Document* owner = nullptr;

    // The name is cut to 32 bytes on a whole character; the entry takes the text.
    static AbbrevEntry FromValues(const char* name, char* text, Document* owner);

    uint8_t Hash() const;
    bool Equals(const AbbrevEntry& other) const;

    Document* Owner() const { return owner; }
    void SetOwner(Document* document) { owner = document; }
    void ClearFields();
    // Frees the text.
    void Release();
    // Before the table copies a redefinition over this entry.
    void ReleaseOwned() { Release(); }

    void AddToMenu(int index) const;
    static void RegisterNew(AbbrevEntry* entry, int index) { entry->AddToMenu(index); }
};

class BaseAbbrevTable : public BaseTable<AbbrevEntry>
{
public:
    BaseAbbrevTable() : BaseTable<AbbrevEntry>("BaseAbbrevTable") {}
};

class AbbrevTable : public BaseAbbrevTable
{
public:
    AbbrevTable() = default;
    static AbbrevTable* ConstructGlobal();

    // Takes the text (allocated with new[]); the owner's entry of that name gets it in place
    // of its old one and keeps its index and menu item. The entry's index; 0 when the table
    // is full (the text is then freed).
    int Define(const char* name, char* text, Document* owner);
    // The index of the owner's entry of that name, 0 when none.
    int Find(const char* name, Document* owner);
    // Null for an index without an entry.
    const char* TextOf(int index);
    const char* NameOf(int index);
    // The document is closing: its entries stay in the menu and usable, but belong to no
    // document any more, so a later document made at the same address starts with none.
    void ForgetOwner(Document* document);

private:
    AbbrevEntry* EntryAt(int index);
};

extern AbbrevTable& TheAbbrevTable;
