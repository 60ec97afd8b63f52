#include "shell/DocumentList.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/CommandRouter.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BaseTableCore.h"
#include "foundation/DerivTable.h"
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

void PushDocument(Document* document)
{
    document->SetNextLink(firstDocument);
    firstDocument = document;
}

Document* AddDocument(Document* document)
{
    if (!document)
        return nullptr;
    if (document->GetError())
    {
        delete document;
        return nullptr;
    }
    PushDocument(document);
    return document;
}

void UnlinkDocument(Document* document)
{
    if (firstDocument == document)
    {
        firstDocument = document->NextLink();
        document->SetNextLink(nullptr);
        return;
    }
    for (Document* each = firstDocument; each; each = each->NextLink())
    {
        if (each->NextLink() == document)
        {
            each->SetNextLink(document->NextLink());
            document->SetNextLink(nullptr);
            return;
        }
    }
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
    // Undo records hold plain table indexes, which the sweep below may give to other entries.
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->GetBody()->GetUndoHistory()->Clear();
    ResetTableMarks();
    // A font that only open text uses must survive the sweep: its slot would be handed to another
    // face, and the text would then measure and save with that one. Styles are marked whether or
    // not text uses them: a font that only a style names must not change face either.
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->GetBody()->MarkUsedAttributes(nullptr);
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
    {
        BeginBusy();
        AddDocument(Document::CreateNew());
        EndBusy();
    }
    return 0;
}

// The style's derivations take its new set first, so that every document shows it.
void BroadcastStyleChange(WORD style)
{
    BeginBusy();
    TheDerivTable.RederiveStyle(style);
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->RefreshStyleUsers(style);
    EndBusy();
}
