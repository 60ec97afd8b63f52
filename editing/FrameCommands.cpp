/*
 * Runs the commands that act on selected frames, selected lines and the cell grid, and reports
 * whether a command is available at the moment. FrameCommand is the entry: it gets the state from
 * FrameQuery, hands it back to a state query, and otherwise beeps on a grayed command or calls one
 * handler. A typical handler asks through a dialog, changes frames or grid, then brings windows,
 * caret and modified flag up to date. Handlers that replace frame contents first call
 * CheckFlowDestination and then share ReplaceSelectedFrames. Fill and the two commands for
 * selected lines and borders also store their values in the again record, so that a replay skips
 * the dialog.
 */
#include "editing/LayoutCommands.h"

#include <memory>

#include "document/AnchoredLayout.h"
#include "document/DibPicture.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FillFrame.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridNode.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/Page.h"
#include "document/PictureFile.h"
#include "document/PictureFrame.h"
#include "document/Section.h"
#include "document/TextFrame.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/EditLoop.h"
#include "editing/MouseModeContext.h"
#include "editing/MoveLineMode.h"
#include "editing/PClipboard.h"
#include "editing/SelectFrameMode.h"
#include "editing/Selection.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/BorderTable.h"
#include "foundation/PointerList.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/CombineFrameDialog.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/FillPatternDialog.h"
#include "shell/FrameMarginDialog.h"
#include "shell/InsertFrameDialog.h"
#include "shell/LineKindDialog.h"
#include "shell/MakeTableDialog.h"
#include "shell/OpenFileDialog.h"
#include "shell/PennMsg.h"
#include "shell/RemoveFrameDialog.h"
#include "shell/SplitFrameDialog.h"

namespace {

// Identifies the command to the EditLoop that MakeTable runs.
constexpr int KindMakeTable = 33;
// Grayed and Checked equal Win32's MF_GRAYED and MF_CHECKED. They are separate bits, so
// FrameCommand can test for Grayed alone and still run a command whose item is checked.
constexpr int Grayed = 1;
constexpr int Checked = 8;
// The again record's first value tells a replay which selection the values were taken for.
constexpr int32_t AgainLineValues = 1;
// Fill follows this tag with one value, the pattern; the border command follows it with six, in
// the order of its values array.
constexpr int32_t AgainFrameValues = 2;
// The line-kind dialog's caption: the selected lines.
constexpr int SelectedLinesCaption = 2;
// The clipboard formats a frame takes, in the order they are tried.
constexpr UINT FramePasteFormats[] = {CF_METAFILEPICT, CF_DIB, CF_BITMAP};
// A new flow's frame keeps its text off the side lines; a table's cells are narrower.
const FrameMargins InlineDefaultMargins(0, 0, 30, 30);
// NewFlow chooses between these two margin sets by asking the cell's layout whether it is inline.
const FrameMargins OrdinaryFlowMargins(0, 0, 60, 60);

int Enabled(bool enabled)
{
    return enabled ? 0 : Grayed;
}

// n counts from 1 to Count() inclusive, as the loops in this file do. The cast is unchecked, so
// the frame selection must hold grid cells and nothing else.
GridNode* SelectedCell(MouseModeContext* context, int n)
{
    return static_cast<GridNode*>(context->FrameSelection()->ItemAt(n));
}

// The first selected text frame, or none.
TextFrame* FirstSelectedTextFrame(MouseModeContext* context)
{
    for (int n = 1; n <= context->FrameSelection()->Count(); ++n)
    {
        Frame* frame = SelectedCell(context, n)->GetFrame();
        if (frame && frame->ContentType() == ContentText)
            return static_cast<TextFrame*>(frame);
    }
    return nullptr;
}

// The first match wins. Windows converts between CF_DIB and CF_BITMAP by itself, so both can be
// reported for one picture, and the list order then decides for the DIB.
UINT AvailablePasteFormat()
{
    for (UINT format : FramePasteFormats)
        if (IsClipboardFormatAvailable(format))
            return format;
    return 0;
}

} // namespace

MouseModeContext* LayoutCommands::Context() const
{
    return document_->GetMouseModeContext();
}

