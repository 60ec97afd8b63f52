#pragma once
// PLACEHOLDER until the document list is built: the open documents, linked through
// `Document::NextLink` from the first. A document joins the list when it is made and leaves it
// when it is deleted; relayout refreshes only the program-wide attribute and font tables. The
// document-list work replaces it.

class Document;

// The document of the active window; null when none.
extern Document* CurrentDocument;

Document* GetFirstDocument();
void SetFirstDocument(Document* document);

// A document whose error flag is set is deleted and null answered; else the document.
Document* AddDocument(Document* document);
// Unlinks and deletes a document of the list; one not in the list is left alone.
void RemoveDocument(Document* document);
// A fresh copy read from the file takes the document's place; on failure nothing changes.
void RevertDocument(Document* document);
// No recent-file history is kept yet.
void RememberRecentFile(const char* path);

// After the measuring device or the system fonts changed.
void RelayoutAllDocuments();
// Every flow of every open document is laid out again.
void ReformatAllDocuments();
// After the scroll-bar settings changed: every document window shows its bars anew. No document
// window exists yet.
void UpdateAllScrollBars();
// After show-hidden-text changed: every paragraph of every document takes its attributes anew.
void RederiveAllParagraphs();

// PLACEHOLDER until the application commands are built: `file-new` makes a new document; the
// others (open, printer setup, document information, auto-save, exit, remove-mark) are refused
// and grayed.
int HandleAppCommand(bool isQuery, int id);
