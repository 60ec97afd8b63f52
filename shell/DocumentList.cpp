#include "shell/DocumentList.h"

#include "document/Document.h"
#include "editing/CommandRouter.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BaseTableCore.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "shell/Cursors.h"
#include "shell/ViewMapping.h"

namespace {
Document* firstDocument = nullptr;
}

Document* CurrentDocument = nullptr;

Document* GetFirstDocument()
{
    return firstDocument;
}

void SetFirstDocument(Document* document)
{
    firstDocument = document;
}

Document* AddDocument(Document* document)
{
    if (document && document->GetError())
    {
        delete document;
        return nullptr;
    }
    return document;
}

void RemoveDocument(Document* document)
{
    for (Document* each = firstDocument; each; each = each->NextLink())
    {
        if (each == document)
        {
            delete document;
            return;
        }
    }
}

void RevertDocument(Document* document)
{
    Document* copy = AddDocument(Document::Reopen(document));
    if (!copy)
        return;
    RemoveDocument(document);
    // The copy was titled while the old document still held the title; it takes it over.
    copy->SetPath(copy->GetPath());
}

void RememberRecentFile(const char*) {}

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

void ReformatAllDocuments()
{
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->ReformatAll();
}

void UpdateAllScrollBars() {}

// Hidden text changes the layout only; the lines are laid out again.
void RederiveAllParagraphs()
{
    ReformatAllDocuments();
}

int HandleAppCommand(bool isQuery, int id)
{
    constexpr int CommandFileNew = 0x2000;
    if (id != CommandFileNew)
        return RefuseCommand(isQuery);
    if (!isQuery)
        Document::CreateNew();
    return 0;
}
