#include "shell/DocumentList.h"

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
