/*
 * Holds the chain of open documents and runs what concerns all of them: opening, reverting, saving
 * before exit, laying out again and spreading style changes. HandleAppCommand is the way in for
 * the file commands, which it either runs or only checks for availability. Documents enter the
 * chain at the front through AddDocument, and the code counts on a document's deletion to take it
 * out again. Longer operations sit between BeginBusy and EndBusy, which must stay paired.
 */
#include "shell/DocumentList.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/CommandRouter.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BaseTableCore.h"
#include "foundation/DerivTable.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "foundation/MarkTable.h"
#include "foundation/Paragraph.h"
#include "foundation/PathName.h"
#include "foundation/TextFlow.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/AutoSave.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/HistoryList.h"
#include "shell/OpenFileDialog.h"
#include "shell/PennMsg.h"
#include "shell/PrinterDescription.h"
#include "shell/Settings.h"
#include "shell/Stat.h"
#include "shell/ViewMapping.h"
#include "shell/WindowList.h"

namespace {

// Head of the chain; the rest hangs on each document's own next link.
Document* firstDocument = nullptr;
// Set once and not reset, so the user is warned a single time per program run.
bool TooManyWindowsWarned = false;

// Counts the terminator, so the longest path has 260 bytes.
constexpr int PathBufferSize = 261;
// What `document-directory` points to once a file was opened.
char LastDocumentDirectory[PathBufferSize];

constexpr int CommandFileNew = 0x2000;
constexpr int CommandFileOpen = 0x2001;
constexpr int CommandPrinterSetup = 0x2007;
constexpr int CommandFileInfo = 0x2008;
constexpr int CommandAutoSave = 0x200A;
constexpr int CommandExit = 0x200B;
constexpr int CommandRemoveMark = 0x2220;

constexpr int TooManyWindows = 15;

const char AlreadyOpenText[] = "「%s」は既に開かれています。";
const char TooManyWindowsText[] = "これ以上ウィンドウを開くと、正常に編集できないことがあります。";
const char SaveVersionText[] = "File Save Version\n\n%08d-%08d\n%08d-%08d";
const char RemoveMarkCaption[] = "しおり削除";

// Compares addresses only and reads nothing from the document asked about.
bool IsInList(Document* document)
{
    for (Document* each = firstDocument; each; each = each->NextLink())
        if (each == document)
            return true;
    return false;
}

void OpenCommand()
{
    // The buffer goes in with the file pattern and comes back with the user's choice, which may be
    // several files.
    char buffer[OpenFileNameCapacity] = "*.pn";
    if (!ChooseFileToOpen(buffer, DocumentFilterList, false) || buffer[0] == 0)
        return;
    // Repaints what the file dialog covered before the possibly slow opening starts.
    if (MainFrameHandle)
        UpdateWindow(MainFrameHandle);
    for (const std::string& path : ChosenPaths(buffer, sizeof buffer))
    {
        // A path of 260 bytes passes, one of 261 is reported and skipped; the other chosen files
        // are still opened.
        if (path.size() >= PathBufferSize)
        {
            MessageBeep(MB_OK);
            ShowMessageF("「%s」のオープンに失敗しました。", MB_ICONEXCLAMATION, FindFileNamePart(path.c_str()));
            continue;
        }
        OpenDocumentByPath(path.c_str());
    }
}

void PrinterSetupCommand()
{
    PrinterDescription* chosen = RunPrinterSetup(CurrentPrinterInfo);
    // Null leaves the current printer in place.
    if (!chosen)
        return;
    // The printer is replaced first, and only then is the measuring device reset.
    ReplaceCurrentPrinter(chosen);
    ResetMeasuringDevice();
}

void FileInfoCommand()
{
    // With Ctrl held, the four numbers of the save version are shown in place of the statistics
    // dialog.
    if (IsCtrlDown())
    {
        const int32_t* version = CurrentDocument->GetSaveVersion();
        ShowMessageF(SaveVersionText, 0, version[0], version[1], version[2], version[3]);
        return;
    }
    Stat(CurrentDocument).RunModal();
}

int ExitCommand()
{
    // Takes the arrow from the system directly, so it does not depend on the program's cursors
    // being loaded.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // A refusal for any document cancels the exit and answers 0; nothing has been closed by then.
    if (!ConfirmSaveAllDocuments(1, 1))
        return 0;
    DeleteAllDocumentsAndQuit();
    return 1;
}

void RemoveMarkCommand()
{
    const int value = RunMenuListDialog(DynamicMenuBookmarks, RemoveMarkCaption);
    // A negative value means that no bookmark was chosen.
    if (value >= 0 && TheMarkTable)
        TheMarkTable->Remove(value);
}

} // namespace