// Returns 0 for available, Grayed, or Checked for the current text placement. FrameCommand relies
// on this answer before it runs a handler, so a precondition of a handler belongs here too. An
// unknown id is grayed.
int LayoutCommands::FrameQuery(int id)
{
    SelectFrameMode frames(Context());
    CellRange range;
    switch (id)
    {
    case FrameMarginCommand:
    case FrameNewFlowCommand:
    case FrameFillCommand:
    case FrameReadFileCommand:
        return Enabled(frames.HasSelection());
    case FrameLinesCommand:
        // Either kind of selection will do here, because EditLines picks its dialog by the kind it
        // finds.
        return Enabled(MoveLineMode::HasLineSelection(Context()) || frames.HasSelection());
    case FrameDefaultLinesCommand:
    case FrameTableLinesCommand:
        return 0;
    case FrameCutCommand:
        return Enabled(frames.IsSingleCell());
    case FrameCopyCommand:
        return Enabled(frames.IsSinglePicture());
    case FramePasteCommand:
        return Enabled(frames.HasSelection() && AvailablePasteFormat() != 0);
    case FrameInsertCommand:
        return Enabled(frames.CanInsert());
    case FrameAlignTopCommand:
    case FrameAlignTopCommand + 1:
    case FrameAlignTopCommand + 2:
    case FrameAlignAdjustedCommand:
    {
        // The first selected text frame speaks for the whole selection; without one there is
        // nothing to align and the item is grayed.
        TextFrame* frame = frames.HasSelection() ? FirstSelectedTextFrame(Context()) : nullptr;
        if (!frame)
            return Grayed;
        // Placements count from 1 where the ids count from FrameAlignTopCommand:
        // FrameAlignTopCommand + 1 stands for placement 2. FrameCommand uses the same sum when it
        // calls AlignText, so the two must change together.
        return frame->GetTextPlacement() == id - FrameAlignTopCommand + 1 ? Checked : 0;
    }
    case FrameSplitCommand:
        return Enabled(frames.IsSingleCell());
    case FrameDeleteCommand:
        return Enabled(frames.CanDelete());
    case FrameCombineCommand:
    case FrameAdjustCommand:
        // The range itself is not used; what counts is whether the selection yields one.
        return Enabled(frames.GetRectRange(&range));
    case MakeTableCommand:
        return Enabled(CurrentDocumentWindow != nullptr);
    default:
        return Grayed;
    }
}

namespace {

// Tells the user that the text would lose its place and must be deleted first. DeleteStrips and
// CombineOrAlign show it too, after their own checks.
constexpr char NoDestinationMessage[] =
    "この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。";

} // namespace

// Shows the message itself, so a caller just returns on false. The handlers that go through
// ReplaceSelectedFrames call this first, since replacing a frame may remove the last place where a
// flow's text is shown.
bool LayoutCommands::CheckFlowDestination()
{
    if (SelectFrameMode(Context()).AllDeletable())
        return true;
    ShowMessage(NoDestinationMessage, 48);
    return false;
}

// The dialog starts from the margins of the first selected cell that has a frame, and the result
// goes to every selected frame. Differing margins in the other frames are therefore overwritten,
// even when the user leaves the values as they were.
void LayoutCommands::EditMargins()
{
    MouseModeContext* context = Context();
    PointerList* cells = context->FrameSelection();
    Frame* first = nullptr;
    for (int n = 1; n <= cells->Count() && !first; ++n)
        first = SelectedCell(context, n)->GetFrame();
    if (!first)
        return;
    const FrameMargins& m = first->GetMargins();
    FrameMarginDialog dialog(m.top, m.bottom, m.left, m.right);
    if (dialog.RunModal() != 1)
    {
        CancelAgainRecord();
        return;
    }
    // A separate copy is edited, so the loop below hands the same values to each frame, whatever
    // SetMargins does to the first one.
    FrameMargins margins = m;
    margins.top = dialog.GetTop();
    margins.bottom = dialog.GetBottom();
    margins.left = dialog.GetLeft();
    margins.right = dialog.GetRight();
    for (int n = 1; n <= cells->Count(); ++n)
        if (Frame* frame = SelectedCell(context, n)->GetFrame())
            frame->SetMargins(margins);
    context->InvalidateWindows();
    RefreshCurrentCaret();
    context->SetModified();
}

// Frames without text and frames already in this placement are passed over. With placements 2, 1
// and 2 selected, a call with 2 changes the middle one; a second call changes nothing and leaves
// the document's modified flag alone.
void LayoutCommands::AlignText(int placement)
{
    MouseModeContext* context = Context();
    bool changed = false;
    for (int n = 1; n <= context->FrameSelection()->Count(); ++n)
    {
        Frame* frame = SelectedCell(context, n)->GetFrame();
        if (!frame || frame->ContentType() != ContentText)
            continue;
        TextFrame* text = static_cast<TextFrame*>(frame);
        if (text->GetTextPlacement() == placement)
            continue;
        text->SetTextPlacement(placement);
        changed = true;
    }
    if (!changed)
        return;
    context->InvalidateWindows();
    RefreshCurrentCaret();
    context->SetModified();
}

