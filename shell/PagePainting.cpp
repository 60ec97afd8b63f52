#include "shell/PagePainting.h"

Page* PaperPagePlacedAt = nullptr;