Document* CurrentDocument = nullptr;

Document* GetFirstDocument()
{
    return firstDocument;
}

void PushDocument(Document* document)
{
    // A document already in the chain moves to the front. Without the unlinking, its old neighbour
    // would still point to it and the chain would run in a circle.
    UnlinkDocument(document);
    document->SetNextLink(firstDocument);
    firstDocument = document;
}

// Takes over the document: one with an error is deleted here, so the caller must go on with the
// answer and not with the pointer it passed. Null is accepted, which lets the result of an opening
// call be handed in directly.
Document* AddDocument(Document* document)
{
    if (!document)
        return nullptr;
    if (document->GetError())
    {
        delete document;
        return nullptr;
    }
    PushDocument(document);
    return document;
}

void UnlinkDocument(Document* document)
{
    if (firstDocument == document)
    {
        firstDocument = document->NextLink();
        document->SetNextLink(nullptr);
        return;
    }
    // Looks for the predecessor, since the chain links one way only. A document that is not in it
    // stays unchanged.
    for (Document* each = firstDocument; each; each = each->NextLink())
        if (each->NextLink() == document)
        {
            each->SetNextLink(document->NextLink());
            document->SetNextLink(nullptr);
            return;
        }
}

void RemoveDocument(Document* document)
{
    // The check lets a caller name a document that has already left the list; nothing happens
    // then.
    if (IsInList(document))
        delete document;
}

Document* FindDocumentByPath(const char* path)
{
    for (Document* document = firstDocument; document; document = document->NextLink())
        if (std::strcmp(document->GetPath(), path) == 0 || PnIsSameFile(document->GetPath(), path))
            return document;
    return nullptr;
}

void RevertDocument(Document* document)
{
    // The copy is opened while the old document still exists, so a failure leaves the old one open
    // as it was. After success the pointer passed in is no longer valid.
    Document* copy = AddDocument(Document::Reopen(document));
    if (!copy)
        return;
    RemoveDocument(document);
    // The copy was titled while the old document still held the title; it takes it over.
    copy->SetPath(copy->GetPath());
}

bool ConfirmSaveAllDocuments(int styleFlag, int ask)
{
    // Stops at the first document that refuses; those before it have already been asked.
    for (Document* document = firstDocument; document; document = document->NextLink())
        if (!document->ConfirmSave(styleFlag, ask))
            return false;
    return true;
}

void DeleteAllDocumentsAndQuit()
{
    // Deletes from the head until none is left, which ends only because each deletion moves
    // firstDocument on.
    while (firstDocument)
        delete firstDocument;
    QuitApplication();
}

void OpenDocumentByPath(const char* path)
{
    // A file that is already open is not loaded a second time; after OK its first window is
    // brought up instead.
    if (Document* open = FindDocumentByPath(path))
    {
        if (ShowMessageF(AlreadyOpenText, MB_OKCANCEL | MB_ICONEXCLAMATION, FindFileNamePart(path)) == IDOK)
            open->ActivateFirstWindow();
        return;
    }
    AddDocument(Document::Open(path));
    RememberRecentFile(path);
}

void GoToBookmark(int index)
{
    if (!TheMarkTable)
        return;
    // Stays null unless the lookup fills it in, and then nothing is shown.
    Document* document = nullptr;
    SelectionList* ranges = TheMarkTable->Lookup(index, &document);
    if (document)
        document->ShowRanges(ranges);
}

void RememberRecentFile(const char* path)
{
    RecentFiles.Push(path);
    // The setting is pointed at the buffer only when the directory fitted into it. The buffer is
    // static because the setting keeps the pointer.
    if (CopyDirectoryPart(LastDocumentDirectory, int(sizeof LastDocumentDirectory), path))
        DocumentDirectory = LastDocumentDirectory;
    RebuildRecentFileMenu();
}

void RebuildRecentFileMenu()
{
    // Every slot is emptied before one is filled, so no former path stays in the menu; slots
    // without a path get no entry.
    for (int slot = 0; slot < HistoryList::SlotCount; ++slot)
        DynamicMenuRemove(DynamicMenuRecentFiles, slot);
    for (int slot = 0; slot < HistoryList::SlotCount; ++slot)
    {
        const char* path = RecentFiles.GetAt(slot);
        if (path[0] != 0)
            DynamicMenuAddSorted(DynamicMenuRecentFiles, slot, path);
    }
}

