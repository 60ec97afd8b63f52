// The caret of a document window: where it stands, the shape the settings and the character at it
// ask for, and the scrolling that keeps it in view.
#include <algorithm>

#include "document/Document.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/CaretLocation.h"
#include "editing/EditController.h"
#include "editing/ImeControl.h"
#include "editing/Selection.h"
#include "foundation/AttributeAccess.h"
#include "foundation/CachedFont.h"
#include "foundation/LineKind.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/DocumentWindow.h"
#include "shell/Settings.h"
#include "shell/TextCaret.h"
#include "shell/WindowList.h"

namespace {

// The new origin on one axis that brings the box [u, t) into a view of v units, the box at the
// view's low edge or at its high one.
int KeepVisible(int u, int t, int caret, int v, int m, int pl, int pr, bool toLowEdge)
{
    if (v < 3 * (t + m - u))
        return caret - v / 2;
    if (toLowEdge)
    {
        int result = u - m;
        // More of the page shows when the caret sits near its far edge.
        if (t < pr && pl < u - m && pr < u + v - m)
            result = std::min(result, std::max(pr - v, pl));
        return result;
    }
    int result = t + m - v;
    if (pl < u && t + m - v < pl && t + m < pr)
        result = std::max(result, std::min(pl, pr - v));
    return result;
}

bool Inside(const IntRect& inner, const IntRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}

} // namespace

void DocumentWindow::ShowCaret()
{
    caretFlags_ = (caretFlags_ | CaretShowFlag | CaretPendingFlag) & ~CaretScrollFlag;
    UpdateCaret();
}

void DocumentWindow::ScrollCaretIntoView()
{
    caretFlags_ |= CaretScrollFlag | CaretPendingFlag;
    UpdateCaret();
}

void DocumentWindow::ShowCaretKeepScroll()
{
    caretFlags_ |= CaretShowFlag | CaretPendingFlag;
    UpdateCaret();
}

void DocumentWindow::HideCaret()
{
    caretFlags_ &= ~(CaretShowFlag | CaretScrollFlag);
    DestroyCaretOf(hwnd_);
}

void DocumentWindow::DeferCaretUpdate()
{
    if (caretFlags_ & CaretPendingFlag)
        return;
    if (!(caretFlags_ & (CaretShowFlag | CaretScrollFlag)))
        return;
    Selection* selection = editor_ ? editor_->GetFirstSelection() : nullptr;
    TextPos* pos = selection ? selection->Caret() : nullptr;
    if (!pos)
        return;
    TextFlow* flow = pos->Flow();
    if (!IsPositionInFormattedPart(pos) && !(flow && (flow->Flags() & TextFlow::FlagOverflow)))
        return;
    caretFlags_ |= CaretPendingFlag;
    if (document_ && document_->GetWindowList())
        document_->GetWindowList()->SetCaretPending();
}

bool DocumentWindow::CaretPoint(POINT* point)
{
    Selection* selection = editor_ ? editor_->GetFirstSelection() : nullptr;
    TextPos* pos = selection ? selection->Caret() : nullptr;
    if (!pos || !IsPositionInFormattedPart(pos))
        return false;
    PageNumberPage = GetCurrentPage();
    return FindCaretPoint(pos, point) != nullptr;
}

