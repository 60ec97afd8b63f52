/*
 * Runs a document's life: creating or opening it, naming it, saving, printing, closing, and
 * re-applying styles to its text. The factories build an object, load it and give it a window,
 * then either hand it over or delete it, with error_ carrying a failure from one stage to the
 * next. HandleCommand is the entry for menu commands and also answers queries about their state.
 * While saving_ is set, further saves are refused. The document owns its body, window list, mouse
 * modes and layout commands.
 */
#include "document/Document.h"

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageDefaults.h"
#include "document/PageSetupSection.h"
#include "document/SaveTemporary.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectionKeeper.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/AbbrevTable.h"
#include "foundation/MarkTable.h"
#include "foundation/Paragraph.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "foundation/StyleEntry.h"
#include "foundation/StyleTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/Print.h"
#include "shell/PrintOutputDialog.h"
#include "shell/PrinterDescription.h"
#include "shell/SaveAsDialog.h"
#include "shell/SearchState.h"
#include "shell/WindowList.h"

#include <cstring>

namespace {

const char UntitledName[] = "無名";
const char NoWindowText[] = "ウィンドウを作成できませんでした。";

// The undo kind of a style re-applied to the text that uses it.
constexpr int UndoKindNewCharStyle = 58;
constexpr int ChangeRangeContents = 3;

// The document itself is skipped, so taking its present name again adds no number.
bool IsTitleTaken(const Document* self, const char* candidate)
{
    for (Document* other = GetFirstDocument(); other; other = other->NextLink())
        if (other != self && std::strcmp(other->GetTitle(), candidate) == 0)
            return true;
    return false;
}

} // namespace

Document::Document()
    : next_(nullptr),
      windows_(nullptr),
      body_(nullptr),
      mouseModes_(new MouseModeContext(this)),
      layoutCommands_(nullptr),
      saveVersion_{3, 0, 6, 0}
{
    // Both names are made empty before the window list and the body receive this document, so
    // neither can meet unset text.
    title_[0] = 0;
    path_[0] = 0;
    windows_ = new WindowList(this);
    body_ = new DocumentBody(this);
    layoutCommands_ = new LayoutCommands(this);
}

Document::~Document()
{
    BeginBusy();
    if (CurrentDocument == this)
        CurrentDocument = nullptr;
    // The windows go while the body they show still exists; the list object itself is deleted
    // after the body.
    windows_->DeleteAll();
    // The bookmarks hold positions in the body's text, so they go first.
    if (TheMarkTable)
        TheMarkTable->RemoveDocument(this);
    TheAbbrevTable.ForgetOwner(this);
    delete body_;
    delete windows_;
    delete mouseModes_;
    delete layoutCommands_;
    UnlinkDocument(this);
    EndBusy();
}

// Factories

bool Document::EnsureWindow()
{
    if (windows_->EnsureWindow())
        return true;
    // Open and Reopen pass this flag on to KeepUnlessFailed, which then deletes the document.
    error_ = true;
    ShowMessage(NoWindowText, MB_ICONEXCLAMATION);
    return false;
}

Document* Document::CreateNew()
{
    Document* document = new Document();
    document->MakeUntitled();
    document->ResetToEmpty();
    if (!document->EnsureWindow())
    {
        // This path never goes through KeepUnlessFailed, so it does the same clearing itself.
        document->DiscardFailed();
        delete document;
        return nullptr;
    }
    return document;
}

Document* Document::Open(const char* path)
{
    Document* document = new Document();
    if (!document->SetPath(path))
    {
        MessageBeep(MB_OK);
        ShowMessageF("「%s」のオープンに失敗しました。", MB_ICONEXCLAMATION, FindFileNamePart(path));
        document->error_ = true;
    }
    else
    {
        // A non-empty result is the file to read in place of the document's own; path_ keeps the
        // real name, so a later save goes there.
        const std::string leftover = SaveTemporary::Offer(document->path_);
        document->LoadBusy(false, leftover.empty() ? nullptr : leftover.c_str());
        if (!document->error_ && document->EnsureWindow())
        {
            document->ReportImportLoss();
            // What a killed save had written is not yet under the document's name.
            if (!leftover.empty())
                document->body_->SetModified(true);
        }
    }
    return KeepUnlessFailed(document);
}

