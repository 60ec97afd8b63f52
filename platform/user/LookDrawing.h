#pragma once
// The small drawing steps the layer's own window parts (frames, captions, scroll bars, menus)
// are painted with, in system colours.

#include "platform/user/SystemLook.h"
#include "platform/win32/Gdi.h"

namespace pn::user::look {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline void Fill(HDC hdc, RECT r, int colour)
{
    if (!IsEmpty(r)) FillRect(hdc, &r, SystemLook::ColourBrush(colour));
}

inline void HLine(HDC hdc, int left, int right, int y, int colour) { Fill(hdc, RECT{left, y, right, y + 1}, colour); }
inline void VLine(HDC hdc, int x, int top, int bottom, int colour) { Fill(hdc, RECT{x, top, x + 1, bottom}, colour); }

}  // namespace pn::user::look