// A replay takes the pattern from again value 1, provided value 0 carries the frame tag; otherwise
// the dialog asks, starting from the last pattern chosen. The destination check comes before
// either, so a replay is refused in the same way.
void LayoutCommands::Fill()
{
    if (!CheckFlowDestination())
        return;
    int32_t pattern = 0;
    if (IsAgainReplaying() && GetAgainValue(0) == AgainFrameValues)
    {
        pattern = GetAgainValue(1);
    }
    else
    {
        FillPatternDialog dialog(DefaultFillPattern);
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return;
        }
        pattern = dialog.GetPattern();
        SetAgainValue(AgainFrameValues, 0);
        SetAgainValue(pattern, 1);
        DefaultFillPattern = pattern;
    }
    ReplaceSelectedFrames([pattern](GridNode* cell) -> Frame* { return new FillFrame(cell, pattern); }, true);
    RefreshCurrentCaret();
}

// Calls make once for each selected cell and puts the result in place of the cell's frame. A null
// result skips that cell. With keepSelectedFlag the new frame inherits the old one's selected
// state, and a cell that had no frame gets an unselected one; without it the new frame is marked
// selected.
template <class Make>
void LayoutCommands::ReplaceSelectedFrames(Make make, bool keepSelectedFlag)
{
    MouseModeContext* context = Context();
    for (int n = 1; n <= context->FrameSelection()->Count(); ++n)
    {
        GridNode* cell = SelectedCell(context, n);
        Frame* old = cell->GetFrame();
        // Must be read while the old frame still exists; it is deleted a few lines further down.
        const bool selected = keepSelectedFlag ? old && old->IsSelected() : true;
        // The new frame takes the cell before the old one goes: a cell whose new content cannot
        // be made keeps what it has.
        Frame* frame = make(cell);
        if (!frame)
            continue;
        delete old;
        cell->SetFrame(frame);
        frame->SetSelected(selected);
    }
    context->InvalidateWindows();
    context->SetModified();
}

void LayoutCommands::Split()
{
    SplitFrameDialog dialog;
    if (dialog.RunModal() != IDOK)
    {
        CancelAgainRecord();
        return;
    }
    // Split reports by its result whether the grid could be divided as asked; on false the user
    // hears a beep and the caret is left alone.
    if (!SelectFrameMode(Context()).Split(dialog.GetColumns(), dialog.GetRows()))
    {
        MessageBeep(MB_OK);
        return;
    }
    RefreshCurrentCaret();
}

// The order of checks matters: the page margin grid is refused before the dialog opens, while the
// text check has to wait for the dialog, because it depends on whether rows or columns were
// chosen.
void LayoutCommands::DeleteStrips()
{
    SelectFrameMode frames(Context());
    if (frames.IsPageSetupGrid())
    {
        ShowMessage("頁余白領域に対する削除はできません", 16);
        return;
    }
    RemoveFrameDialog dialog(frames.CanInsertRows(), frames.CanInsertColumns(), frames.IsInlineGrid());
    if (dialog.RunModal() != 1)
    {
        CancelAgainRecord();
        return;
    }
    // The strip's frames all go: the text of a flow they alone show would go with them.
    if (!frames.StripMayGo(dialog.RowsChosen()))
    {
        ShowMessage(NoDestinationMessage, 48);
        return;
    }
    // The first argument is the opposite of the dialog's shrink choice; the second must be the
    // same rows-or-columns choice that StripMayGo has just approved.
    frames.DeleteStrips(!dialog.Shrink(), dialog.RowsChosen());
    RefreshCurrentCaret();
}

