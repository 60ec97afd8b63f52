#pragma once
// The open documents, newest first, linked through `Document::NextLink` from the first; the
// list owns them. Beside it: the broadcasts that apply a program-wide change to every open
// document, the recent-file history with its menu, and the application commands.

#include "platform/win32/Types.h"

#include "platform/win32/Types.h"

class Document;

// The document of the active window; null when none.
extern Document* CurrentDocument;

Document* GetFirstDocument();

// Puts the document at the head; one already in the list moves there.
void PushDocument(Document* document);
// A document whose error flag is set is deleted and null answered; else it is pushed.
Document* AddDocument(Document* document);
// Takes the document out of the list without deleting it; one not in the list is left alone.
void UnlinkDocument(Document* document);
// Unlinks and deletes a document of the list; one not in the list is left alone.
void RemoveDocument(Document* document);
// The first document of the path: its path equal byte for byte, or naming the same file (links
// followed).
Document* FindDocumentByPath(const char* path);
// A fresh copy read from the file takes the document's place; on failure nothing changes.
void RevertDocument(Document* document);
// Each document from the newest is asked; false at the first one that refuses (Cancel).
bool ConfirmSaveAllDocuments(int styleFlag, int ask);
void DeleteAllDocumentsAndQuit();
// An open document of the path is offered for activation instead of being read again.
void OpenDocumentByPath(const char* path);
void GoToBookmark(int index);

// The history of opened files, and `document-directory` following the last one.
void RememberRecentFile(const char* path);
void RebuildRecentFileMenu();

// Called before each document window is made.
void WarnTooManyWindows();
int CountAllWindows();

// After the measuring device or the system fonts changed.
void RelayoutAllDocuments();
// Every flow of every open document is laid out again.
void ReformatAllDocuments();
// After show-hidden-text changed: every paragraph takes its attributes anew.
void RederiveAllParagraphs();
// After a style was defined, changed or removed.
void BroadcastStyleChange(WORD style);
// After the scroll-bar settings changed.
void UpdateAllScrollBars();

// file-new, file-open, printer-setup, file-info, auto-save, exit and remove-mark.
int HandleAppCommand(bool isQuery, int id);
