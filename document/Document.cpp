#include "document/Document.h"

#include "document/DocumentBody.h"
#include "foundation/MarkTable.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "shell/DocumentList.h"

static const char UntitledName[] = "無名";

Document::Document() : body_(nullptr), next_(GetFirstDocument())
{
    title_[0] = 0;
    path_[0] = 0;
    SetFirstDocument(this);
    body_ = new DocumentBody(this);
}

Document::~Document()
{
    // The bookmarks hold positions in the body's text, so they go first.
    if (TheMarkTable)
        TheMarkTable->RemoveDocument(this);
    delete body_;
    if (GetFirstDocument() == this)
    {
        SetFirstDocument(next_);
        return;
    }
    for (Document* document = GetFirstDocument(); document; document = document->next_)
    {
        if (document->next_ == this)
        {
            document->next_ = next_;
            return;
        }
    }
}

void Document::SetPath(const char* path)
{
    CopyBoundedSjis(path_, path != nullptr ? path : "", MaxPathBytes + 1);
    const char* base = path_[0] == 0 ? UntitledName : FindFileNamePart(path_);
    CopyBoundedSjis(title_, base, MaxPathBytes + 1);
}
