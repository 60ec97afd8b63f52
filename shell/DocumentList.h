#pragma once
// PLACEHOLDER until the document list is built: the open documents, linked through
// `Document::NextLink` from the first; relayout refreshes only the program-wide attribute and
// font tables. The document-list work replaces it.

class Document;

Document* GetFirstDocument();
void SetFirstDocument(Document* document);

// After the measuring device or the system fonts changed.
void RelayoutAllDocuments();
// Placeholder: no document is reformatted yet.
void ReformatAllDocuments();
