#include "foundation/AbbrevTable.h"

#include <cstring>

#include "foundation/SjisText.h"

AbbrevTable TheAbbrevTable;

AbbrevTable::~AbbrevTable()
{
    for (Entry& entry : entries_)
        delete[] entry.text;
}

int AbbrevTable::Define(const char* name, char* text, Document* owner)
{
    if (const int found = Find(name, owner))
    {
        delete[] entries_[found - 1].text;
        entries_[found - 1].text = text;
        return found;
    }
    Entry entry{};
    // At most 32 bytes, never half a double-byte character.
    size_t kept = 0;
    const size_t length = strlen(name);
    while (kept < length)
    {
        const size_t step = IsSjisLeadByte((unsigned char)name[kept]) ? 2 : 1;
        if (kept + step > 32 || kept + step > length)
            break;
        kept += step;
    }
    memcpy(entry.name, name, kept);
    entry.text = text;
    entry.owner = owner;
    entries_.push_back(entry);
    return int(entries_.size());
}

int AbbrevTable::Find(const char* name, Document* owner) const
{
    for (size_t n = 0; n < entries_.size(); ++n)
        if (entries_[n].owner == owner && strcmp(entries_[n].name, name) == 0)
            return int(n + 1);
    return 0;
}

const char* AbbrevTable::TextOf(int index) const
{
    return index >= 1 && size_t(index) <= entries_.size() ? entries_[index - 1].text : nullptr;
}

const char* AbbrevTable::NameOf(int index) const
{
    return index >= 1 && size_t(index) <= entries_.size() ? entries_[index - 1].name : nullptr;
}
