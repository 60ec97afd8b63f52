#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Rubber bands are drawn with a null brush: under every binary raster operation only the
// outline changes, never the inside.
TEST(GdiNullBrush, PaintsNothingUnderAnyRasterOperation)
{
    struct Case {
        int rop2;
        const char* outline;  // the rectangle as drawn on white with a black pen
    };
    const Case cases[] = {
        {R2_NOT, "......\n.####.\n.#..#.\n.#..#.\n.####.\n......\n"},
        {R2_BLACK, "......\n.####.\n.#..#.\n.#..#.\n.####.\n......\n"},
        {R2_WHITE, "......\n......\n......\n......\n......\n......\n"},
        {R2_NOP, "......\n......\n......\n......\n......\n......\n"},
        {R2_MASKPEN, "......\n.####.\n.#..#.\n.#..#.\n.####.\n......\n"},
        {R2_COPYPEN, "......\n.####.\n.#..#.\n.#..#.\n.####.\n......\n"},
    };
    for (const Case& c : cases) {
        for (bool polygon : {false, true}) {
            Canvas canvas(6, 6);
            SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
            SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
            SetROP2(canvas.dc(), c.rop2);
            if (polygon) {
                POINT corners[4] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
                Polygon(canvas.dc(), corners, 4);
            } else {
                Rectangle(canvas.dc(), 1, 1, 5, 5);
            }
            EXPECT_EQ(canvas.Picture(), c.outline) << c.rop2 << (polygon ? " polygon" : " rectangle");
        }
    }
}

}  // namespace
