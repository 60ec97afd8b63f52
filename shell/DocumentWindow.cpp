#include "shell/DocumentWindow.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "editing/SelectionList.h"
#include "document/Page.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/MouseModeTable.h"
#include "platform/win32/User.h"
#include "shell/NumberDialog.h"
#include "shell/OffscreenBitmap.h"
#include "shell/PagePainting.h"
#include "shell/Print.h"
#include "shell/SharedGdiResources.h"
#include "shell/WindowList.h"

DocumentWindow::DocumentWindow(Document* document) : document_(document)
{
    // The editor may already ask the window for its caret while it is made.
    editor_ = new EditController(this);
    if (document_ && document_->GetWindowList())
        document_->GetWindowList()->Append(this);
}

DocumentWindow::~DocumentWindow()
{
    if (CurrentDocumentWindow == this)
        CurrentDocumentWindow = nullptr;
    if (document_ && document_->GetWindowList())
        document_->GetWindowList()->Remove(this);
    view_.ReleaseOwnedDC();
    delete editor_;
}

int DocumentWindow::HandleCommand(int id, int code, LPARAM argument)
{
    const bool query = IsStateQuery(code);
    switch (id)
    {
    case WindowZoom:
        if (!query)
            RunZoomDialog();
        return CommandEnabled;
    case WindowZoomIn:
    case WindowZoomOut:
    {
        const int direction = id == WindowZoomIn ? 1 : -1;
        if (query)
            return StepZoom(direction, true) ? CommandEnabled : CommandGrayed;
        SetAgainReverseCommand(id == WindowZoomIn ? WindowZoomOut : WindowZoomIn);
        if (!StepZoom(direction, false))
            MessageBeep(MB_OK);
        return 0;
    }
    case NextWindowCommand:
    case PreviousWindowCommand:
        if (!query)
            SendSystemCommand(id == NextWindowCommand ? SC_NEXTWINDOW : SC_PREVWINDOW, 0);
        return CommandEnabled;
    case RefreshCommand:
        if (!query)
            Refresh(false);
        return CommandEnabled;
    default:
        return editor_->Command(id, code, argument);
    }
}

void DocumentWindow::RunZoomDialog()
{
    if (RunShiftCtrlVariant(WindowZoomIn, WindowZoomOut))
        return;
    int percent = 0;
    if (IsAgainReplaying())
    {
        percent = GetAgainValue(0);
    }
    else
    {
        NumberDialog dialog("Zoom", 25, 300, zoom_);
        if (!dialog.RunModal())
        {
            CancelAgainRecord();
            return;
        }
        percent = dialog.GetValue();
        SetAgainValue(percent, 0);
    }
    SetZoom(percent);
}

void DocumentWindow::ForgetPage(Page* page)
{
    if (currentPage_ == page)
        currentPage_ = nullptr;
    if (firstVisiblePage_ == page || afterLastVisiblePage_ == page)
    {
        firstVisiblePage_ = nullptr;
        afterLastVisiblePage_ = nullptr;
    }
}

Page* DocumentWindow::GetCurrentPage()
{
    if (!currentPage_)
    {
        currentPage_ = firstVisiblePage_;
        if (!currentPage_ && document_ && document_->GetBody())
            currentPage_ = document_->GetBody()->FirstPage();
    }
    return currentPage_;
}

// ---- the view

void DocumentWindow::AttachWindow(HWND hwnd)
{
    view_.ReleaseOwnedDC();
    hwnd_ = hwnd;
    view_.SetWindow(hwnd);
    if (hwnd_)
    {
        SetScrollRange(hwnd_, SB_HORZ, 0, 1024, FALSE);
        SetScrollRange(hwnd_, SB_VERT, 0, 1024, FALSE);
    }
    ApplyZoom(zoom_);
}

void DocumentWindow::ApplyZoom(int percent)
{
    if (!view_.SetZoom(percent))
        return;
    zoom_ = percent;
    if (hwnd_)
    {
        view_.GetDC();
        UpdateViewSize();
        view_.ReleaseOwnedDC();
    }
    RecomputeVisiblePages();
}

IntRect DocumentWindow::GetVisibleRect() const
{
    return IntRect(view_.originX, view_.originY, view_.originX + viewWidth_, view_.originY + viewHeight_);
}

bool DocumentWindow::IsPageVisible(Page* page)
{
    const IntRect rect = page->GetRect();
    const IntRect visible = GetVisibleRect();
    return rect.left < visible.right && visible.left < rect.right && rect.top < visible.bottom &&
           visible.top < rect.bottom;
}

void DocumentWindow::RecomputeVisiblePages()
{
    firstVisiblePage_ = nullptr;
    afterLastVisiblePage_ = nullptr;
    UpdateVisiblePages();
}

void DocumentWindow::UpdateVisiblePages()
{
    DocumentBody* body = document_ ? document_->GetBody() : nullptr;
    Page* page = firstVisiblePage_ ? firstVisiblePage_ : body ? body->FirstPage() : nullptr;
    if (!page)
        return;
    // The page edge and its shadow reach one pixel above and two below the paper.
    auto topInView = [this](Page* p) { return view_.DocToDeviceY(p->GetSheetRect().top) - 1; };
    auto bottomInView = [this](Page* p) { return view_.DocToDeviceY(p->GetSheetRect().bottom) + 2; };
    while (topInView(page) > 0 && page->PreviousInDocument())
        page = page->PreviousInDocument();
    while (bottomInView(page) <= 0 && page->NextInDocument())
        page = page->NextInDocument();
    firstVisiblePage_ = page;
    const int clientBottom = view_.DocToDeviceLengthY(viewHeight_);
    Page* next = page->NextInDocument();
    while (next && topInView(next) < clientBottom)
        next = next->NextInDocument();
    afterLastVisiblePage_ = next;
    SetScrollThumbs();
}