void DocumentWindow::UpdateCaret()
{
    if (!(caretFlags_ & CaretPendingFlag))
        return;
    caretFlags_ &= ~CaretPendingFlag;
    if (!(caretFlags_ & (CaretShowFlag | CaretScrollFlag)))
        return;
    Selection* selection = editor_ ? editor_->GetFirstSelection() : nullptr;
    TextPos* pos = selection ? selection->Caret() : nullptr;
    if (!pos)
    {
        DestroyCaretOf(hwnd_);
        return;
    }
    const bool hasExtent = !selection->IsEmpty();
    bool overflow = false;
    if (!IsPositionInFormattedPart(pos))
    {
        TextFlow* flow = pos->Flow();
        if (!(flow && (flow->Flags() & TextFlow::FlagOverflow)))
        {
            DestroyCaretOf(hwnd_);
            return;
        }
        overflow = true;
    }
    const bool scroll = (caretFlags_ & CaretScrollFlag) != 0;
    caretFlags_ &= ~(CaretShowFlag | CaretScrollFlag);
    const bool current = CurrentDocumentWindow == this;
    if (!current && !scroll)
    {
        DestroyCaretOf(hwnd_);
        return;
    }
    PageNumberPage = GetCurrentPage();
    POINT point;
    TextLine* line = FindCaretPoint(pos, &point);
    if (!line)
    {
        DestroyCaretOf(hwnd_);
        return;
    }
    PageFrame* frame = line->Frame();
    const IntRect frameRect = frame->GetRectInDocument();
    TextFlow* flow = pos->Flow();
    const bool vertical = flow && flow->IsVertical();
    const int lineAxis = vertical ? 1 : 0;
    const int crossAxis = 1 - lineAxis;

    const WORD derivation = selection->GetTypingDerivation();
    CachedFont* font = GetDerivFont(derivation, 0, vertical);
    const int ascent = font ? view_.DocToDeviceLength(crossAxis, font->ascent) : 1;
    int width = font ? view_.DocToDeviceLength(crossAxis, font->emHeight) : 1;
    int descent = font ? view_.DocToDeviceLength(crossAxis, font->descent) : 0;
    if (CaretType == 1 || CaretType == 2)
    {
        const CharCode after = pos->CharAfter();
        CachedFont* charFont = GetDerivFont(derivation, after > 0xFF ? 1 : 0, vertical);
        if (charFont)
        {
            const int w = after ? view_.DocToDeviceLength(lineAxis, charFont->CharWidth(after)) : 0;
            width = w > 0 ? w : view_.DocToDeviceLength(crossAxis, charFont->emHeight);
            descent = view_.DocToDeviceLength(crossAxis, charFont->descent);
        }
    }
    int flags = vertical ? CaretVertical : 0;
    if (overflow)
    {
        flags |= CaretOverflowMarker;
    }
    else
    {
        const LONG* values = GetDerivValues(derivation);
        if (values[CharAttr::Bold] > 0)
            flags |= CaretBold;
        if (values[CharAttr::Italic] > 0)
            flags |= CaretItalic;
        if (values[CharAttr::Hidden] > 0)
            flags |= CaretHidden;
        if (values[CharAttr::StrikeOut] > 0)
            flags |= CaretStrikeOut;
        if (const LineKind* kind = values[CharAttr::LineKind] > 0 ? GetLineKind(int(values[CharAttr::LineKind])) : nullptr)
            if (kind->flags & LineBelow)
                flags |= CaretUnderline;
        // At or past the frame's end the caret marks the end of the frame.
        const int end = vertical ? frameRect.bottom : frameRect.right;
        int& along = vertical ? point.y : point.x;
        if (along >= end)
        {
            flags |= CaretEndOfFrameMarker;
            along = end;
        }
    }
    const CaretShape shape = ComputeCaretShape(width, ascent, descent, flags);

    // The caret's box in document units, widened by the line's descent on every side.
    const int spare = line->descent;
    IntRect box(point.x - view_.DeviceToDocLengthX(shape.left) - spare, point.y - view_.DeviceToDocLengthY(shape.above) - spare,
                point.x + view_.DeviceToDocLengthX(shape.right) + spare, point.y + view_.DeviceToDocLengthY(shape.below) + spare);
    bool visible = Inside(box, GetVisibleRect());
    if (!visible && scroll)
    {
        // The box widened along the line to the characters on either side of the caret.
        IntRect wide = box;
        if (CharPosition* entries = line->AcquirePositions())
        {
            const int offset = pos->Offset() - line->StartPos()->Offset();
            int k = 0;
            while (k < line->CharCount() && entries[k].offset < offset)
                ++k;
            const int start = vertical ? frameRect.top : frameRect.left;
            int& low = vertical ? wide.top : wide.left;
            int& high = vertical ? wide.bottom : wide.right;
            if (k > 0)
                low = std::min(low, start + entries[k - 1].position);
            if (k < line->CharCount())
                high = std::max(high, start + entries[k + 1].position);
            line->ReleasePositions(entries);
        }
        const IntRect page = frame->GetPage()->GetSheetRect();
        const IntRect visibleRect = GetVisibleRect();
        int x = view_.originX;
        int y = view_.originY;
        const int mx = view_.StepX();
        const int my = view_.StepY();
        // The box goes to the edge it comes from, except on the last line of its flow: there it
        // goes to the edge that shows the text before it, as when it is come to from that text,
        // and the view never rests on the empty rest of a page (an undone paste at the end).
        const bool lastLine = line->EndsParagraph() && !pos->Paragraph()->Next();
        if (box.left < visibleRect.left || box.right > visibleRect.right)
            x = KeepVisible(wide.left, wide.right, point.x, viewWidth_, mx, page.left - mx, page.right + mx,
                            (lastLine && vertical) || wide.left < x);
        if (box.top < visibleRect.top || box.bottom > visibleRect.bottom)
            y = KeepVisible(wide.top, wide.bottom, point.y, viewHeight_, my, page.top - my, page.bottom + my,
                            !(lastLine && !vertical) && wide.top < y);
        ScrollOrigin(x, y, true);
        visible = Inside(box, GetVisibleRect());
    }
    if (!current)
        return;
    imePoint_ = point;
    imeCaretVisible_ = visible;
    imeVertical_ = vertical;
    imeTextRect_ = frame->GetTextRectInDocument();
    if (!visible || hasExtent || !hwnd_)
        DestroyCaretOf(hwnd_);
    else
    {
        const POINT device = view_.DocToDevicePoint(point);
        ShowCaretBitmap(hwnd_, device.x - shape.left, device.y - shape.above, width, ascent, descent, flags);
    }
    if (IsImeOpen())
        UpdateImeWindow();
    RefreshToolWindows();
}

