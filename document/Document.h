#pragma once
// One open document: its title and path, its body, its windows, the state of the mouse modes
// and the handler of its page and frame commands. It creates, opens, reverts, saves and closes
// itself, and answers the document-level commands.

#include <cstdint>

#include "document/PlainTextImport.h"
#include "foundation/CharCode.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Types.h"

class BufferedStream;
class ContentStream;
class DocumentBody;
class DocumentWindow;
class LayoutCommands;
class MouseModeContext;
class SelectionList;
class WindowList;

// The print dialog's answers; an "empty" flag tells that its field was left blank.
struct PrintRange
{
    bool selectionOnly = false;
    int from = 0;
    bool fromEmpty = false;
    int to = 0;
    bool toEmpty = false;
    int copies = 1;
    bool copiesEmpty = false;
};

class Document
{
public:
    // A path must fit this field with its 0; a longer one is refused, never cut, since a cut path
    // names another file.
    static constexpr int PathCapacity = 273;
    static constexpr int MaxPathBytes = 271;

    static constexpr uint16_t CommandClose = 0x2002;
    static constexpr uint16_t CommandSave = 0x2003;
    static constexpr uint16_t CommandSaveAs = 0x2004;
    static constexpr uint16_t CommandRevert = 0x2005;
    static constexpr uint16_t CommandPrint = 0x2006;
    static constexpr uint16_t CommandSearchBackward = 0x221d;
    static constexpr uint16_t CommandSearchForward = 0x221e;
    static constexpr uint16_t CommandSearchFromDialog = 0x2221;

    // The document head chunk and its block of save-version numbers.
    static constexpr uint16_t HeadTag = 0x766B;   // 'vk'
    static constexpr uint16_t HeadVersion = 2;
    static constexpr uint32_t HeadBlockSize = 64;

    // Line-break modes of text files; also the answers of the text-import dialogs.
    static constexpr int LineBreakEveryParagraph = 353;
    static constexpr int TextImportUntitled = 358;
    static constexpr int TextImportKeepText = 359;

    // Joins the list of open documents with an empty body and no path.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // Factories: the new document, or null after a failure (already reported).
    static Document* CreateNew();
    static Document* Open(const char* path);
    static Document* Reopen(Document* old);
    static Document* OpenForMemo(const char* path);
    // Throws away the program-wide entries and windows of a document that failed to open.
    void DiscardFailed();

    // False, changing nothing, when the path does not fit the path field.
    bool SetPath(const char* path);
    void MakeUntitled() { SetPath(""); }
    const char* GetTitle() const { return title_; }
    const char* GetPath() const { return path_; }
    DocumentBody* GetBody() const { return body_; }
    WindowList* GetWindowList() const { return windows_; }
    DocumentWindow* GetFirstWindow() const;
    void ActivateFirstWindow();
    // A fresh empty body in place of the old one.
    void ResetBody();
    MouseModeContext* GetMouseModeContext() const { return mouseModes_; }
    LayoutCommands* GetLayoutCommands() const { return layoutCommands_; }
    Document* NextLink() const { return next_; }
    void SetNextLink(Document* next) { next_ = next; }

    bool GetError() const { return error_; }
    void SetError(bool error) { error_ = error; }
    bool IsSaveAsText() const { return saveAsText_; }
    void SetSaveAsText(bool saveAsText) { saveAsText_ = saveAsText; }
    int GetLineBreakMode() const { return lineBreakMode_; }
    void SetLineBreakMode(int mode) { lineBreakMode_ = mode; }
    bool IsSaving() const { return saving_; }
    // Whether a save that meets a file another program wrote since asks the person before it
    // writes over it (on, the person's own saves) or is not done, asking nobody (off, the
    // auto-save). Then PassedOverForOtherWrite tells that this was why.
    void SetAskBeforeWritingOver(bool ask)
    {
        askBeforeWritingOver_ = ask;
        passedOverForOtherWrite_ = false;
    }
    bool PassedOverForOtherWrite() const { return passedOverForOtherWrite_; }
    const int32_t* GetSaveVersion() const { return saveVersion_; }

    // What the save prompt of a modified document came to.
    enum SaveOutcome
    {
        SaveGoesOn,     // saved, not modified, or the user said No
        SaveCancelled,  // Cancel at the question
        SaveNotDone,    // the save failed, or its dialog was cancelled
    };
    // 1 to go on (saved, not modified, or the user said No), 0 to stop.
    int ConfirmSave(int styleFlag, int ask);
    // The same prompt with its outcomes told apart; a save-as dialog it opens has the title, or
    // its usual one when null.
    SaveOutcome AskToSave(int styleFlag, int ask, const char* dialogTitle = nullptr);
    void Close();

