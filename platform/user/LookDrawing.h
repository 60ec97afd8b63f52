#pragma once
// The small drawing steps the layer's own window parts (frames, captions, scroll bars, menus)
// are painted with, in system colours.

#include "platform/user/SystemLook.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

namespace pn::user::look {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline void Fill(HDC hdc, RECT r, int colour)
{
    if (!IsEmpty(r)) FillRect(hdc, &r, SystemLook::ColourBrush(colour));
}

inline void HLine(HDC hdc, int left, int right, int y, int colour) { Fill(hdc, RECT{left, y, right, y + 1}, colour); }
inline void VLine(HDC hdc, int x, int top, int bottom, int colour) { Fill(hdc, RECT{x, top, x + 1, bottom}, colour); }

// Disabled text as the time drew it, etched: a highlight copy one pixel down and right under
// the gray text. Leaves the DC's text colour as it found it.
inline void EtchedText(HDC hdc, const char* text, int length, RECT area, UINT format)
{
    COLORREF old = GetTextColor(hdc);
    RECT below{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(hdc, SystemLook::Colour(COLOR_BTNHIGHLIGHT));
    DrawTextA(hdc, text, length, &below, format);
    SetTextColor(hdc, SystemLook::Colour(COLOR_GRAYTEXT));
    DrawTextA(hdc, text, length, &area, format);
    SetTextColor(hdc, old);
}

// DrawTextA in the DC's text colour when enabled, etched when not.
inline void LabelText(HDC hdc, const char* text, int length, RECT area, UINT format, bool enabled)
{
    if (enabled) DrawTextA(hdc, text, length, &area, format);
    else EtchedText(hdc, text, length, area, format);
}

}  // namespace pn::user::look
