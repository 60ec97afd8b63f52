/*
 * Builds each label in one buffer, so a returned label lasts until the next call.
 */
#include "document/LayoutLabelIterator.h"

#include <cstring>

#include "document/LayoutCatalog.h"
#include "document/LayoutCatalogEntry.h"
#include "platform/win32/Strings.h"

const char* LayoutLabelIterator::NextLabel()
{
    LayoutCatalogEntry* entry = LayoutCatalog::EntryAt(index_);
    if (!entry)
        return nullptr;
    // Counts this entry and its earlier namesakes in the same document: the third "A" becomes "A
    // (3)[Title]", while the first stays "A[Title]".
    int sameName = 1;
    for (int earlier = 0; earlier < index_; ++earlier)
    {
        LayoutCatalogEntry* other = LayoutCatalog::EntryAt(earlier);
        if (other->GetBody() == entry->GetBody() && strcmp(other->GetName(), entry->GetName()) == 0)
            ++sameName;
    }
    const char* title = LayoutCatalog::EntryDocumentTitle(index_);
    if (sameName != 1)
        wsprintfA(label_, "%s (%d)[%s]", entry->GetName(), sameName, title);
    else
        wsprintfA(label_, "%s[%s]", entry->GetName(), title);
    ++index_;
    return label_;
}
