/*
 * Builds, interns, lists and stores named styles. A style's index in TheStyleTable is also its key
 * in the menu of its kind, and styles that share name and kind are told apart there by a number.
 * Equals and Hash serve the interning, while MarkUsed passes the mark on to the attribute set.
 * Write and Read must keep the same field order: name, attribute reference, kind.
 */
#include "foundation/StyleEntry.h"

#include <cstdio>
#include <cstring>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/StyleTable.h"
#include "shell/DynamicMenu.h"

const char NoStyleName[] = "スタイル無し";

namespace {
constexpr int CharStyleMenu = 2;
constexpr int ParaStyleMenu = 3;
constexpr UINT CharStyleNoneCommand = 0x1209; // char-style-none
constexpr UINT ParaStyleNoneCommand = 0x120a; // para-style-none

// Gives -1 for a kind without a menu, which the callers take as nothing to do.
int MenuOfKind(int kind)
{
    return kind == 1 ? CharStyleMenu : kind == 2 ? ParaStyleMenu : -1;
}
} // namespace

StyleEntry::StyleEntry(const char* styleName, int styleKind, int32_t attsIndex) : atts(attsIndex), kind(styleKind)
{
    CopyBoundedSjis(name, styleName != nullptr ? styleName : "", StyleNameSize);
}

uint8_t StyleEntry::Hash() const
{
    uint8_t h = static_cast<uint8_t>(kind);
    // The attribute set stays out of the hash, so styles differing in it alone share a value and
    // Equals separates them. Kind 1 and name "A" (0x41) give 1 ^ 8 ^ 0x41 = 0x48.
    for (const char* c = name; *c != 0; ++c)
        h = static_cast<uint8_t>(h ^ (h << 3) ^ static_cast<uint8_t>(*c));
    return h;
}

bool StyleEntry::Equals(const StyleEntry& other) const
{
    // A hidden style does not even equal itself, so a comparison never matches an undone
    // definition.
    return hidden == 0 && other.hidden == 0 && kind == other.kind && atts == other.atts &&
           std::strcmp(name, other.name) == 0;
}

AttsEntry* StyleEntry::GetAtts() const
{
    return TheAttsTable.At(atts);
}

int StyleEntry::Intern() const
{
    return TheStyleTable.Intern(*this);
}

void StyleEntry::MarkUsed()
{
    if (mark != 0)
        return;
    mark = 1;
    if (static_cast<int16_t>(atts) > 0)
        TheAttsTable.At(atts)->MarkUsed();
}

void StyleEntry::AddToMenu(int index)
{
    StyleEntry* style = TheStyleTable.At(index);
    // Hidden styles are included so that the count stays with the same entry while that one is
    // undone.
    int first = TheStyleTable.FindByName(style->name, style->kind, true);
    StyleEntry* firstStyle = TheStyleTable.At(first);
    if (style->menuNumber == 0)
    {
        // The first style of a name gets 1; the next raises that count to 2 and is shown as "Name
        // (2)". A style that already has a number keeps it when it is shown again.
        firstStyle->menuNumber += 1;
        style->menuNumber = firstStyle->menuNumber;
    }
    int menu = MenuOfKind(style->kind);
    if (menu < 0)
        return;
    // The number needs at most 14 of the 16 extra bytes: a space, two parentheses and 11
    // characters of an int.
    char text[StyleNameSize + 16];
    if (index != first)
        std::snprintf(text, sizeof text, "%s (%d)", style->name, static_cast<int>(style->menuNumber));
    else
        std::snprintf(text, sizeof text, "%s", style->name);
    DynamicMenuAddSorted(menu, index, text);
}

void StyleEntry::RemoveFromMenu(int index)
{
    int menu = MenuOfKind(TheStyleTable.At(index)->kind);
    if (menu >= 0)
        DynamicMenuRemove(menu, index);
}

void AddNoStyleMenuItems()
{
    DynamicMenuAddFixed(CharStyleMenu, 0, NoStyleName, CharStyleNoneCommand);
    DynamicMenuAddFixed(ParaStyleMenu, 0, NoStyleName, ParaStyleNoneCommand);
}

void StyleEntry::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ChunkTagSe);
    stream->WriteString(name);
    TheAttsTable.WriteRef(stream, atts);
    stream->WriteUInt16(static_cast<uint32_t>(kind));
    stream->EndChunk();
}

void StyleEntry::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagSe, &version);
    if (stream->Error() != 0)
        return;
    char* text = stream->ReadString();
    if (stream->Error() != 0)
        return;
    // The name is cut to fit the fixed array, and the block from ReadString is then freed here.
    CopyBoundedSjis(name, text != nullptr ? text : "", StyleNameSize);
    if (text != nullptr)
        FreeBlock(text);
    atts = TheAttsTable.ReadRef(stream);
    if (stream->Error() != 0)
        return;
    kind = stream->ReadUInt16();
    if (stream->Error() != 0)
        return;
    // A character or paragraph style, whose set, when it has one, is of its kind.
    if ((kind != CharAttsKind && kind != ParaAttsKind) || (atts != 0 && AttsKindOf(atts) != kind))
    {
        stream->SetError(StreamOutOfRange);
        return;
    }
    stream->LeaveChunk();
}