Document* Document::Reopen(Document* old)
{
    Document* document = new Document();
    // The text flag and line break mode are carried over before loading, so the new object starts
    // with the old one's settings. The old document is only read here; replacing it is left to the
    // caller.
    document->saveAsText_ = old->saveAsText_;
    document->lineBreakMode_ = old->lineBreakMode_;
    if (!document->SetPath(old->path_))
        document->error_ = true;
    else
        document->LoadBusy(true);
    if (!document->error_ && document->EnsureWindow())
        document->ReportImportLoss();
    return KeepUnlessFailed(document);
}

Document* Document::OpenForMemo(const char* path)
{
    Document* document = new Document();
    // No window is made on this path, unlike in Open and Reopen.
    if (document->SetPath(path))
        document->LoadMemo();
    else
        document->error_ = true;
    return KeepUnlessFailed(document);
}

void Document::DiscardFailed()
{
    // Runs before the destructor, while the body still exists to withdraw its entries.
    body_->DropGlobalEntries();
    windows_->DestroyAllWindows();
}

Document* Document::KeepUnlessFailed(Document* document)
{
    if (!document->error_)
        return document;
    // Callers get either a usable document or null, never one with its error flag set.
    document->DiscardFailed();
    delete document;
    return nullptr;
}

// Naming

bool Document::SetPath(const char* path)
{
    // A refused name changes nothing, so there is nothing to show.
    if (!TakeName(path))
        return false;
    ShowName();
    return true;
}

bool Document::TakeName(const char* path)
{
    if (path == nullptr)
        path = "";
    const size_t length = std::strlen(path);
    if (length > size_t(MaxPathBytes))
        return false;
    // The known identity belongs to the file under the old path and says nothing about another
    // one.
    if (std::strcmp(path_, path) != 0)
        fileIdentityKnown_ = false;
    // The argument may be path_ itself, and memmove allows the overlap.
    std::memmove(path_, path, length + 1);

    const char* base = path_[0] == 0 ? UntitledName : FindFileNamePart(path_);
    // Room for a whole base, "<", the digits and ">" before the title is cut.
    char candidate[PathCapacity + 16];
    lstrcpynA(candidate, base, int(sizeof candidate));
    // Numbers start at 2 and are always put on the plain base: if "a.pn" is taken, "a.pn<2>" is
    // tried and then "a.pn<3>".
    for (int n = 2; IsTitleTaken(this, candidate); ++n)
        wnsprintfA(candidate, int(sizeof candidate), "%s<%d>", base, n);
    CopyBoundedSjis(title_, candidate, MaxPathBytes + 1);
    return true;
}

void Document::ShowName()
{
    ShowTitle();
    body_->RefreshFileNames();
}

void Document::ShowTitle()
{
    // The windows show the new name at once (a document saved under a new name).
    if (windows_)
        for (DocumentWindow* window = windows_->GetFirstWindow(); window; window = window->NextWindow())
            if (window->GetHwnd())
                window->SetTitle(title_);
}

DocumentWindow* Document::GetFirstWindow() const
{
    return windows_->GetFirstWindow();
}

void Document::ActivateFirstWindow()
{
    windows_->ActivateFirst();
}

void Document::ResetBody()
{
    // Text, flows and undo history reached through the old body end here, so pointers into it must
    // not be kept across this call.
    delete body_;
    body_ = new DocumentBody(this);
}

void Document::ResetToEmpty()
{
    body_->ResetToNew();
    MessageBarPrintf("");
}

// Closing

int Document::ConfirmSave(int styleFlag, int ask)
{
    // 1 means that the caller may go on: the document was unmodified, was saved, or the user
    // declined to save.
    return AskToSave(styleFlag, ask) == SaveGoesOn ? 1 : 0;
}