// Serves two commands that ask for the same pair of values, first and second. Aligning removes no
// frame, so it needs no text check and beeps when it cannot be done; combining must pass
// CombineMayGo first, or text could lose its last frame.
void LayoutCommands::CombineOrAlign(bool align)
{
    SelectFrameMode frames(Context());
    if (frames.IsPageSetupGrid())
    {
        ShowMessage(align ? "頁余白領域に対する揃えはできません" : "頁余白領域に対する合併はできません", 16);
        return;
    }
    std::unique_ptr<CombineFrameDialog> dialog(align ? new AlignFrameDialog : new CombineFrameDialog);
    if (dialog->RunModal() != 1)
        return;
    if (align)
    {
        if (!frames.Equalize(dialog->GetFirst(), dialog->GetSecond()))
            MessageBeep(MB_OK);
    }
    else if (!frames.CombineMayGo(dialog->GetFirst(), dialog->GetSecond()))
        ShowMessage(NoDestinationMessage, 48);
    else
        frames.Combine(dialog->GetFirst(), dialog->GetSecond());
}

void LayoutCommands::EditLines()
{
    // Only one of the two selections can exist: each lives in its own mode.
    if (MoveLineMode::HasLineSelection(Context()))
        EditLinesOfLineSelection();
    else
        EditLinesOfFrameSelection();
    RefreshCurrentCaret();
}

// Again value 0 holds the line tag and value 1 the kind. A record tagged for frames is not read
// here, so its pattern or border values cannot be mistaken for a line kind; the dialog opens
// instead.
void LayoutCommands::EditLinesOfLineSelection()
{
    int kind = 0;
    if (IsAgainReplaying() && GetAgainValue(0) == AgainLineValues)
    {
        kind = GetAgainValue(1);
    }
    else
    {
        LBorderDlg dialog(MoveLineMode::SelectionLineKind(Context()), SelectedLinesCaption);
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return;
        }
        kind = dialog.GetBorderIndex();
        SetAgainValue(AgainLineValues, 0);
        SetAgainValue(kind, 1);
    }
    MoveLineMode::SetSelectionLineKind(Context(), uint16_t(kind));
    Context()->InvalidateWindows();
    Context()->SetModified();
}

// Both ways fill the same six values, from the again record or from the dialog, and one call then
// applies them. Values 0 to 5 are stored as again values 1 to 6, because value 0 is the tag.
void LayoutCommands::EditLinesOfFrameSelection()
{
    int32_t values[6] = {};  // top, bottom, left, right, inner, mask
    if (IsAgainReplaying() && GetAgainValue(0) == AgainFrameValues)
    {
        for (int n = 0; n < 6; ++n)
            values[n] = GetAgainValue(n + 1);
    }
    else
    {
        FBorderDlg dialog(0, 0, 0, 0);
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return;
        }
        const FBorderDlg::Results results = dialog.GetResults();
        values[0] = results.edited;
        // The dialog's others run left, right, bottom, while the array runs top, bottom, left,
        // right. So others[2] lands in values[1], is stored as again value 2, and a replay puts it
        // back in values[1].
        values[2] = results.others[0];
        values[3] = results.others[1];
        values[1] = results.others[2];
        values[4] = results.centred;
        values[5] = results.targets;
        SetAgainValue(AgainFrameValues, 0);
        for (int n = 0; n < 6; ++n)
            SetAgainValue(values[n], n + 1);
    }
    // The five line kinds are narrowed to 16 bits; the mask keeps its full width.
    SelectFrameMode(Context()).SetBorderKinds(uint16_t(values[0]), uint16_t(values[1]), uint16_t(values[2]),
                                              uint16_t(values[3]), uint16_t(values[4]), values[5]);
    Context()->InvalidateWindows();
    Context()->SetModified();
}

void LayoutCommands::EditDefaultLines(bool table)
{
    // A reference to the program-wide default, so the assignment at the end changes that default
    // itself. No existing line is touched, hence no redraw and no modified flag.
    int& kind = table ? CentredLineKind : PlainLineKind;
    LBorderDlg dialog(kind, table ? 1 : 0);
    if (dialog.RunModal() != 1)
    {
        CancelAgainRecord();
        return;
    }
    kind = dialog.GetBorderIndex();
}

