// Pages painted in a document window: the sheet with its edge and shadow on grey, the paper page
// with headers and footers, ruled lines and their crossings, selected frames and guides.
#include "tests/shell/PaintingTestSupport.h"

#include "document/DocumentBody.h"
#include "document/Section.h"

namespace {

TEST_F(PaintingTest, APlainPageShowsOnGreyWithItsEdgeAndShadow)
{
    Document* document = FormattedDocument("あいうえおかきくけこ\nABC abc 123");
    DocumentWindow* window = OpenWindow(document, 500, 360, 50);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    EXPECT_EQ(0, CompareWithPicture(window, "plain-page"));
}

} // namespace
