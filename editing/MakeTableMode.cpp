/*
 * Lets the person drag a rectangle over a text frame and puts a table, or with Ctrl or Shift a
 * picture from the clipboard, at the text position where the drag began. Press opens the band,
 * Move redraws it, and Release checks its size and makes the object; Cancel closes it from any
 * state. The band lives in the mode context, and its frame pointer tells whether one is open. It
 * is drawn by inverting the screen, so each drawing must be matched by a second one at the same
 * place before the band changes or is dropped.
 */
#include "editing/MakeTableMode.h"

#include <cstdlib>

#include "document/AnchoredLayout.h"
#include "document/DibPicture.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "document/TextFrame.h"
#include "editing/EditController.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/TextPos.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PageBox.h"
#include "shell/PageDrawContext.h"
#include "shell/SplitFrameDialog.h"

namespace {

constexpr int MakeTableModeNumber = 5;
// From this many cells on, making the table shows the wait cursor.
constexpr int BusyCellCount = 10;

constexpr char NoPictureMessage[] = "クリップボードに図形データがありません。";
constexpr char TableMadeMessage[] = "表を作成しました。";

bool IsTextFrame(const Frame* frame)
{
    return frame && frame->ContentType() == ContentText;
}

// Both bounds are allowed values.
bool WithinExtent(int extent)
{
    return extent >= AnchoredLayout::MinExtent && extent <= AnchoredLayout::MaxExtent;
}

// The band and its anchor are dropped; the caller has erased the band or never drew it.
void ResetBand(TableBand* band)
{
    delete band->anchor;
    *band = TableBand();
}

// The size of a band that made no table goes with it: the readout shows no size the table was
// never made in.
void ForgetBandSize()
{
    if (PageBox* box = GetPageBox())
        box->ForgetReadout();
}

} // namespace

int MakeTableMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, point); break;
    case WM_LBUTTONDOWN: Press(context, point); break;
    case WM_LBUTTONUP: Release(context, keys, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

TextPos* MakeTableMode::TextPosAt(MouseModeContext* context, POINT point)
{
    DocumentWindow* window = context->GetWindow();
    return window ? window->HitTest(context->DeviceToDoc(point), nullptr, nullptr) : nullptr;
}

void MakeTableMode::Press(MouseModeContext* context, POINT point)
{
    TableBand& band = context->tableBand;
    // A press while a band is still open (the release went elsewhere) starts afresh.
    Cancel(context, false);
    if (!context->CanAddObject())
    {
        MessageBeep(MB_OK);
        Cancel(context, true);
        return;
    }
    // The band needs a page, a text frame on it and a text position under the mouse. The position
    // becomes the band's anchor, which the band then owns.
    Frame* frame = context->FindPageAt(point) ? context->FrameAt(point) : nullptr;
    TextPos* anchor = IsTextFrame(frame) ? TextPosAt(context, point) : nullptr;
    if (!anchor)
    {
        Cancel(context, true);
        return;
    }
    SetCurrentCursor(CursorTable);
    band.frame = frame;
    band.anchor = anchor;
    // Both corners are kept in page coordinates and turned into device points at each drawing, so
    // a repaint can draw the band through its own mapping.
    band.start = context->ToPagePoint(point);
    band.end = band.start;
    // Needs the frame and both corners set. The corners are still equal, so no pixel changes yet,
    // but the first Move can erase this drawing like any other.
    DrawBand(context, nullptr);
}

void MakeTableMode::Move(MouseModeContext* context, POINT point)
{
    TableBand& band = context->tableBand;
    if (band.frame)
    {
        SetCurrentCursor(CursorTable);
        // The first drawing inverts the old outline back, the second shows the new one. Changing
        // the end before the first would leave the old outline on the screen.
        DrawBand(context, nullptr);
        band.end = context->ToPagePoint(point);
        DrawBand(context, nullptr);
        context->ShowRubberBandSize(band.start, band.end);
        return;
    }
    ResetBand(&band);
    Frame* frame = context->FindPageAt(point) ? context->FrameAt(point) : nullptr;
    // The position is made to choose the cursor and then deleted: the table cursor shows where a
    // press would find an anchor.
    TextPos* probe = IsTextFrame(frame) ? TextPosAt(context, point) : nullptr;
    SetCurrentCursor(probe ? CursorTable : CursorTableOff);
    delete probe;
}

void MakeTableMode::Release(MouseModeContext* context, WPARAM keys, POINT point)
{
    TableBand& band = context->tableBand;
    if (!band.frame)
    {
        Cancel(context, false);
        return;
    }
    // Brings the band to the point of release, so the size below is the final one.
    Move(context, point);
    Page* page = context->GetPage();
    // The drag may go any way: from (100, 50) to (40, 90) gives a width of 60 and a height of 40.
    const int width = std::abs(band.end.x - band.start.x);
    const int height = std::abs(band.end.y - band.start.y);
    // The frame is looked for on the page again, as it was found at the press. The cast holds
    // because Press lets in text frames alone.
    const bool onPage = page && page->FindPageFrame(static_cast<TextFrame*>(band.frame));
    if (!onPage || !WithinExtent(width) || !WithinExtent(height))
    {
        Cancel(context, true);
        return;
    }
    if (keys & (MK_CONTROL | MK_SHIFT))
    {
        DibPicture* picture = PasteDibPicture();
        if (!picture || !picture->IsValid())
        {
            delete picture;
            ShowMessageBarText(NoPictureMessage);
            Cancel(context, true);
            return;
        }
        // The anchor is taken from the band only once the band is off the screen.
        TextPos* anchor = band.anchor;
        // Erase deletes the anchor the band holds, so the field is emptied first and this method
        // deletes the anchor after use. The branch below does the same.
        band.anchor = nullptr;
        Erase(context);
        FillWithPicture(context, anchor, width, height, picture);
        delete anchor;
    }
    else
    {
        TextPos* anchor = band.anchor;
        band.anchor = nullptr;
        // Before the dialog: its repaints must not find an open band.
        Erase(context);
        MakeTable(context, anchor, width, height);
        delete anchor;
    }
    // The table made switches back to text selection, whose cursor is the tracker's own.
    if (GetMouseMode() == MakeTableModeNumber)
        SetCurrentCursor(CursorTable);
}

void MakeTableMode::FillWithPicture(MouseModeContext* context, TextPos* anchor, int width, int height,
                                    DibPicture* picture)
{
    AnchoredLayout* object =
        AnchoredLayout::CreateForBitmap(context->GetDocument()->GetBody(), anchor, width, height, picture);
    object->InsertIntoText();
    context->SetModified();
}

void MakeTableMode::MakeTable(MouseModeContext* context, TextPos* anchor, int width, int height)
{
    SplitFrameDialog dialog(true);
    if (dialog.RunModal() != IDOK)
    {
        // The band is already off the screen here, so the size in the readout is all that is left
        // to clear.
        ForgetBandSize();
        return;
    }
    if (MainFrameObject)
        MainFrameObject->Update();
    const int columns = dialog.GetColumns();
    const int rows = dialog.GetRows();
    // 3 columns by 4 rows make 12 cells and show the wait cursor; 3 by 3 make 9 and do not.
    const bool busy = columns * rows >= BusyCellCount;
    if (busy)
        BeginBusy();
    DocumentBody* body = context->GetDocument()->GetBody();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body, anchor, width, height, columns, rows);
    if (busy)
        EndBusy();
    InlineSection* section = table ? table->GetInlineSection() : nullptr;
    TextFlow* first = section ? section->FlowAt(1) : nullptr;
    DocumentWindow* window = CurrentDocumentWindow;
    if (first && window)
    {
        Selection* whole = new Selection();
        // The first cell's whole text is selected, which puts the person into the new table.
        whole->InitWholeFlow(first);
        SelectionList* list = new SelectionList();
        list->InitWithOne(whole);
        window->GetEditController()->SetAndShow(list);
    }
    SelectMouseMode(SelectTextMode);
    // After the switch, which shows the new mode's name: the person learns the table was made.
    ShowMessageBarText(TableMadeMessage);
    context->SetModified();
}