// Cutting empties the cells rather than removing them: each gets a fill frame with pattern 0. Just
// a single picture is copied to the clipboard; other contents are dropped, after the destination
// check has passed.
void LayoutCommands::CutFrames()
{
    if (!CheckFlowDestination())
        return;
    SelectFrameMode frames(Context());
    BeginBusy();
    // A picture that did not reach the clipboard would be lost: frame changes cannot be undone.
    if (frames.IsSinglePicture() && !frames.CopyPicture())
    {
        // This early exit needs its own EndBusy to match the BeginBusy above.
        EndBusy();
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelectedFrames([](GridNode* cell) -> Frame* { return new FillFrame(cell, 0); }, false);
    EndBusy();
}

void LayoutCommands::CopyFrames()
{
    BeginBusy();
    SelectFrameMode(Context()).CopyPicture();
    EndBusy();
}

// The format is looked up again here, since the clipboard may have changed after FrameQuery saw
// it. Once OpenClipboard has succeeded, the code must reach CloseClipboard at the end, even when
// GetClipboardData returns null.
void LayoutCommands::PasteFrames()
{
    if (!CheckFlowDestination())
        return;
    const UINT format = AvailablePasteFormat();
    if (format == 0 || !OpenClipboard(MainFrameHandle))
        return;
    SetClipboardOpenFlag(1);
    if (HANDLE data = GetClipboardData(format))
    {
        BeginBusy();
        if (format == CF_METAFILEPICT)
        {
            ReplaceSelectedFrames(
                [data](GridNode* cell) -> Frame* {
                    // The clipboard keeps ownership of its handle, so every cell makes its own
                    // copy of the record for its frame to use. A failed copy gives null, and the
                    // cell keeps its old content.
                    METAFILEPICT* record = CopyMetafilePictFromGlobal(static_cast<HGLOBAL>(data));
                    return record ? MetafileFrame::CreateFromPicture(cell, MetafilePicture::Adopt(record)) : nullptr;
                },
                false);
        }
        else
        {
            ReplaceSelectedFrames(
                [data, format](GridNode* cell) -> Frame* {
                    // One picture is made per cell, so no two frames share one. It is deleted here
                    // when it is not valid, because then no frame takes it over.
                    DibPicture* picture = DibPicture::CreateFromHandle(data, format);
                    if (picture && picture->IsValid())
                        return new PictureFrame(cell, picture);
                    delete picture;
                    return nullptr;
                },
                false);
        }
        ShowCurrentCaret();
        EndBusy();
    }
    CloseClipboard();
    SetClipboardOpenFlag(0);
}

// Gives each selected cell a new text frame, then selects the whole flow of the last one made, so
// the user can type there at once. If no page shows that layout, or there is no window, the frames
// stay but the selection is left as it was.
void LayoutCommands::NewFlow()
{
    if (!CheckFlowDestination())
        return;
    TextFrame* last = nullptr;
    ReplaceSelectedFrames(
        [&last](GridNode* cell) -> Frame* {
            // The layout is looked up per cell through its grid, and it is the layout that makes
            // the frame.
            Layout* layout = static_cast<Layout*>(cell->Grid()->Owner());
            TextFrame* frame = static_cast<TextFrame*>(layout->NewPlacedFrame(cell));
            frame->SetMargins(layout->IsInline() ? InlineDefaultMargins : OrdinaryFlowMargins);
            last = frame;
            return frame;
        },
        false);
    if (!last)
        return;
    Layout* layout = last->GetLayout();
    Page* page = document_->GetBody()->FirstPageShowingLayout(layout);
    // The flow number is found from the frame within its layout, and the section of the page then
    // turns that number into the flow itself.
    TextFlow* flow = page ? page->GetSection()->FlowAt(layout->FlowNumberOf(last)) : nullptr;
    DocumentWindow* window = CurrentDocumentWindow;
    if (!flow || !window)
        return;
    Selection* whole = new Selection();
    whole->InitWholeFlow(flow);
    SelectionList* list = new SelectionList();
    list->InitWithOne(whole);
    window->GetEditController()->GetKeeper()->SetAndShow(list);
    ShowCurrentCaret();
}

// The file is read once into a master picture, and each cell gets a copy of it. A file that fails
// the check or does not load as a valid picture ends in a beep with the frames unchanged.
void LayoutCommands::ReadPicture()
{
    if (!CheckFlowDestination())
        return;
    OpenFileDialog dialog("*.bmp", "ビットマップファイル(*.bmp)\0*.bmp\0", true);
    if (!dialog.Run(false))
        return;
    DibPicture* loaded = CheckPictureFile(0, dialog.GetName()) == 0 ? DibPicture::LoadBmpFile(dialog.GetName()) : nullptr;
    if (!loaded || !loaded->IsValid())
    {
        delete loaded;
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelectedFrames(
        [loaded](GridNode* cell) -> Frame* {
            DibPicture* copy = DibPicture::CopyFrom(loaded);
            if (copy && copy->IsValid())
                return new PictureFrame(cell, copy);
            delete copy;
            return nullptr;
        },
        false);
    // The frames hold copies, so the master is still owned here and has to be freed after the last
    // cell.
    delete loaded;
    RefreshCurrentCaret();
}

void LayoutCommands::InsertStrips()
{
    SelectFrameMode frames(Context());
    if (frames.IsPageSetupGrid())
    {
        ShowMessage("頁余白領域に対する挿入はできません", 16);
        return;
    }
    InsertFrameDialog dialog(frames.CanInsertRows(), frames.CanInsertColumns(), frames.IsInlineGrid());
    if (dialog.RunModal() != 1)
    {
        CancelAgainRecord();
        return;
    }
    // The first argument is the opposite of the dialog's expand choice, just as DeleteStrips
    // negates its shrink choice.
    frames.InsertStrips(!dialog.Expands(), dialog.InsertsAfter(), dialog.InsertsRows(), dialog.GetCount());
    RefreshCurrentCaret();
}

// The return value is a state for a query and 0 otherwise, so it does not tell whether a command
// did anything. Refresh runs before the state is taken.
int LayoutCommands::FrameCommand(int id, int code, LPARAM argument)
{
    (void)argument;
    Refresh();
    int state = FrameQuery(id);
    if (IsStateQuery(code))
        return state;
    // A checked alignment has state 8, and 8 & 1 is 0, so it still runs. That matters when the
    // first frame already has the placement and others do not.
    if (state & Grayed)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    switch (id)
    {
    case FrameMarginCommand:
        EditMargins();
        break;
    case FrameAlignTopCommand:
    case FrameAlignTopCommand + 1:
    case FrameAlignTopCommand + 2:
    case FrameAlignAdjustedCommand:
        AlignText(id - FrameAlignTopCommand + 1);
        break;
    case FrameLinesCommand:
        EditLines();
        break;
    case FrameDefaultLinesCommand:
    case FrameTableLinesCommand:
        EditDefaultLines(id == FrameTableLinesCommand);
        break;
    case FrameCutCommand:
        CutFrames();
        break;
    case FrameCopyCommand:
        CopyFrames();
        break;
    case FramePasteCommand:
        PasteFrames();
        break;
    case FrameNewFlowCommand:
        NewFlow();
        break;
    case FrameFillCommand:
        Fill();
        break;
    case FrameReadFileCommand:
        ReadPicture();
        break;
    case FrameInsertCommand:
        InsertStrips();
        break;
    case FrameSplitCommand:
        Split();
        break;
    case FrameDeleteCommand:
        DeleteStrips();
        break;
    case FrameCombineCommand:
    case FrameAdjustCommand:
        CombineOrAlign(id == FrameAdjustCommand);
        break;
    case MakeTableCommand:
        MakeTable();
        break;
    default:
        break;
    }
    return 0;
}

// The dialog is asked once, and its size and grid then serve for a table at every selection the
// loop hands out. Cancelling the dialog leaves the document untouched.
void LayoutCommands::MakeTable()
{
    DocumentWindow* window = CurrentDocumentWindow;
    if (!window)
        return;
    MakeTableDialog dialog;
    if (dialog.RunModal() != 1)
        return;
    EditController* editor = window->GetEditController();
    DocumentBody* body = editor->GetBody();
    InlineSection* last = nullptr;
    {
        EditLoop loop(editor, KindMakeTable);
        while (Selection* selection = loop.Next())
        {
            // The body warns once when it is full; no further table gets an object id.
            if (!body->CanAddObject())
                break;
            loop.Begin();
            InlineSection* section = InlineSection::CreateTable(body, dialog.GetTableWidth(), dialog.GetTableHeight(),
                                                                dialog.GetColumns(), dialog.GetRows());
            if (!section)
                continue;
            // The section comes first because the anchored object is built around it and its
            // page's layout. It is then told its owner, and the reference goes into the text last,
            // when the pair is complete.
            AnchoredLayout* object =
                AnchoredLayout::CreateAroundSection(body, selection->GetStart(), section->GetPage()->GetLayout(), section);
            section->SetOwnerObject(object);
            editor->InsertItemReference(object, selection);
            last = section;
        }
    }
    // Reached with null when no table could be made; then neither the selection nor the modified
    // flag changes. Otherwise the first flow of the last table is selected.
    if (!last)
        return;
    if (TextFlow* first = last->FlowAt(1))
    {
        Selection* whole = new Selection();
        whole->InitWholeFlow(first);
        SelectionList* list = new SelectionList();
        list->InitWithOne(whole);
        editor->SetAndShow(list);
    }
    body->SetModified(true);
}
