/*
 * Holds the guide and status text together with the edge the bar is docked on, and draws the one
 * according to the other. SetText keeps its own copy and repaints the inside at once; Position
 * records the new edge and has the main frame laid out again. Paint reads both when it runs, so a
 * change needs no drawing of its own.
 */
#include "shell/MessageBar.h"

#include <cstring>

#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "shell/Bars.h"
#include "shell/SharedGdiResources.h"

MessageBar::~MessageBar()
{
    delete[] text_;
}

int MessageBar::Thickness() const
{
    return SystemFontLineHeight > 10 ? SystemFontLineHeight : 10;
}

void MessageBar::SetText(const char* text)
{
    if (text == nullptr)
        text = "";
    // An unchanged text ends here without a repaint. Text() turns the initial null pointer into an
    // empty string, so the comparison works on a new bar too.
    if (std::strcmp(Text(), text) == 0)
        return;
    delete[] text_;
    size_t length = std::strlen(text);
    text_ = new char[length + 1];
    std::memcpy(text_, text, length + 1);
    if (Exists())
    {
        RECT inside;
        ::GetClientRect(GetHwnd(), &inside);
        // Paint clips its text to this same rectangle, so the one-pixel edge never needs
        // repainting for a new text.
        InflateRect(&inside, -1, -1);
        ::InvalidateRect(GetHwnd(), &inside, FALSE);
        Update();
    }
}

int MessageBar::Position(bool isQuery, int position)
{
    if (isQuery)
        return position == position_ ? 8 : 0;
    // Positions 0 to 4 are taken; the current one is refused too, which spares a needless layout.
    if (position < 0 || position > MessageBarNone || position == position_)
        return 0;
    position_ = position;
    visibleSetting_ = position != MessageBarNone;
    RelayoutMainFrame();
    return 0;
}

void MessageBar::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHwnd(), &paint);
    paintDc_ = dc;
    PaintRibbonFace(dc);
    RECT inside;
    ::GetClientRect(GetHwnd(), &inside);
    InflateRect(&inside, -1, -1);
    const bool vertical = position_ == BarSideLeft || position_ == BarSideRight;
    // Whole-number division: a line height of 16 gives an indent of 3 pixels.
    int indent = SystemFontLineHeight / 8 + 1;
    // Restoring this state later undoes the clip, colours and font together.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ButtonColors.text);
    SelectObject(dc, vertical && VerticalSystemFont != nullptr ? static_cast<HGDIOBJ>(VerticalSystemFont)
                                                               : GetStockObject(SYSTEM_FONT));
    int length = lstrlenA(Text());
    if (vertical)
        TextOutA(dc, (inside.left + inside.right + SystemFontLineHeight) / 2, inside.top + indent, Text(), length);
    else
        TextOutA(dc, inside.left + indent, (inside.top + inside.bottom - SystemFontLineHeight) / 2, Text(), length);
    RestoreDC(dc, saved);
    paintDc_ = nullptr;
    EndPaint(GetHwnd(), &paint);
}

LRESULT MessageBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Answering 1 stops Windows from erasing first; Paint lays the face itself.
        return 1;
    default:
        return DefWindowProcA(GetHwnd(), message, wParam, lParam);
    }
}