int CountAllWindows()
{
    int count = 0;
    for (Document* document = firstDocument; document; document = document->NextLink())
        count += document->GetWindowList()->Count();
    return count;
}

void WarnTooManyWindows()
{
    // Fifteen windows are still accepted without a word; the sixteenth brings the warning.
    if (TooManyWindowsWarned || CountAllWindows() <= TooManyWindows)
        return;
    // Set before the message box, which handles messages while it is open and could lead back
    // here.
    TooManyWindowsWarned = true;
    ShowMessage(TooManyWindowsText, MB_ICONHAND);
}

void RelayoutAllDocuments()
{
    BeginBusy();
    // All marks are dropped first, then set again by the documents and the styles; what is still
    // unmarked at the sweep counts as unused.
    ResetTableMarks();
    for (Document* document = firstDocument; document; document = document->NextLink())
    {
        // A font that only open text uses must survive the sweep: its slot would be handed to
        // another face, and the text would then measure and save with that one.
        document->GetBody()->MarkUsedAttributes(nullptr);
        // Undo records hold plain table indexes, which the sweep below may hand to other entries.
        document->GetBody()->GetUndoHistory()->Clear();
    }
    // A font that only a style names must not change face either.
    MarkAllStylesUsed();
    TheFontTable.SweepUnusedFonts();
    // From here each step builds on the one before: default fonts, then font pairs, then
    // derivations, and the documents are laid out last with the finished tables.
    TheFontTable.ChooseDefaultFonts(MeasuringMapping.GetDC());
    RebuildAllFontPairs();
    RederiveAll();
    ReformatAllDocuments();
    EndBusy();
}

void ReformatAllDocuments()
{
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->ReformatAll();
}

void RederiveAllParagraphs()
{
    BeginBusy();
    for (Document* document = firstDocument; document; document = document->NextLink())
    {
        // Both values carry over from paragraph to paragraph through all flows of one document and
        // start afresh for the next.
        WORD cachedDerivation = 0;
        bool cachedFlag = false;
        for (TextFlow* flow = document->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
            for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
                paragraph->InvalidateIfHidden(&cachedDerivation, &cachedFlag);
    }
    ScrollToCurrentCaret();
    EndBusy();
}

// The style's derivations take its new set first, so that every document shows it.
void BroadcastStyleChange(WORD style)
{
    BeginBusy();
    TheDerivTable.RederiveStyle(style);
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->RefreshStyleUsers(style);
    EndBusy();
}

void UpdateAllScrollBars()
{
    for (Document* document = firstDocument; document; document = document->NextLink())
        document->GetBody()->UpdateScrollBars();
}

// With isQuery set nothing is executed and the answer only tells whether the command is available:
// 0 if so, else what RefuseCommand gives. Unknown ids answer 0 as well.
int HandleAppCommand(bool isQuery, int id)
{
    switch (id)
    {
    case CommandFileNew:
        if (!isQuery)
        {
            BeginBusy();
            AddDocument(Document::CreateNew());
            EndBusy();
        }
        return 0;
    case CommandFileOpen:
        if (!isQuery)
            OpenCommand();
        return 0;
    case CommandPrinterSetup:
        if (!isQuery)
            PrinterSetupCommand();
        return 0;
    case CommandFileInfo:
        // Checked for the query and the run alike, because FileInfoCommand uses the current
        // document without testing it.
        if (!CurrentDocumentWindow || !CurrentDocument)
            return RefuseCommand(isQuery);
        if (!isQuery)
            FileInfoCommand();
        return 0;
    case CommandAutoSave:
        if (!isQuery)
            AutoSave().Run();
        return 0;
    case CommandExit:
        // The one command whose own result is passed on: 1 when the program quits, 0 when the user
        // held it back.
        return isQuery ? 0 : ExitCommand();
    case CommandRemoveMark:
        // Without bookmarks there is nothing to choose from, so the command is refused before its
        // dialog could open.
        if (!DynamicMenuHasEntries(DynamicMenuBookmarks))
            return RefuseCommand(isQuery);
        if (!isQuery)
            RemoveMarkCommand();
        return 0;
    default:
        return 0;
    }
}
