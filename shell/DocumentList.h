#pragma once
// PLACEHOLDER until the document list is built: the open documents, linked through
// `Document::NextLink` from the first, newest first. Only the application adds a document
// (`AddDocument`); a document leaves the list when it is deleted. The document-list work builds
// the rest (finding by path, recent files, the application commands).

#include "platform/win32/Types.h"

class Document;

// The document of the active window; null when none.
extern Document* CurrentDocument;

Document* GetFirstDocument();

// Puts the document at the head of the list.
void PushDocument(Document* document);
// Null stays null; a document whose error flag is set is deleted and null answered; else the
// document is pushed and answered.
Document* AddDocument(Document* document);
// Takes the document out of the list without deleting it; one not in the list is left alone.
void UnlinkDocument(Document* document);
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

// PLACEHOLDER until the document list is built: every document, newest first, is saved or asked
// about (`Document::ConfirmSave`); false as soon as one answer was Cancel or a save failed.
bool ConfirmSaveAllDocuments(int styleFlag, int ask);

// PLACEHOLDER until the application commands are built: `file-new` makes a new document; the
// auto-save settings dialog runs; the others (open, printer setup, document information, exit,
// remove-mark) are refused and grayed.
int HandleAppCommand(bool isQuery, int id);

// PLACEHOLDER until the document list's broadcasts are built: after a style changed, every open
// document lays out again the text that uses it.
void BroadcastStyleChange(WORD style);
