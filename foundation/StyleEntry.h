#pragma once
// A named character (kind 1) or paragraph (kind 2) style: an interned attribute set shown in the
// style menus.

#include "foundation/BaseTableCore.h"

class ContentStream;
struct AttsEntry;

constexpr int StyleNameSize = 33; // at most 32 bytes and the terminating 0

// The name of style 0.
extern const char NoStyleName[];

struct StyleEntry : TableEntryHeader
{
    static constexpr uint16_t ChunkTagSe = 0x7365; // "se"

    int32_t atts = 0;
    char name[StyleNameSize] = {};
    int32_t kind = 0;
    // The first style of a name counts how many of that name were made; the others keep theirs.
    int32_t menuNumber = 0;
    // An undone definition: in no menu and equal to no other style.
    int32_t hidden = 0;

    StyleEntry() = default;
    StyleEntry(const char* styleName, int styleKind, int32_t attsIndex);

    uint8_t Hash() const;
    bool Equals(const StyleEntry& other) const;

    AttsEntry* GetAtts() const;
    int Intern() const;
    void MarkUsed();

    static void RegisterNew(StyleEntry*, int index) { AddToMenu(index); }
    static void AddToMenu(int index);
    static void RemoveFromMenu(int index);

    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};

// The fixed "no style" entries of the two style menus.
void AddNoStyleMenuItems();
