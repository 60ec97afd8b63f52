/*
 * Lays out a two-line document, prints the geometry, character positions and font of the text
 * lines in the first page's frames, and ends by comparing the repainted window with the picture
 * named debug.
 */
#include "tests/shell/PaintingTestSupport.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/CachedFont.h"
#include "foundation/AttributeAccess.h"
TEST_F(PaintingTest, Debug)
{
    Document* document = FormattedDocument("あいうえおかきくけこ\nABC abc 123");
    DocumentWindow* window = OpenWindow(document, 500, 360, 100);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    for (PageFrame* f = page->GetFirstPageFrame(); f; f = f->GetNextOnPage()) {
        IntRect r = f->GetRectInDocument();
        printf("frame %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
        // The lines form a ring closed by a sentinel, so the walk ends there.
        for (TextLine* l = f->FirstLine(); l && !l->IsSentinel(); l = l->RingNext()) {
            printf(" line top %d h %d count %d\n", l->top, l->GetHeight(), l->CharCount());
            CharPosition* e = l->AcquirePositions();
            // Reads one entry more than there are characters: a count of 3 prints e[0] to e[3].
            for (int k = 0; k <= l->CharCount(); ++k) printf("  %x@%d d%d", e[k].code, e[k].position, e[k].derivation);
            printf("\n");
            CachedFont* font = GetDerivFont(e[0].derivation, 1, false);
            LOGFONTA lf = font->LogFontForView(*window->GetView());
            printf("font %s h %ld w %ld asc %d em %d\n", lf.lfFaceName, lf.lfHeight, lf.lfWidth, font->ascent, font->emHeight);
            // Released only here because the font lookup above still reads e[0].
            l->ReleasePositions(e);
        }
    }
    Repaint(window);
    CompareWithPicture(window, "debug");
}
