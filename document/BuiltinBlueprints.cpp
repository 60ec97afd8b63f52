/*
 * Builds three ready-made layout blueprints, each a list of items and a list of construction
 * steps, and holds one shared copy of each. The getters build the set on first use, while
 * BuiltinBlueprints deletes it and builds it again, so pointers handed out earlier die with the
 * old set. The Make functions return a fresh blueprint that does not enter the shared set. Steps
 * name lines and items by number, so the order of adding them is part of the design.
 */
#include "document/BuiltinBlueprints.h"

#include "document/BlueprintItem.h"
#include "document/BlueprintStep.h"
#include "document/Frame.h"
#include "document/LayoutBlueprint.h"
#include "document/PageDefaults.h"
#include "document/TextFrame.h"

namespace {

// Margins of a new text frame in an inline layout.
const FrameMargins InlineDefaultMargins(0, 0, 30, 30);

// The three are filled together, so a null here means that none has been built yet.
LayoutBlueprint* pageSetupBlueprint = nullptr;
LayoutBlueprint* standardBlueprint = nullptr;
LayoutBlueprint* tableBlueprint = nullptr;

void Step(LayoutBlueprint* blueprint, int32_t kind, int v1, int v2 = 0, int v3 = 0)
{
    // Values are narrowed to 16 bits: a width of 40000 is stored as -25536 and comes back as 40000
    // through UnsignedValue.
    blueprint->AddStep(new BlueprintStep(kind, static_cast<int16_t>(v1), static_cast<int16_t>(v2),
                                         static_cast<int16_t>(v3)));
}

BlueprintItem* TextItem(const FrameMargins& margins)
{
    BlueprintItem* item = new BlueprintItem(ContentText);
    item->SetMargins(margins);
    item->SetPlacement(PlacementAdjusted);
    return item;
}

void EnsureBuilt()
{
    if (!pageSetupBlueprint)
        BuiltinBlueprints();
}

} // namespace

LayoutBlueprint* MakePageSetupBlueprint()
{
    return MakePageSetupBlueprintFor(DefaultPaperSize(), DefaultPaperMargins());
}

LayoutBlueprint* MakePageSetupBlueprintFor(PaperExtent paper, FrameMargins margins)
{
    const int32_t w = paper.width;
    const int32_t h = paper.height;
    const int32_t headerLimit = HeaderLimit();
    const int32_t footerLimit = FooterLimit();
    // The limit is measured upwards from the body's top edge, but a limit that reaches the paper's
    // edge is replaced by half the margin. With a top margin of 100, a limit of 40 gives 60 and a
    // limit of 120 gives 50.
    const int32_t headerY = headerLimit < margins.top ? margins.top - headerLimit : margins.top / 2;
    // The same rule mirrored below the body: with height 1000 and a bottom margin of 100, a limit
    // of 40 gives 940 and a limit of 100 or more gives 950.
    const int32_t footerY =
        footerLimit < margins.bottom ? (h - margins.bottom) + footerLimit : (h - margins.bottom) + margins.bottom / 2;

    LayoutBlueprint* blueprint = new LayoutBlueprint;
    // Items are numbered as added: 1 is the white fill, 2 the page body and 3 the text. The third
    // value of the StepPlaceFrame steps picks among them.
    BlueprintItem* white = new BlueprintItem(ContentFill);
    white->SetPattern(0);
    blueprint->AddItem(white);
    blueprint->AddItem(new BlueprintItem(ContentPageBody));
    blueprint->AddItem(TextItem(OrdinaryDefaultMargins));

    // A zero margin makes no line (it would lie on the paper's edge), but its step keeps the line
    // numbers; the edge then bounds the body, header and footer, so the paper keeps its page body.
    const int left = margins.left > 0 ? 5 : 2;
    const int right = margins.right > 0 ? 6 : 3;
    const int top = margins.top > 0 ? 7 : 1;
    Step(blueprint, StepMakeGrid, w, h);
    Step(blueprint, StepAddLine, 1, 4, margins.left);       // 5
    Step(blueprint, StepAddLine, 1, 4, w - margins.right);  // 6
    Step(blueprint, StepAddLine, 2, 3, margins.top);        // 7
    Step(blueprint, StepAddLine, 2, 3, h - margins.bottom); // 8
    Step(blueprint, StepAddLine, left, right, headerY);     // 9
    Step(blueprint, StepAddLine, left, right, footerY);     // 10
    Step(blueprint, StepPlaceFrame, 2, 1, 1);
    Step(blueprint, StepPlaceFrame, left, 1, 1);
    Step(blueprint, StepPlaceFrame, left, 9, 3);
    Step(blueprint, StepPlaceFrame, 6, 1, 1);
    Step(blueprint, StepPlaceFrame, 2, 7, 1);
    Step(blueprint, StepPlaceFrame, left, top, 2);
    Step(blueprint, StepPlaceFrame, 6, 7, 1);
    Step(blueprint, StepPlaceFrame, 2, 8, 1);
    Step(blueprint, StepPlaceFrame, left, 8, 3);
    Step(blueprint, StepPlaceFrame, left, 10, 1);
    Step(blueprint, StepPlaceFrame, 6, 8, 1);
    return blueprint;
}

LayoutBlueprint* MakeStandardBlueprint()
{
    const PaperExtent paper = DefaultPaperSize();
    const FrameMargins margins = DefaultPaperMargins();
    LayoutBlueprint* blueprint = new LayoutBlueprint;
    blueprint->AddItem(TextItem(OrdinaryDefaultMargins));
    // The grid is the paper less its margins, a single cell that the one text frame fills.
    Step(blueprint, StepMakeGrid, paper.width - margins.left - margins.right,
         paper.height - margins.top - margins.bottom);
    Step(blueprint, StepPlaceFrame, 2, 1, 1);
    return blueprint;
}

LayoutBlueprint* MakeTableBlueprint()
{
    const PaperExtent paper = DefaultPaperSize();
    LayoutBlueprint* blueprint = new LayoutBlueprint;
    blueprint->AddItem(TextItem(InlineDefaultMargins));
    Step(blueprint, StepMakeGrid, paper.width, paper.height);
    // Only the grid step and the four border steps may stand here, because TableBlueprint takes
    // step 1 for the grid and sets value 2 of all the others.
    for (int border = 1; border <= 4; ++border)
        Step(blueprint, StepLineKind, border, 0);
    return blueprint;
}

void BuiltinBlueprints()
{
    delete pageSetupBlueprint;
    delete standardBlueprint;
    delete tableBlueprint;
    pageSetupBlueprint = MakePageSetupBlueprint();
    standardBlueprint = MakeStandardBlueprint();
    tableBlueprint = MakeTableBlueprint();
}

LayoutBlueprint* PageSetupBlueprint()
{
    EnsureBuilt();
    return pageSetupBlueprint;
}

LayoutBlueprint* StandardBlueprint()
{
    EnsureBuilt();
    return standardBlueprint;
}

LayoutBlueprint* TableBlueprint(int32_t width, int32_t height, uint16_t lineKind)
{
    EnsureBuilt();
    // The shared blueprint is changed in place, so a later call overwrites the size and line kind
    // that an earlier caller was given.
    BlueprintStep* grid = tableBlueprint->StepAt(1);
    grid->SetValue(1, static_cast<int16_t>(width));
    grid->SetValue(2, static_cast<int16_t>(height));
    for (int n = 2; n <= tableBlueprint->StepCount(); ++n)
        tableBlueprint->StepAt(n)->SetValue(2, static_cast<int16_t>(lineKind));
    return tableBlueprint;
}
