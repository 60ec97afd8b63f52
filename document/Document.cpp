#include "document/Document.h"

#include "document/DocumentBody.h"
#include "foundation/MarkTable.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"

static const char UntitledName[] = "無名";

Document::Document() : body_(new DocumentBody())
{
    title_[0] = 0;
    path_[0] = 0;
}

Document::~Document()
{
    // The bookmarks hold positions in the body's text, so they go first.
    TheMarkTable->RemoveDocument(this);
    delete body_;
}

void Document::SetPath(const char* path)
{
    CopyBoundedSjis(path_, path != nullptr ? path : "", MaxPathBytes + 1);
    const char* base = path_[0] == 0 ? UntitledName : FindFileNamePart(path_);
    CopyBoundedSjis(title_, base, MaxPathBytes + 1);
}