void MakeTableMode::Erase(MouseModeContext* context)
{
    TableBand& band = context->tableBand;
    // Drawing once more takes the outline off the screen, and needs the corners that ResetBand
    // then clears.
    if (band.frame)
        DrawBand(context, nullptr);
    ResetBand(&band);
}

void MakeTableMode::Cancel(MouseModeContext* context, bool beep)
{
    // Also works without an open band: nothing is drawn then, and the readout and cursor are still
    // reset.
    Erase(context);
    ForgetBandSize();
    SetCurrentCursor(CursorTableOff);
    if (beep)
        MessageBeep(MB_OK);
}

void MakeTableMode::DrawBand(MouseModeContext* context, PageDrawContext* paint)
{
    const TableBand& band = context->tableBand;
    if (!band.frame)
        return;
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    POINT start, end;
    // During a repaint the DC belongs to the paint context, so hwnd stays null and nothing is
    // released at the end. Otherwise the window's DC is fetched here and given back.
    if (paint)
    {
        dc = paint->GetDC();
        start = paint->ToDevicePoint(POINT{band.start.x, band.start.y});
        end = paint->ToDevicePoint(POINT{band.end.x, band.end.y});
    }
    else
    {
        DocumentWindow* window = context->GetWindow();
        hwnd = window ? window->GetHandle() : nullptr;
        dc = hwnd ? GetDC(hwnd) : nullptr;
        start = context->PageToDevice(band.start.x, band.start.y);
        end = context->PageToDevice(band.end.x, band.end.y);
    }
    if (!dc)
        return;
    // Whatever pen the DC holds: only the inversion counts.
    const int oldRop = SetROP2(dc, R2_NOT);
    // LineTo leaves out the end point of each line, so going round the four sides inverts each
    // corner of a proper rectangle once. A corner inverted twice would show as a gap.
    MoveToEx(dc, start.x, start.y, nullptr);
    LineTo(dc, end.x, start.y);
    LineTo(dc, end.x, end.y);
    LineTo(dc, start.x, end.y);
    LineTo(dc, start.x, start.y);
    SetROP2(dc, oldRop);
    if (hwnd)
        ReleaseDC(hwnd, dc);
}
