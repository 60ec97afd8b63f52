#pragma once
// The program's built-in page designs, made from the page defaults: the page-setup layout (paper
// with header, footer and page body), the standard one-frame layout and the empty table.

#include <cstdint>

#include "document/PageDefaults.h"

class LayoutBlueprint;

// Makes the three from the current page defaults; the new set replaces the old.
void BuiltinBlueprints();
LayoutBlueprint* PageSetupBlueprint();
LayoutBlueprint* StandardBlueprint();
// Sets the table blueprint's grid size and border kinds in place and returns it.
LayoutBlueprint* TableBlueprint(int32_t width, int32_t height, uint16_t lineKind);

LayoutBlueprint* MakePageSetupBlueprint();
// The page-setup design for the paper and margins; a zero margin puts the body on the paper's edge.
LayoutBlueprint* MakePageSetupBlueprintFor(PaperExtent paper, FrameMargins margins);
LayoutBlueprint* MakeStandardBlueprint();
LayoutBlueprint* MakeTableBlueprint();