void DocumentWindow::UpdateImeWindow()
{
    if (!hwnd_ || !editor_)
        return;
    Selection* selection = editor_->GetFirstSelection();
    const WORD derivation = selection ? selection->GetTypingDerivation() : GetEmptyDeriv(true);
    int ascent = 0;
    if (!ImeSystemFont)
    {
        if (CachedFont* font = GetDerivFont(derivation, 1, imeVertical_))
        {
            LOGFONTA logFont = font->LogFontForView(view_);
            if (imeVertical_)
                logFont.lfEscapement = logFont.lfOrientation = 2700;
            HFONT composition = CreateFontIndirectA(&logFont);
            HDC display = ::GetDC(nullptr);
            HGDIOBJ old = SelectObject(display, composition);
            TEXTMETRICA metrics;
            if (GetTextMetricsA(display, &metrics))
                ascent = metrics.tmAscent;
            SelectObject(display, old);
            ::ReleaseDC(nullptr, display);
            // The input method keeps the font and deletes the one it held before.
            SetImeCompositionFont(composition);
        }
    }
    if (ImeSystemLine || !imeCaretVisible_ || showState_ == 1)
        return;
    POINT point = view_.DocToDevicePoint(imePoint_);
    RECT area = view_.DocToDeviceRect(imeTextRect_);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    IntersectRect(&area, &area, &client);
    // The input method places the composition in the client coordinates of the window that has
    // the focus (the context is shared), which is this window while the user types into it.
    HWND focus = ::GetFocus();
    HWND base = focus ? focus : ::GetActiveWindow();
    if (base && base != hwnd_)
    {
        ::MapWindowPoints(hwnd_, base, &point, 1);
        ::MapWindowPoints(hwnd_, base, reinterpret_cast<POINT*>(&area), 2);
    }
    SetImeCompositionWindow(area, point, ascent, imeVertical_);
}

void UpdateCurrentImeWindow()
{
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->UpdateImeWindow();
}

void ShowCurrentCaret()
{
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->ShowCaret();
}

void ScrollToCurrentCaret()
{
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->ScrollCaretIntoView();
}

void RefreshCurrentCaret()
{
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->ShowCaretKeepScroll();
}

void HideCurrentCaret()
{
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->HideCaret();
}
