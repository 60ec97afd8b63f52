#pragma once
// The stock objects: made once, never deleted. The text layer registers its stock fonts here.

#include "platform/gdi/GdiObject.h"

namespace pn::gdi {

class GdiBitmap;

class StockObjects {
public:
    // Index as for GetStockObject; none for an index without an object.
    static GdiObject* Get(int index);
    // Puts a stock font (or any other stock object) in its slot; the object becomes stock.
    static void Register(int index, GdiObject* object);
    // The 1 x 1 monochrome bitmap of a fresh memory DC.
    static GdiBitmap* DefaultBitmap();
};

}  // namespace pn::gdi