Document::SaveOutcome Document::AskToSave(int styleFlag, int ask, const char* dialogTitle)
{
    if (!body_->IsModified())
        return SaveGoesOn;
    // Without asking, a modified document is saved as though the user had said yes.
    int answer = IDYES;
    if (ask)
        answer = ShowMessageF("「%s」の変更内容を保存しますか?", styleFlag ? 0x23 : 0x1023, title_);
    switch (answer)
    {
    case IDYES:
        // A save is already running, so a second one may not start; reporting it as not done keeps
        // the document open.
        if (saving_)
        {
            RefuseCommand(false);
            return SaveNotDone;
        }
        return SaveCommand(dialogTitle) ? SaveGoesOn : SaveNotDone;
    case IDNO: return SaveGoesOn;
    // Cancel, or any answer other than yes and no, stops the close.
    default: return SaveCancelled;
    }
}

void Document::Close()
{
    if (ConfirmSave(1, 1) == 1)
        RemoveDocument(this);
}

// Commands

int Document::HandleCommand(int code, uint16_t id)
{
    // A query only asks whether a command is available. It must pass the same refusals as the
    // command itself but return before anything is done.
    const bool query = IsStateQuery(code);
    switch (id)
    {
    case CommandClose:
        if (query)
            return 0;
        Close();
        return 0;
    case CommandSave:
        if (!body_->IsModified() || saving_)
            return RefuseCommand(query);
        return query ? 0 : SaveCommand();
    case CommandSaveAs:
        if (saving_)
            return RefuseCommand(query);
        return query ? 0 : SaveAsCommand();
    case CommandRevert:
        // Reverting needs both changes to drop and a file to read again, so an untitled document
        // is refused.
        if (!body_->IsModified() || path_[0] == 0)
            return RefuseCommand(query);
        if (query)
            return 0;
        if (ShowMessageF("「%s」の最終保存以降の編集内容を破棄し、保存時の状態に復帰しますか?",
                         MB_YESNO | MB_ICONQUESTION, title_) == IDYES)
            RevertDocument(this);
        return 0;
    case CommandPrint:
        if (query)
            return 0;
        PrintCommand();
        return 0;
    case CommandSearchBackward:
    case CommandSearchForward:
        return SearchAgain(query, id == CommandSearchBackward);
    case CommandSearchFromDialog:
        if (query)
            return 0;
        if (SearchState* state = GetSearchState())
            Search(state->GetText(), state->IsBackward(), state->IsAll());
        return 0;
    default:
        return 0;
    }
}

int Document::SaveCommand(const char* dialogTitle)
{
    // An untitled document has no file to write, so saving asks for a name first.
    if (path_[0] == 0)
        return SaveAsCommand(dialogTitle);
    saving_ = true;
    SaveBusy();
    // The answer is taken before the flag is cleared: a failed save must stop a close.
    const int saved = error_ ? 0 : 1;
    saving_ = false;
    // Cleared so that one failed save does not make later operations look failed.
    error_ = false;
    return saved;
}

