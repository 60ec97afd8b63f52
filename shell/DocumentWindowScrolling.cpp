// Scrolling a document window: origins snapped to whole pixel steps, moved pixels through
// ScrollWindow, the scroll-bar thumbs and their visibility, zoom, going to a page and refreshing.
#include <algorithm>
#include <cstdlib>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "foundation/StepTable.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

namespace {

// Thumb multiplies by this range and HandleScroll divides by it, so the two must keep using the
// same value.
constexpr int ThumbRange = 1024;
// Zoom percentages in rising order; StepValue gets the array without a length, closed by the 0.
constexpr int32_t ZoomSteps[] = {25, 33, 50, 67, 100, 150, 200, 300, 0};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: right 100
// against left 100 gives false.
bool RectsOverlap(const IntRect& a, const IntRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The origin on one axis snapped to the step, and the largest origin rounded up to one.
void SnapAxis(int* value, int* maximum, int step, int halfClient, bool* forceRepaint)
{
    // With so small a client both values stay unsnapped, and the caller must repaint instead of
    // shifting pixels. A missing window gives halfClient 0 and ends here too.
    if (halfClient < step)
    {
        *forceRepaint = true;
        return;
    }
    *maximum = (*maximum + step - 1) / step * step;
    *value = (*value + step / 2) / step * step;
}

// The origin's share of the scrollable distance: a document of 3000 in a view of 1000 with origin
// 500 gives 500 * 1024 / 2000 = 256.
int Thumb(int origin, int documentExtent, int viewExtent)
{
    const int range = documentExtent - viewExtent;
    // A document that fits the view has nothing to scroll.
    if (range <= 0)
        return 0;
    // Double arithmetic keeps the product from overflowing an int. The clamp is needed because
    // SnapAxis rounds the largest origin up, so an origin may lie slightly past the range.
    const double thumb = double(origin) * ThumbRange / double(range);
    return int(std::clamp(thumb, 0.0, double(ThumbRange)));
}

} // namespace

int DocumentWindow::DocumentWidth() const
{
    return document_ && document_->GetBody() ? document_->GetBody()->GetDocumentWidth() : 0;
}

int DocumentWindow::DocumentHeight() const
{
    return document_ && document_->GetBody() ? document_->GetBody()->GetDocumentHeight() : 0;
}

// Clamps and snaps the requested origin, stores it and, with repaint set, moves the picture to
// match. With repaint false the caller takes care of the painting, and the visible pages are
// worked out again even if nothing moved.
void DocumentWindow::ScrollOrigin(int x, int y, bool repaint)
{
    int maxX = std::max(0, DocumentWidth() - viewWidth_);
    int maxY = std::max(0, DocumentHeight() - viewHeight_);
    x = std::max(0, x);
    y = std::max(0, y);
    RECT client = {0, 0, 0, 0};
    if (hwnd_)
        ::GetClientRect(hwnd_, &client);
    bool forceRepaint = false;
    // With a step of 20, an x of 47 becomes 40 and a maxX of 105 becomes 120, so the document's
    // far edge stays reachable.
    SnapAxis(&x, &maxX, view_.StepX(), client.right / 2, &forceRepaint);
    SnapAxis(&y, &maxY, view_.StepY(), client.bottom / 2, &forceRepaint);
    x = std::min(x, maxX);
    y = std::min(y, maxY);
    // Compared after snapping, so a request that snaps back to the current origin costs no
    // painting.
    const bool moved = x != view_.originX || y != view_.originY;
    if (!repaint || moved)
    {
        // The shift in pixels is measured against the old origin, so it and the old visible
        // rectangle must be taken before the origin is changed.
        const int dx = view_.DocToDeviceX(x);
        const int dy = view_.DocToDeviceY(y);
        const IntRect before = GetVisibleRect();
        view_.originX = x;
        view_.originY = y;
        if (repaint && hwnd_)
        {
            // Without overlap no pixel on screen can be reused, and an unsnapped origin may not be
            // a whole number of pixels away; both cases repaint the whole client.
            if (forceRepaint || !RectsOverlap(before, GetVisibleRect()))
            {
                // InvalidateRect below does not erase, so the old picture would otherwise stay
                // until the next paint.
                if (ScrollFlush)
                {
                    HDC dc = ::GetDC(hwnd_);
                    FillRect(dc, &client, PatternBrushes[PatternBackground]);
                    ::ReleaseDC(hwnd_, dc);
                }
                ::InvalidateRect(hwnd_, nullptr, FALSE);
            }
            else
            {
                ::ScrollWindow(hwnd_, -dx, -dy, nullptr, nullptr);
                if (ScrollFlush)
                {
                    // GetUpdateRgn needs an existing region to copy into. It leaves the window's
                    // update region in place, so the uncovered strip is still painted later; the
                    // copy is deleted here.
                    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
                    ::GetUpdateRgn(hwnd_, uncovered, FALSE);
                    HDC dc = ::GetDC(hwnd_);
                    FillRgn(dc, uncovered, PatternBrushes[PatternBackground]);
                    ::ReleaseDC(hwnd_, dc);
                    DeleteObject(uncovered);
                }
            }
        }
    }
    if (moved || !repaint || !firstVisiblePage_)
        UpdateVisiblePages();
}

// Stores the origin as given, with no clamping, snapping or painting, unlike ScrollOrigin.
void DocumentWindow::SetOrigin(int x, int y)
{
    view_.originX = x;
    view_.originY = y;
    UpdateVisiblePages();
}

void DocumentWindow::ScrollTo(int x, int y)
{
    ScrollOrigin(x, y, true);
    ShowCaret();
}

// Passing the current origin through ScrollOrigin again clamps it to the document's present
// extent, which matters after pages were removed.
void DocumentWindow::ScrollToOrigin()
{
    // The view moves because its pages went, not at the user's word: a caret still to be brought
    // into view (an undo whose text is not laid out yet) is brought there once it is.
    ScrollOrigin(view_.originX, view_.originY, true);
    ShowCaretKeepScroll();
}

bool DocumentWindow::HasVisiblePage() const
{
    // A remembered page is not enough: its sheet must also overlap the visible rectangle.
    if (!firstVisiblePage_)
        return false;
    const IntRect sheet = firstVisiblePage_->GetSheetRect();
    const IntRect visible = GetVisibleRect();
    return sheet.left < visible.right && visible.left < sheet.right && sheet.top < visible.bottom && visible.top < sheet.bottom;
}

void DocumentWindow::ScrollToPage(Page* page)
{
    const IntRect sheet = page->GetSheetRect();
    ScrollTo(sheet.left, sheet.top);
}

void DocumentWindow::ScrollToPoint(Page* page, int dx, int dy)
{
    const POINT origin = page->GetOrigin();
    ScrollTo(origin.x + dx, origin.y + dy);
}

// Distances are rounded up to whole steps, so the smallest nonzero one still scrolls. With a
// device step of 4, dx -5 gives (5 + 3) / 4 = 2 steps to the left; 0 gives none.
void DocumentWindow::ScrollByDevice(int dx, int dy)
{
    const int stepsX = (std::abs(dx) + view_.DeviceStepX() - 1) / view_.DeviceStepX();
    const int stepsY = (std::abs(dy) + view_.DeviceStepY() - 1) / view_.DeviceStepY();
    const int x = view_.originX + (dx < 0 ? -1 : dx > 0 ? 1 : 0) * stepsX * view_.StepX();
    const int y = view_.originY + (dy < 0 ? -1 : dy > 0 ? 1 : 0) * stepsY * view_.StepY();
    ScrollTo(x, y);
}

void DocumentWindow::ScrollLines(int nx, int ny)
{
    ScrollByDevice(nx * std::max(ScrollStepHorizontal, view_.DeviceStepX()),
                   ny * std::max(ScrollStepVertical, view_.DeviceStepY()));
}

void DocumentWindow::SetScrollThumbs()
{
    if (hwnd_)
    {
        const int h = Thumb(view_.originX, DocumentWidth(), viewWidth_);
        const int v = Thumb(view_.originY, DocumentHeight(), viewHeight_);
        // Setting a thumb redraws its bar, so an unchanged position is left alone.
        if (h != ::GetScrollPos(hwnd_, SB_HORZ))
            ::SetScrollPos(hwnd_, SB_HORZ, h, TRUE);
        if (v != ::GetScrollPos(hwnd_, SB_VERT))
            ::SetScrollPos(hwnd_, SB_VERT, v, TRUE);
    }
    UpdateScrollBars();
}

void DocumentWindow::UpdateScrollBars()
{
    // ShowScrollBar can resize the client and send messages back into the window before it
    // returns; the guard stops a nested call. Being static, it is shared by all document windows.
    static bool updating = false;
    // While HandleScroll runs, the bars keep their visibility; it calls SetScrollThumbs once the
    // flag is cleared.
    if (!hwnd_ || updating || showState_ == 1 || scrollingFlag_)
        return;
    updating = true;
    // Setting 1 forces the bar on, 0 lets the document's size decide, and other values hide it.
    auto wanted = [](int setting, bool automatic) { return setting == 1 || (setting == 0 && automatic); };
    // A nonzero origin keeps the bar even when the document fits, so the user can scroll back.
    const bool h = wanted(ScrollBarHorizontal, view_.originX != 0 || DocumentWidth() > viewWidth_);
    const bool v = wanted(ScrollBarVertical, view_.originY != 0 || DocumentHeight() > viewHeight_);
    bool changed = false;
    // State 2 is neither shown nor hidden, so ShowScrollBar is called whatever h is.
    if (hBarShown_ == 2 || h != (hBarShown_ == 1))
    {
        ::ShowScrollBar(hwnd_, SB_HORZ, h);
        hBarShown_ = h ? 1 : 0;
        changed = true;
    }
    if (vBarShown_ == 2 || v != (vBarShown_ == 1))
    {
        ::ShowScrollBar(hwnd_, SB_VERT, v);
        vBarShown_ = v ? 1 : 0;
        changed = true;
    }
    // A bar shown or hidden changes the client area.
    if (changed)
        UpdateViewSize();
    updating = false;
}

void DocumentWindow::HandleScroll(int bar, int code, int position)
{
    scrollingFlag_ = true;
    const bool horizontal = bar == SB_HORZ;
    switch (code)
    {
    case SB_LINEUP:
        horizontal ? ScrollLines(-1, 0) : ScrollLines(0, -1);
        break;
    case SB_LINEDOWN:
        horizontal ? ScrollLines(1, 0) : ScrollLines(0, 1);
        break;
    case SB_PAGEUP:
        horizontal ? ScrollTo(view_.originX - viewWidth_, view_.originY) : ScrollTo(view_.originX, view_.originY - viewHeight_);
        break;
    case SB_PAGEDOWN:
        horizontal ? ScrollTo(view_.originX + viewWidth_, view_.originY) : ScrollTo(view_.originX, view_.originY + viewHeight_);
        break;
    case SB_THUMBPOSITION:
    {
        // 64-bit: a long document's extent times the thumb range does not fit in 32 bits.
        const int64_t range = int64_t(horizontal ? DocumentWidth() - viewWidth_ : DocumentHeight() - viewHeight_);
        // The inverse of Thumb: position 256 over a range of 2000 gives 500. A negative range,
        // from a document smaller than the view, ends at 0 through ScrollOrigin's clamp.
        const int to = int(range * position / ThumbRange);
        horizontal ? ScrollTo(to, view_.originY) : ScrollTo(view_.originX, to);
        break;
    }
    // Other codes, such as tracking a thumb still being dragged, scroll nothing.
    default:
        break;
    }
    // Must be cleared before SetScrollThumbs, or UpdateScrollBars would return at once.
    scrollingFlag_ = false;
    SetScrollThumbs();
}

void DocumentWindow::UpdateViewSize()
{
    if (!hwnd_)
        return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    viewWidth_ = view_.DeviceToDocLengthX(client.right - client.left);
    viewHeight_ = view_.DeviceToDocLengthY(client.bottom - client.top);
}

void DocumentWindow::Refresh(bool keepPosition)
{
    if (hwnd_)
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    int x = view_.originX;
    int y = view_.originY;
    POINT caret;
    // Unless the position is to be kept, the view is centred on the caret, if it has a point.
    if (!keepPosition && CaretPoint(&caret))
    {
        x = caret.x - viewWidth_ / 2;
        y = caret.y - viewHeight_ / 2;
    }
    ScrollOrigin(x, y, false);
    if (!afterLastVisiblePage_ && firstVisiblePage_ && document_)
    {
        // The last page's bottom meets the view's bottom rather than leaving grey below it.
        Page* last = document_->GetBody()->LastPage();
        const IntRect sheet = last->GetSheetRect();
        // A sheet bottom at 5000 with a view height of 1200 puts the origin near 3800, subject to
        // snapping; a negative result is clamped to 0.
        if (sheet.bottom < view_.originY + viewHeight_)
            ScrollOrigin(view_.originX, sheet.bottom - viewHeight_, false);
        const IntRect first = firstVisiblePage_->GetSheetRect();
        if (first.right < view_.originX + viewWidth_)
            ScrollOrigin(first.right - viewWidth_, view_.originY, false);
    }
    ShowCaretKeepScroll();
}

void DocumentWindow::SetZoom(int percent)
{
    if (percent == zoom_)
    {
        MessageBeep(MB_OK);
        return;
    }
    MessageBarPrintf("ウィンドウ倍率: %d%%", percent);
    ApplyZoom(percent);
    Refresh(true);
}

// Tells whether there is a further step that way; with query set the zoom is left alone. A
// direction of 0 counts as down.
bool DocumentWindow::StepZoom(int direction, bool query)
{
    // A zoom between two steps goes to the next one.
    const int next = StepValue(zoom_, direction > 0 ? 1 : -1, ZoomSteps);
    if (next == zoom_)
        return false;
    if (!query)
        SetZoom(next);
    return true;
}

bool DocumentWindow::GoToPage(int number)
{
    DocumentBody* body = document_ ? document_->GetBody() : nullptr;
    if (!body || !body->FirstPage())
        return false;
    // The range is checked before the cast, since 65537 would otherwise wrap to page 1.
    Page* page = number >= 1 && number <= 0xFFFF ? body->PageByNumber(uint16_t(number)) : nullptr;
    // A number without a page still goes somewhere: if the first page is numbered 5, then 3 leads
    // to the first page and 900 to the last.
    if (!page)
        page = number >= int(body->PageNumberOf(body->FirstPage())) ? body->LastPage() : body->FirstPage();
    ScrollToPage(page);
    return true;
}
