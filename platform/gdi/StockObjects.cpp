/*
 * Serves the stock GDI objects from one table with a slot for each index from 0 to STOCK_LAST. The
 * first call of Get or Register that has a valid index builds the table with its brushes, pens and
 * palette; Register then fills or replaces single slots. The default bitmap stays outside the
 * table, in a static that is made on its first use.
 */
#include "platform/gdi/StockObjects.h"

#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiPalette.h"
#include "platform/gdi/GdiPen.h"

#include <array>

namespace pn::gdi {

namespace {

std::array<GdiObject*, STOCK_LAST + 1>& Table()
{
    static std::array<GdiObject*, STOCK_LAST + 1> table = [] {
        std::array<GdiObject*, STOCK_LAST + 1> t{};
        t[WHITE_BRUSH] = GdiBrush::CreateSolid(RGB(255, 255, 255));
        t[LTGRAY_BRUSH] = GdiBrush::CreateSolid(RGB(192, 192, 192));
        t[GRAY_BRUSH] = GdiBrush::CreateSolid(RGB(128, 128, 128));
        t[DKGRAY_BRUSH] = GdiBrush::CreateSolid(RGB(64, 64, 64));
        t[BLACK_BRUSH] = GdiBrush::CreateSolid(RGB(0, 0, 0));
        t[NULL_BRUSH] = GdiBrush::CreateNull();
        t[WHITE_PEN] = new GdiPen(PS_SOLID, 0, RGB(255, 255, 255));
        t[BLACK_PEN] = new GdiPen(PS_SOLID, 0, RGB(0, 0, 0));
        t[NULL_PEN] = new GdiPen(PS_NULL, 0, 0);
        t[DEFAULT_PALETTE] = new GdiPalette();
        // Slots not set above are null and are skipped here; Get returns null for them until
        // Register fills them.
        for (GdiObject* object : t)
            if (object) object->MarkStock();
        return t;
    }();
    return table;
}

}  // namespace

GdiObject* StockObjects::Get(int index)
{
    if (index < 0 || index > STOCK_LAST) return nullptr;
    return Table()[size_t(index)];
}

void StockObjects::Register(int index, GdiObject* object)
{
    if (index < 0 || index > STOCK_LAST || !object) return;
    object->MarkStock();
    // An object already in the slot is replaced but not deleted here, so pointers that Get gave
    // out earlier still lead to the old one.
    Table()[size_t(index)] = object;
}

GdiBitmap* StockObjects::DefaultBitmap()
{
    static GdiBitmap* bitmap = [] {
        GdiBitmap* b = GdiBitmap::Create(1, 1, true);
        b->MarkStock();
        return b;
    }();
    return bitmap;
}

}  // namespace pn::gdi