int Document::SaveAsCommand(const char* dialogTitle)
{
    char name[PathCapacity];
    CopyBoundedSjis(name, path_[0] != 0 ? path_ : "*.pn", 260);
    // Set before the dialog opens, because a modal dialog keeps handling messages and another save
    // command could arrive meanwhile.
    saving_ = true;
    int saved = 0;
    if (RunSaveAsDialog(name, int(sizeof name), DocumentFilterList, dialogTitle))
    {
        // The document keeps its name unless the file under the new one was written.
        char oldPath[PathCapacity];
        char oldTitle[PathCapacity];
        // TakeName overwrites the path and title and may clear the identity flag, so all four
        // values are kept for putting back after a failed write.
        std::memcpy(oldPath, path_, sizeof oldPath);
        std::memcpy(oldTitle, title_, sizeof oldTitle);
        const PN_FILE_IDENTITY oldIdentity = fileIdentity_;
        const bool oldIdentityKnown = fileIdentityKnown_;
        // A name that is too long is refused before anything changes, so this branch has nothing
        // to restore.
        if (!TakeName(name))
        {
            MessageBeep(MB_OK);
            ShowMessageF("「%s」の保存に失敗しました。", MB_ICONEXCLAMATION, FindFileNamePart(name));
        }
        else
        {
            // The file holds its new name in its file-name texts; the windows take the name only
            // once the file under it is written.
            body_->RefreshFileNames();
            SaveBusy();
            saved = error_ ? 0 : 1;
            error_ = false;
            if (saved)
            {
                ShowTitle();
                if (TheMarkTable)
                    TheMarkTable->RefreshMenuTexts(this);
                RememberRecentFile(path_);
            }
            else
            {
                // The document returns to its old name, and the second refresh puts that name back
                // into the file-name texts, which were already changed for the write.
                std::memcpy(path_, oldPath, sizeof path_);
                std::memcpy(title_, oldTitle, sizeof title_);
                fileIdentity_ = oldIdentity;
                fileIdentityKnown_ = oldIdentityKnown;
                body_->RefreshFileNames();
            }
        }
    }
    saving_ = false;
    return saved;
}

bool Document::RunSaveAsDialog(char* path, int capacity, const char* filter, const char* title)
{
    SaveAsDialog dialog(path, filter, saveAsText_, this);
    dialog.SetTitle(title);
    const bool chosen = dialog.Run();
    // The check box decides also after Cancel.
    saveAsText_ = dialog.GetTextFlag();
    if (!chosen)
        return false;
    // The caller's buffer is changed only when a name was chosen, so it keeps its contents after
    // Cancel.
    lstrcpynA(path, dialog.GetName(), capacity);
    return true;
}

void Document::ClampPrintRange(PrintRange* range, int first, int count)
{
    // Page numbers run from the document's first number: with first 5 and count 10 the last is 14,
    // so a start of 2 becomes 5 and an end of 20 becomes 14.
    const int last = first + count - 1;
    if (range->fromEmpty || range->from < first)
        range->from = first;
    if (range->toEmpty || range->to > last)
        range->to = last;
    if (range->copiesEmpty || range->copies <= 0)
        range->copies = 1;
}