void DocumentWindow::InvalidateAll()
{
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- painting

namespace {

void FillGrey(HDC dc, HRGN region, int left, int top, int right, int bottom)
{
    RECT band = {left, top, right, bottom};
    if (band.left < band.right && band.top < band.bottom && RectInRegion(region, &band))
        FillRect(dc, &band, HBRUSH(GetStockObject(GRAY_BRUSH)));
}

void FillWith(HDC dc, int stock, int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, HBRUSH(GetStockObject(stock)));
}

// The black edge of the sheet, its shadow and the two light pixels where the shadow starts.
void DrawSheetEdge(HDC dc, const RECT& s)
{
    FillWith(dc, BLACK_BRUSH, s.left, s.top - 1, s.right, s.top);
    FillWith(dc, BLACK_BRUSH, s.left, s.bottom, s.right, s.bottom + 1);
    FillWith(dc, BLACK_BRUSH, s.right, s.top - 1, s.right + 1, s.bottom + 2);
    FillWith(dc, BLACK_BRUSH, s.left + 1, s.bottom + 1, s.right, s.bottom + 2);
    FillWith(dc, BLACK_BRUSH, s.right + 1, s.top, s.right + 2, s.bottom + 2);
    FillWith(dc, LTGRAY_BRUSH, s.left, s.bottom + 1, s.left + 1, s.bottom + 2);
    FillWith(dc, LTGRAY_BRUSH, s.right + 1, s.top - 1, s.right + 2, s.top);
}

} // namespace

void DocumentWindow::Paint()
{
    if (!hwnd_)
        return;
    const bool current = CurrentDocumentWindow == this;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(hwnd_, region, FALSE);
    view_.ReleaseOwnedDC();
    PAINTSTRUCT ps;
    HDC windowDC = BeginPaint(hwnd_, &ps);
    view_.AttachDC(windowDC);
    RECT client;
    GetClientRect(hwnd_, &client);
    HRGN clientRegion = CreateRectRgnIndirect(&client);
    const int kind = CombineRgn(region, region, clientRegion, RGN_AND);
    DeleteObject(clientRegion);

    if (!PrintingInProgress && kind != NULLREGION && kind != ERROR)
    {
        HDC dc = windowDC;
        HDC memoryDC = nullptr;
        ViewMapping offscreenView(true);
        ViewMapping* view = &view_;
        HBITMAP bitmap = EnsureOffscreenBitmap(windowDC, client.right, client.bottom);
        HGDIOBJ oldBitmap = nullptr;
        if (bitmap)
        {
            memoryDC = CreateCompatibleDC(windowDC);
            oldBitmap = SelectObject(memoryDC, bitmap);
            offscreenView.AttachDC(memoryDC);
            offscreenView.originX = view_.originX;
            offscreenView.originY = view_.originY;
            offscreenView.unitsPerInch = view_.unitsPerInch;
            view = &offscreenView;
            dc = memoryDC;
        }
        PaintingCurrentWindow = current;
        SelectClipRgn(dc, region);
        RECT box;
        GetRgnBox(region, &box);
        int filled = box.top;
        Page* end = afterLastVisiblePage_ ? afterLastVisiblePage_->NextInDocument() : nullptr;
        for (Page* page = firstVisiblePage_; page && page != end; page = page->NextInDocument())
        {
            const RECT sheet = view->DocToDeviceRect(page->GetSheetRect());
            if (sheet.bottom + 2 <= box.top)
                continue;
            FillGrey(dc, region, box.left, filled, box.right, sheet.top - 1);
            if (sheet.top - 1 > filled)
                filled = sheet.top - 1;
            if (box.bottom <= sheet.top - 1)
                break;
            RECT shadowed = {sheet.left, sheet.top - 1, sheet.right + 2, sheet.bottom + 2};
            if (RectInRegion(region, &shadowed))
            {
                FillGrey(dc, region, box.left, sheet.top - 1, sheet.left, sheet.bottom + 2);
                FillGrey(dc, region, sheet.right + 2, sheet.top - 1, box.right, sheet.bottom + 2);
                DrawSheetEdge(dc, sheet);
                if (box.bottom > sheet.top)
                {
                    PaintPage(page, view, region);
                    SelectClipRgn(dc, region);
                }
            }
            if (sheet.bottom + 2 > filled)
                filled = sheet.bottom + 2;
        }
        FillGrey(dc, region, box.left, filled, box.right, box.bottom);
        PaintingCurrentWindow = false;
        if (memoryDC)
        {
            // The paint DC is clipped to the update region, so the parts of the shared bitmap
            // that belong to other windows never reach this one.
            BitBlt(windowDC, 0, 0, client.right, client.bottom, memoryDC, 0, 0, SRCCOPY);
            SelectObject(memoryDC, oldBitmap);
            offscreenView.ForgetDC();
            DeleteDC(memoryDC);
        }
    }
    view_.ForgetDC();
    EndPaint(hwnd_, &ps);
    DeleteObject(region);
}

int DocumentWindow::GetCaretPageNumber() const
{
    DocumentBody* body = document_->GetBody();
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    Page* page = caret ? PageOfPosition(caret) : nullptr;
    return page ? body->PageNumberOf(page) : body->GetFirstPageNumber();
}

TextFlow* DocumentWindow::GetCaretFlow() const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    return caret ? caret->Flow() : nullptr;
}
