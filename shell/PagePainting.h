#pragma once
// PLACEHOLDER until page painting is built: the page at which the paper page was last placed.

class Page;

extern Page* PaperPagePlacedAt;