void Document::PrintCommand()
{
    const PageSetupSection* paper = body_->GetPageSetupSection();
    const PaperExtent sheet = paper ? paper->GetPaperSize() : DefaultPaperSize();
    // The device context is made before the dialog, so a missing printer is reported at once.
    // Every exit after this point must delete it.
    HDC dc = CurrentPrinterInfo->CreateDCForSheet(sheet);
    if (!dc)
    {
        ShowMessage("プリンタが未接続のため印刷できません。", MB_ICONEXCLAMATION);
        return;
    }
    // Pages are counted only after formatting, since the count follows from the current layout.
    body_->FormatAll();
    const int count = body_->CountPages();
    const int first = body_->GetFirstPageNumber();
    DocumentWindow* window = CurrentDocumentWindow;
    // The selection can be printed only when the current window shows this document; another
    // document's selection must not be offered.
    SelectionList* selections = window && window->GetDocument() == this && window->GetEditController()
                                    ? window->GetEditController()->GetSelectionList()
                                    : nullptr;
    const bool selectionAvailable = selections && !selections->AllEmpty();
    ::Print dialog(CurrentPrinterInfo->GetDeviceName(), CurrentPrinterInfo->GetPort(), selectionAvailable, first,
                   first + count - 1);
    if (dialog.RunModal() == IDOK)
    {
        PrintRange range;
        dialog.GetResults(&range);
        ClampPrintRange(&range, first, count);
        if (!PrinterDescription::PaperHolds(dc, sheet) &&
            ShowMessage("用紙の向きまたはサイズが文書と異なります。このまま印刷しますか?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        {
            DeleteDC(dc);
            return;
        }
        PrintOutputDialog outputDialog(this);
        // When printing to a file, its name must be chosen before the job starts, and cancelling
        // that dialog cancels the job.
        const bool toFile = CurrentPrinterInfo->PrintsToFile();
        if (toFile && !outputDialog.Run())
        {
            MessageBarPrintf("%s", "印刷中止");
            DeleteDC(dc);
            return;
        }
        BeginBusy();
        // The windows show their pages again where the dialogs were: while the job runs they
        // paint nothing.
        if (MainFrameObject)
            MainFrameObject->Update();
        // Refreshed after the dialogs, so that the pages carry the time of printing and not that
        // of the command.
        body_->RefreshDateTimes();
        body_->RefreshFileNames();
        PrintingInProgress = true;
        Print(range.selectionOnly, range.from, range.to, range.copies, PrintReverseOrder,
              toFile ? outputDialog.GetName() : nullptr);
        PrintingInProgress = false;
        // All documents are repainted, not just this one, because the flag held back painting in
        // the windows of each.
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            document->windows_->InvalidateAll();
        EndBusy();
    }
    DeleteDC(dc);
}

// Text and styles

void Document::ReformatAll()
{
    for (TextFlow* flow = body_->FirstFlow(); flow; flow = flow->NextFlow())
        ReformatWholeFlow(flow);
}

SelectionList* Document::FindAll(const CharCode* text)
{
    return body_->FindAll(text);
}

void Document::ShowRanges(SelectionList* ranges)
{
    // The ranges become the first window's selection; without a window there is none to set.
    ActivateFirstWindow();
    DocumentWindow* window = windows_->GetFirstWindow();
    if (window && window->GetEditController())
        window->GetEditController()->GetKeeper()->SetCopy(ranges);
}

SelectionList* Document::RangesUsingStyle(WORD style)
{
    // A style number without an entry is searched for as a paragraph style. The result may be
    // null, and otherwise the caller must delete it.
    const StyleEntry* entry = TheStyleTable.At(style);
    if (entry && entry->kind == 1)
        return FindCharacterStyle(body_, style);
    return FindParagraphStyle(body_, style);
}

void Document::RefreshStyleUsers(WORD style)
{
    SelectionList* ranges = RangesUsingStyle(style);
    if (!ranges)
        return;
    // The text itself is not altered, only marked dirty, so there is no undo group here, unlike in
    // ReapplyStyleWithUndo.
    for (Selection* each = ranges->First(); each; each = static_cast<Selection*>(each->Next()))
        each->MarkDirty();
    delete ranges;
    body_->SetModified(true);
}

void Document::ReapplyStyleWithUndo(WORD style)
{
    SelectionList* ranges = RangesUsingStyle(style);
    if (!ranges)
        return;
    UndoHistory* history = body_->GetUndoHistory();
    // One group covers all the ranges, so a single undo takes back the whole change. It must be
    // closed with the same list before that list is deleted.
    history->BeginGroup(ranges, UndoKindNewCharStyle);
    for (Selection* each = ranges->First(); each; each = static_cast<Selection*>(each->Next()))
    {
        // Recorded before the paragraphs change, since undo needs their former contents.
        history->RecordChange(each, ChangeRangeContents);
        TextPos* from = each->Anchor();
        TextPos* to = each->Caret();
        if (!from || !to)
            continue;
        // Goes from the anchor's paragraph through the caret's, both included: anchor in paragraph
        // 2 and caret in 4 treats 2, 3 and 4. The anchor must not come after the caret, or the
        // walk would run on to the last paragraph.
        for (Paragraph* paragraph = from->Paragraph(); paragraph; paragraph = paragraph->Next())
        {
            paragraph->ApplyParagraphCharAttr();
            if (paragraph == to->Paragraph())
                break;
        }
    }
    history->EndGroup(ranges);
    // Marked only after the group is closed, in a second pass that includes ranges skipped above
    // for lacking an end.
    for (Selection* each = ranges->First(); each; each = static_cast<Selection*>(each->Next()))
        each->MarkDirty();
    delete ranges;
    body_->SetModified(true);
}