    // A state query (code 7) answers 0 enabled or 1 grayed; an execution answers 0 unless the
    // command says otherwise.
    int HandleCommand(int code, uint16_t id);

    void ReformatAll();
    SelectionList* FindAll(const CharCode* text);
    void ShowRanges(SelectionList* ranges);
    SelectionList* RangesUsingStyle(WORD style);
    void RefreshStyleUsers(WORD style);
    void ReapplyStyleWithUndo(WORD style);

    // The print dialog's answers brought inside the document's pages first .. first + count - 1.
    static void ClampPrintRange(PrintRange* range, int first, int count);

    // The file.
    // Read from `source` when one is given (what a killed save left of the file), but as the
    // document's own file: the next save compares with the file under the document's name.
    void Load(bool revert, const char* source = nullptr);
    void LoadBusy(bool revert, const char* source = nullptr);
    void LoadMemo();
    void Save();
    void SaveBusy();
    // The document in the document format as a new file that no other file had the name of: its
    // own file, path and modified state stay as they are, and nothing is drawn or asked. The name
    // leads only to the whole copy, on the disk. False when the name is taken (errno 17) or the
    // copy could not be written whole or put under the name (nothing is left then but, when the
    // disk did not take the folder's new entry, the copy under the name).
    bool WriteCopy(const char* path);
    void WriteContents(ContentStream* stream);
    void ReadContents(ContentStream* stream);
    void WriteHead(ContentStream* stream);
    void ReadHead(ContentStream* stream, uint16_t* version);
    // Whether the open file holds a whole document, every part of it read to the end: what a
    // killed save cut short, or whose bytes never reached the disk, does not. Opens no window.
    static bool ReadsWhole(FILE* file);
    TextImportLoss ReadText(BufferedStream* stream);
    int32_t WriteText(BufferedStream* stream);
    void ReadMemoOnly(ContentStream* stream);
    void ResetToEmpty();
    void ReportBadVersion(int version);
    // Another program wrote the file under the document's name since the document read or last
    // wrote it. A file that is gone, or one the document never had, counts as unchanged.
    bool FileChangedOnDisk() const;

private:
    // Asked when a save is to write over a file another program wrote: Yes to write over it.
    // Without a person to ask, no, and the document is marked as passed over.
    bool MayWriteOverOtherVersion();
    // The document, or null once a failed one is discarded and deleted.
    static Document* KeepUnlessFailed(Document* document);
    // False when the user cancelled.
    bool AskTextImport();
    // The note of a text kept as text that lost bytes on the way in, once its window shows.
    void ReportImportLoss();
    bool EnsureWindow();
    // The path and the title it gives, shown nowhere yet; false when the path is too long.
    bool TakeName(const char* path);
    // The windows' titles and the file-name variable text follow the title and path.
    void ShowName();
    // The windows' titles alone.
    void ShowTitle();
    // 1 when saved; a dialog title of null is the dialog's usual one.
    int SaveCommand(const char* dialogTitle = nullptr);
    int SaveAsCommand(const char* dialogTitle = nullptr);
    void PrintCommand();
    // The save-as dialog with the path as its initial name; the chosen name comes back in path.
    bool RunSaveAsDialog(char* path, int capacity, const char* filter, const char* title);

public:
    // Searching, with the search. Find answers how many matches became the selection.
    int Find(const CharCode* text, bool backward, bool all);
    void Search(const char* text, bool backward, bool all);
    int SearchAgain(bool isQuery, bool backward);
    // Printing the chosen pages, with the printing. A printer that writes files writes into
    // output when one is given, and the message bar then says so.
    void Print(bool selectionPages, int from, int to, int copies, bool reverse, const char* output = nullptr);

private:
    char title_[PathCapacity];
    char path_[PathCapacity];
    Document* next_;
    bool error_ = false;
    WindowList* windows_;
    DocumentBody* body_;
    bool saveAsText_ = false;
    int lineBreakMode_ = LineBreakEveryParagraph;
    // The file name of a text kept as text that would not be written back as it was read, and
    // what it lost; empty once reported.
    char lossyFile_[PathCapacity] = {};
    TextImportLoss importLoss_;
    MouseModeContext* mouseModes_;
    LayoutCommands* layoutCommands_;
    bool saving_ = false;
    int32_t saveVersion_[4];
    // The file under the path as this document read or last wrote it; known only from then on,
    // and forgotten when the path names another file.
    PN_FILE_IDENTITY fileIdentity_ = {};
    bool fileIdentityKnown_ = false;
    bool askBeforeWritingOver_ = true;
    bool passedOverForOtherWrite_ = false;
};
