#pragma once
// PLACEHOLDER until the document list is built: no document can be open yet, so relayout refreshes
// only the program-wide attribute and font tables. The document-list work replaces it.

// After the measuring device or the system fonts changed.
void RelayoutAllDocuments();
// Placeholder: there is no document to reformat.
void ReformatAllDocuments();
