#include "editing/LayoutCommands.h"

#include <memory>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "document/FillFrame.h"
#include "document/Frame.h"
#include "document/GridNode.h"
#include "document/TextFrame.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectFrameMode.h"
#include "foundation/PointerList.h"
#include "shell/CombineFrameDialog.h"
#include "shell/FillPatternDialog.h"
#include "shell/FrameMarginDialog.h"
#include "shell/PennMsg.h"
#include "shell/RemoveFrameDialog.h"
#include "shell/SplitFrameDialog.h"
#include "editing/EditController.h"
#include "editing/EditLoop.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MakeTableDialog.h"

namespace {

constexpr int KindMakeTable = 33;
constexpr int Grayed = 1;
constexpr int Checked = 8;
// The again record's first value tells a replay which selection the values were taken for.
constexpr int32_t AgainFrameValues = 2;

int Enabled(bool enabled)
{
    return enabled ? 0 : Grayed;
}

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

} // namespace

MouseModeContext* LayoutCommands::Context() const
{
    return document_->GetMouseModeContext();
}

int LayoutCommands::FrameQuery(int id)
{
    SelectFrameMode frames(Context());
    CellRange range;
    switch (id)
    {
    case FrameMarginCommand:
    case FrameFillCommand:
        return Enabled(frames.HasSelection());
    case FrameAlignTopCommand:
    case FrameAlignTopCommand + 1:
    case FrameAlignTopCommand + 2:
    case FrameAlignAdjustedCommand:
    {
        TextFrame* frame = frames.HasSelection() ? FirstSelectedTextFrame(Context()) : nullptr;
        if (!frame)
            return Grayed;
        return frame->GetTextPlacement() == id - FrameAlignTopCommand + 1 ? Checked : 0;
    }
    case FrameSplitCommand:
        return Enabled(frames.IsSingleCell());
    case FrameDeleteCommand:
        return Enabled(frames.CanDelete());
    case FrameCombineCommand:
    case FrameAdjustCommand:
        return Enabled(frames.GetRectRange(&range));
    case MakeTableCommand:
        return Enabled(CurrentDocumentWindow != nullptr);
    default:
        // PLACEHOLDER until the line dialogs, the strip operations, the picture frames and the
        // new-flow command are built here: those frame commands are grayed.
        return Grayed;
    }
}

bool LayoutCommands::CheckFlowDestination()
{
    if (SelectFrameMode(Context()).AllDeletable())
        return true;
    ShowMessage("この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。", 48);
    return false;
}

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
    MouseModeContext* context = Context();
    for (int n = 1; n <= context->FrameSelection()->Count(); ++n)
    {
        GridNode* cell = SelectedCell(context, n);
        Frame* old = cell->GetFrame();
        const bool selected = old && old->IsSelected();
        delete old;
        FillFrame* fill = new FillFrame(cell, pattern);
        fill->SetSelected(selected);
        cell->SetFrame(fill);
    }
    context->InvalidateWindows();
    RefreshCurrentCaret();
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
    SelectFrameMode(Context()).Split(dialog.GetColumns(), dialog.GetRows());
    RefreshCurrentCaret();
}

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
    frames.DeleteStrips(!dialog.Shrink(), dialog.RowsChosen());
    RefreshCurrentCaret();
}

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
        frames.Equalize(dialog->GetFirst(), dialog->GetSecond());
    else
        frames.Combine(dialog->GetFirst(), dialog->GetSecond());
}

int LayoutCommands::FrameCommand(int id, int code, LPARAM argument)
{
    (void)argument;
    Refresh();
    int state = FrameQuery(id);
    if (IsStateQuery(code))
        return state;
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
    case FrameFillCommand:
        Fill();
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
            AnchoredLayout* object =
                AnchoredLayout::CreateAroundSection(body, selection->GetStart(), section->GetPage()->GetLayout(), section);
            section->SetOwnerObject(object);
            editor->InsertItemReference(object, selection);
            last = section;
        }
    }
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
