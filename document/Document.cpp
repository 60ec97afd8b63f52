#include "document/Document.h"

#include "document/DocumentBody.h"
#include "shell/DocumentList.h"

Document::Document() : body_(nullptr), next_(GetFirstDocument())
{
    SetFirstDocument(this);
    body_ = new DocumentBody(this);
}

Document::~Document()
{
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
