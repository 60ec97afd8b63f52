// PLACEHOLDER until printing is built: printing the chosen pages. It is reached only with a
// printer, which cannot exist yet.
#include "document/Document.h"

void Document::Print(bool selectionPages, int from, int to, int copies, bool reverse)
{
    (void)selectionPages;
    (void)from;
    (void)to;
    (void)copies;
    (void)reverse;
}
