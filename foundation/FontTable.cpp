#include "foundation/FontTable.h"

FontTable TheFontTable;
int VirtualMinchoFont = 0;
int VirtualGothicFont = 0;

namespace {
void SweepFontCallback(FontEntry* entry, int index, void*)
{
    if (index == VirtualMinchoFont || index == VirtualGothicFont || entry->kind != FontKindPlain)
        return;
    if (entry->mark != 0 || entry->freeFlag != 0)
        return;
    entry->Release();
}
} // namespace

void FontTable::SweepUnusedFonts()
{
    ForEach(SweepFontCallback, nullptr);
}

void FontTable::ChooseDefaultFonts(HDC) {}
