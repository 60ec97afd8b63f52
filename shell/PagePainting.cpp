#include "shell/PagePainting.h"

Page* PaperPagePlacedAt = nullptr;

void PaintPage(Page*, ViewMapping*, HRGN) {}
