/*
 * Walks a flow paragraph by paragraph, looking for the text within each one, and puts every hit as
 * a new selection at the front of a result list. The two shorter functions differ just in where
 * they start and whether they stop at the first hit.
 */
#include "editing/Search.h"

#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

SelectionList* FindMatches(TextFlow* flow, const CharCode* text, bool backward, const TextPos* from, bool all)
{
    (void)flow;  // the position names its flow
    int length = 0;
    while (text && text[length])
        ++length;
    if (length == 0)
        return nullptr;
    SelectionList* result = new SelectionList();
    TextPos at(*from);
    Paragraph* paragraph = at.Paragraph();
    for (;;)
    {
        TextPos* match = paragraph->FindString(text, &at, backward);
        if (match)
        {
            TextPos matchEnd(*match);
            matchEnd.SetOffset(match->Offset() + length);
            Selection* selection = new Selection();
            selection->InitSpan(&matchEnd, match);
            result->Prepend(selection);
            // Going on from the far edge of the match keeps matches from overlapping: "aa" is
            // found twice in "aaaa", not three times.
            at.Assign(backward ? *match : matchEnd);
            delete match;
            if (!all)
                break;
            continue;
        }
        paragraph = backward ? paragraph->Previous() : paragraph->Next();
        if (!paragraph)
            break;
        if (backward)
            at.SetToParagraphEnd(paragraph);
        else
            at.SetToParagraphStart(paragraph);
    }
    if (!result->First())
    {
        delete result;
        return nullptr;
    }
    return result;
}

SelectionList* FindNextInFlow(TextFlow* flow, const CharCode* text, bool backward, TextPos* from)
{
    return FindMatches(flow, text, backward, from, false);
}

SelectionList* FindAllInFlow(TextFlow* flow, const CharCode* text)
{
    TextPos* end = flow->CreateEndPos();
    // Searching backward from the end meets the last match first, and prepending turns that into
    // document order.
    SelectionList* all = FindMatches(flow, text, true, end, true);
    delete end;
    return all;
}
