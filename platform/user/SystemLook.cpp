/*
 * Answers metric queries and keeps the colour table behind the system colour calls. Most metrics
 * are constants, while the screen and maximized sizes are worked out from the screen surface.
 * Colours sit in one shared table beside brushes that are made on first request and kept; changing
 * a colour discards its brush so that the next request makes a fresh one. SetColours also tells
 * the top-level windows and exposes the screen, whereas ResetColours only restores the table.
 */
#include "platform/user/SystemLook.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"

namespace pn::user {

namespace {

// The classic scheme.
constexpr COLORREF kDefaultColours[COLOR_COUNT] = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND
    0x800000,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xC0C0C0,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
};

// Values and brushes share one index. A null brush means none has been made for the current value.
struct Colours {
    COLORREF values[COLOR_COUNT];
    HBRUSH brushes[COLOR_COUNT] = {};
    Colours() { ResetValues(); }
    void ResetValues()
    {
        for (int i = 0; i < COLOR_COUNT; ++i) values[i] = kDefaultColours[i];
    }
};

// Built with the default colours on first use, so callers need no set-up step.
Colours& Table()
{
    static Colours colours;
    return colours;
}

// The table owns its brushes, so a handle handed out earlier by ColourBrush is dead after this.
// Clearing the slot through the reference makes the next request create a new one.
void DropBrush(int index)
{
    HBRUSH& brush = Table().brushes[index];
    if (brush) DeleteObject(brush);
    brush = nullptr;
}

}  // namespace

int SystemLook::Metric(int index)
{
    pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    // A screen 640 wide reports 640 for the first two and 648 for SM_CXMAXIMIZED.
    case SM_CXMAXIMIZED: return screen->Width() + (index == SM_CXMAXIMIZED ? 8 : 0);
    case SM_CYSCREEN: return screen->Height();
    // A screen 480 high gives 461 here and 488 for SM_CYMAXIMIZED.
    case SM_CYFULLSCREEN: return screen->Height() - 19;
    case SM_CYMAXIMIZED: return screen->Height() + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    // MoveState in SystemLoops.cpp starts with the same 112 by 27 as its least size, so the two
    // should change together.
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_DBCSENABLED: return 1;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 27;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    // An unknown index looks the same to the caller as a metric whose value is 0.
    default: return 0;
    }
}

COLORREF SystemLook::Colour(int index)
{
    // The 0 for a bad index is also the value of black.
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return Table().values[index];
}

HBRUSH SystemLook::ColourBrush(int index)
{
    if (index < 0 || index >= COLOR_COUNT) return nullptr;
    HBRUSH& brush = Table().brushes[index];
    // The brush stays in the table for later callers, so they must not delete it.
    if (!brush) brush = CreateSolidBrush(Table().values[index]);
    return brush;
}

bool SystemLook::SetColours(int count, const INT* elements, const COLORREF* colours)
{
    if (count <= 0 || !elements || !colours) return false;
    for (int i = 0; i < count; ++i) {
        int index = elements[i];
        // A bad index is skipped; the remaining pairs still apply and the call still succeeds.
        if (index < 0 || index >= COLOR_COUNT) continue;
        // COLORREF is 0x00BBGGRR, so the mask keeps the three colour bytes and drops the top one.
        // 0x800000 is therefore dark blue, not dark red.
        Table().values[index] = colours[i] & 0xFFFFFF;
        // A cached brush would go on painting in the old colour.
        DropBrush(index);
    }
    WindowSystem& system = WindowSystem::Get();
    // Messages start only after all values are in place, so a handler that asks for any colour
    // gets the complete new set.
    std::vector<Window*> tops = system.TopLevels();
    for (Window* top : tops)
        if (system.FromHandle(top->handle)) system.Send(top, WM_SYSCOLORCHANGE, 0, 0);
    WindowPainter::ExposeScreen(pn::gdi::RectRegion::FromRect(system.Desktop()->windowRect));
    return true;
}

// Sends no WM_SYSCOLORCHANGE and exposes nothing; what is on screen keeps the old colours until it
// is painted again.
void SystemLook::ResetColours()
{
    Table().ResetValues();
    for (int i = 0; i < COLOR_COUNT; ++i) DropBrush(i);
}

}  // namespace pn::user
