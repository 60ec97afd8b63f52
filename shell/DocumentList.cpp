#include "shell/DocumentList.h"

#include "foundation/AttributeAccess.h"
#include "foundation/BaseTableCore.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "shell/Cursors.h"
#include "shell/ViewMapping.h"

namespace {
Document* firstDocument = nullptr;
}

Document* GetFirstDocument()
{
    return firstDocument;
}

void SetFirstDocument(Document* document)
{
    firstDocument = document;
}

void RelayoutAllDocuments()
{
    BeginBusy();
    ResetTableMarks();
    // Each open document would mark what its text uses here and clear its undo history. Styles
    // are marked as well, whether or not text uses them: a font that only a style names must not
    // be released and then handed to another face.
    MarkAllStylesUsed();
    TheFontTable.SweepUnusedFonts();
    TheFontTable.ChooseDefaultFonts(MeasuringMapping.GetDC());
    RebuildAllFontPairs();
    RederiveAll();
    ReformatAllDocuments();
    EndBusy();
}

void ReformatAllDocuments() {}
