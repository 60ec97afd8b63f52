/*
 * Talks to the Windows input method manager for one window and keeps the context, the held font
 * and the remembered open statuses in one static state. ImeAttach has to come first: until it has
 * a context, the status reads 0 and requests to open, close or place the composition window have
 * no effect. The save and restore pairs each copy the status into a field of that state and hand
 * it back later.
 */
#include "editing/ImeControl.h"

#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Ime.h"
#include "platform/win32/User.h"
#include "shell/SharedGdiResources.h"

namespace {

struct ImeState
{
    HIMC context = nullptr;
    HWND window = nullptr;
    int systemFontAscent = 0;
    int savedOpen = 0;
    // Kept apart from savedOpen, so switching applications while minimised does not overwrite the
    // status saved at minimising.
    int deactivationOpen = 0;
    bool firstActivation = true;
    bool systemFontMode = false;
    HFONT compositionFont = nullptr;
};

ImeState ime;

int MeasureSystemFontAscent()
{
    HDC dc = DisplayDC ? DisplayDC : GetDC(nullptr);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    const int ascent = GetTextMetricsA(dc, &metrics) ? int(metrics.tmAscent) : 0;
    SelectObject(dc, old);
    if (dc != DisplayDC)
        ReleaseDC(nullptr, dc);
    return ascent;
}

void ReleaseCompositionFont()
{
    if (ime.compositionFont)
        DeleteObject(ime.compositionFont);
    ime.compositionFont = nullptr;
}

} // namespace

void ImeAttach(HWND window)
{
    // A context already held is kept; fetching a second one would lose the first before ImeRelease
    // could give it back.
    if (ime.context)
        return;
    ime.context = ImmGetContext(window);
    if (!ime.context)
        return;
    ime.window = window;
    ime.systemFontAscent = MeasureSystemFontAscent();
}

void ImeRelease()
{
    if (ime.context)
        ImmReleaseContext(ime.window, ime.context);
    ime.context = nullptr;
    ime.window = nullptr;
}

int IsImeOpen()
{
    return ime.context && ImmGetOpenStatus(ime.context) ? 1 : 0;
}

void SetImeOpen(int open)
{
    if (ime.context)
        ImmSetOpenStatus(ime.context, open ? TRUE : FALSE);
}

void CloseIme()
{
    SetImeOpen(0);
}

void ImeSaveOpen()
{
    ime.savedOpen = IsImeOpen();
}

void ImeRestoreOpen()
{
    SetImeOpen(ime.savedOpen);
}

void ImeOnDeactivate()
{
    ReleaseCompositionFont();
    if (ime.firstActivation)
        return;
    // Read before closing; the other way round a 0 would be remembered.
    ime.deactivationOpen = IsImeOpen();
    CloseIme();
}

void ImeOnActivate()
{
    if (ime.firstActivation)
    {
        ime.firstActivation = false;
        return;
    }
    SetImeOpen(ime.deactivationOpen);
}

void SetImeCompositionFont(HFONT font)
{
    if (ime.systemFontMode)
        return;
    LOGFONTA logFont = {};
    if (font && ime.context && GetObjectA(font, sizeof logFont, &logFont))
        ImmSetCompositionFontA(ime.context, &logFont);
    // The font already held may be handed in again: it is then not deleted, as its handle stays in
    // use.
    if (font != ime.compositionFont)
        ReleaseCompositionFont();
    ime.compositionFont = font;
}

void SetImeSystemFontMode(int on)
{
    ReleaseCompositionFont();
    ime.systemFontMode = on != 0;
}

void SetImeCompositionWindow(const RECT& area, POINT point, int offset, bool vertical)
{
    if (ime.systemFontMode)
        offset = ime.systemFontAscent;
    // The composition starts at the top of the caret's line box.
    if (vertical)
        point.x += offset;
    else
        point.y -= offset;
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_RECT;
    form.ptCurrentPos = point;
    form.rcArea = area;
    // The area is widened to take in the shifted point: with y 200, offset 12 and a top of 195,
    // the point moves to 188 and the top follows to 188.
    if (point.x < form.rcArea.left)
        form.rcArea.left = point.x;
    if (point.x > form.rcArea.right)
        form.rcArea.right = point.x;
    if (point.y < form.rcArea.top)
        form.rcArea.top = point.y;
    if (point.y > form.rcArea.bottom)
        form.rcArea.bottom = point.y;
    if (ime.context)
        ImmSetCompositionWindow(ime.context, &form);
}

void ImeKeepOut(HWND window)
{
    if (window)
        ImmAssociateContext(window, nullptr);
}

void ImeRegisterWord(const char* text)
{
    REGISTERWORDA word = {};
    word.lpReading = nullptr;
    word.lpWord = const_cast<LPSTR>(text);
    ImmConfigureIMEA(GetKeyboardLayout(0), ime.window, IME_CONFIG_REGISTERWORD, &word);
}

void ImeNoOp() {}

void ResetImeControl()
{
    // The context and the font are given back before the state is overwritten, which would lose
    // their handles.
    ImeRelease();
    ReleaseCompositionFont();
    ime = ImeState();
}
