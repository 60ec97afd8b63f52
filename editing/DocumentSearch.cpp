// The document's search: the next match through every flow, or all matches at once, made the
// active window's selection.
#include "document/Document.h"

#include "document/DocumentBody.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/Search.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/SearchState.h"

namespace {

// Wraps from one end of the document's flows to the other.
TextFlow* FlowAfter(DocumentBody* body, TextFlow* flow, bool backward)
{
    TextFlow* next = backward ? flow->PreviousFlowMade() : flow->NextFlowMade();
    return next ? next : backward ? body->LastFlowMade() : body->FirstFlowMade();
}

int CountSelections(const SelectionList* list)
{
    return list ? list->Count() : 0;
}

} // namespace

// Answers the number of matches, 0 for empty text. The list of matches goes to the keeper of the
// window showing this document, and without such a window it is deleted and only the count
// remains.
int Document::Find(const CharCode* text, bool backward, bool all)
{
    if (!text || !text[0])
        return 0;
    BeginBusy();
    DocumentWindow* window = CurrentDocumentWindow && CurrentDocumentWindow->GetDocument() == this
                                 ? CurrentDocumentWindow
                                 : nullptr;
    SelectionList* result = nullptr;
    if (all)
    {
        result = FindAll(text);
    }
    else if (TextFlow* main = body_->FirstMainFlow())
    {
        Selection* current = window ? window->GetEditController()->GetFirstSelection() : nullptr;
        TextPos* start = main->CreateStartPos();
        // Going forward starts at the selection's end and backward at its start, so the match now
        // selected is not found again. Without a selection the search starts at the head of the
        // first main flow.
        TextPos* from = current ? (backward ? current->GetStart() : current->GetEnd()) : start;
        result = from->Find(text, backward);
        TextFlow* startFlow = from->Flow();
        // Every other flow in turn, whole, and last the starting flow again whole, which finds a
        // match on the other side of the starting point.
        for (TextFlow* flow = startFlow; !result;)
        {
            flow = FlowAfter(body_, flow, backward);
            TextPos* edge = backward ? flow->CreateEndPos() : flow->CreateStartPos();
            result = FindNextInFlow(flow, text, backward, edge);
            delete edge;
            // Tested after the search, so the starting flow gets its second pass before the loop
            // ends, even when it is the only flow.
            if (flow == startFlow)
                break;
        }
        delete start;
    }
    // Counted while the list is still held here, before it is handed on or deleted.
    const int found = CountSelections(result);
    if (result && window)
        window->GetEditController()->GetKeeper()->SetAndShow(result);
    else
        delete result;
    EndBusy();
    return found;
}

void Document::Search(const char* text, bool backward, bool all)
{
    if (!text || !text[0])
    {
        MessageBeep(MB_OK);
        return;
    }
    if (SearchState* state = GetSearchState())
        state->SetText(text);
    int count = 0;
    CharCode* codes = SjisStringToCodes(text, &count);
    // Text that yields no codes counts as not found and gets the same message and beep.
    const int found = codes && count > 0 ? Find(codes, backward, all) : 0;
    FreeBlock(codes);
    if (found == 0)
    {
        MessageBarPrintf("見つかりません");
        MessageBeep(MB_OK);
        return;
    }
    if (all)
        MessageBarPrintf("個数 : %d", found);
}

// A query answers 0 when there is a text to search for, without searching. With no stored text,
// both the query and the command are refused.
int Document::SearchAgain(bool isQuery, bool backward)
{
    SearchState* state = GetSearchState();
    if (!state || state->GetText()[0] == 0)
        return RefuseCommand(isQuery);
    if (!isQuery)
        Search(state->GetText(), backward, false);
    return 0;
}
