#pragma once
// PLACEHOLDER until the document list is built: the first of the open documents, which are linked
// through `Document::NextLink`.

class Document;

Document* GetFirstDocument();
void SetFirstDocument(Document* document);
