/*
 * Keeps named text snippets in a table keyed by owning document and name. Define and Find both
 * build their key with FromValues; Define hands the text over to the table, and the index that
 * comes back serves for later lookups of name and text. Index 0 means no entry throughout.
 * ForgetOwner must run when a document closes, because the key holds its bare address.
 */
#include "foundation/AbbrevTable.h"

#include <cstring>

#include "foundation/OwnedNameHash.h"
#include "foundation/SjisText.h"
#include "platform/win32/Strings.h"
#include "shell/DynamicMenu.h"

// A reference to a heap object, so no destructor runs for the table at program exit.
AbbrevTable& TheAbbrevTable = *AbbrevTable::ConstructGlobal();

AbbrevEntry AbbrevEntry::FromValues(const char* name, char* text, Document* owner)
{
    AbbrevEntry entry;
    CopyBoundedSjis(entry.name, name != nullptr ? name : "", NameCapacity);
    entry.text = text;
    entry.owner = owner;
    return entry;
}

uint8_t AbbrevEntry::Hash() const
{
    // The owner is part of the key, so two documents can each hold an entry of the same name.
    return HashOwnedName(owner, name);
}

bool AbbrevEntry::Equals(const AbbrevEntry& other) const
{
    return owner == other.owner && lstrcmpA(name, other.name) == 0;
}

void AbbrevEntry::ClearFields()
{
    name[0] = 0;
    text = nullptr;
    owner = nullptr;
}

void AbbrevEntry::Release()
{
    delete[] text;
    text = nullptr;
}

void AbbrevEntry::AddToMenu(int index) const
{
    DynamicMenuAddSorted(DynamicMenuShortSentences, index, name);
}

AbbrevTable* AbbrevTable::ConstructGlobal()
{
    return new AbbrevTable();
}

int AbbrevTable::Define(const char* name, char* text, Document* owner)
{
    int index = BaseAbbrevTable::Define(AbbrevEntry::FromValues(name, text, owner));
    // On 0 no entry took the text. The caller has given it up either way and must not free it.
    if (index == 0)
        delete[] text;
    return index;
}

int AbbrevTable::Find(const char* name, Document* owner)
{
    // The probe's name is cut like a stored one, so an overlong name still finds its entry.
    AbbrevEntry probe = AbbrevEntry::FromValues(name, nullptr, owner);
    int index = BaseAbbrevTable::Find(probe);
    // Equal keys compare like lstrcmpA; the registration asks about byte-equal names only.
    return index != 0 && std::strcmp(EntryAt(index)->name, probe.name) == 0 ? index : 0;
}

AbbrevEntry* AbbrevTable::EntryAt(int index)
{
    return index >= 1 && index < NextFree() ? At(index) : nullptr;
}

const char* AbbrevTable::TextOf(int index)
{
    AbbrevEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->text : nullptr;
}

const char* AbbrevTable::NameOf(int index)
{
    AbbrevEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->name : nullptr;
}

void AbbrevTable::ForgetOwner(Document* document)
{
    if (document == nullptr)
        return;
    for (int index = 1; index < NextFree(); ++index)
    {
        AbbrevEntry* entry = At(index);
        if (entry->owner != document)
            continue;
        // Out of its hash chain first: the hash depends on the owner.
        Unlink(entry);
        // Equals compares owner addresses, so a new document at the old address matches none of
        // these entries.
        entry->SetOwner(nullptr);
    }
}
