#pragma once
// The input method: one input context for the program, its open status, the font and place of
// the composition, and committed text delivered as WM_IME_REPORT IR_STRING.

#include "platform/win32/Fonts.h"
#include "platform/win32/Types.h"

struct HKL__;
typedef HKL__* HKL;

// Reports of the input method to the focus window. For IR_STRING, lParam is a movable global
// memory handle holding a NUL-terminated CP932 string; it stays the layer's, and lives until
// the message returns. A window that answers 0 gets the text again as WM_CHAR bytes between
// IR_STRINGSTART and IR_STRINGEND.
#define WM_IME_REPORT 0x0280
#define IR_STRINGSTART 0x100
#define IR_STRINGEND 0x101
#define IR_OPENCONVERT 0x120
#define IR_CLOSECONVERT 0x122
#define IR_FULLCONVERT 0x123
#define IR_STRING 0x140

#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002

#define IME_CONFIG_GENERAL 1
#define IME_CONFIG_REGISTERWORD 2

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;  // client coordinates of the window the context serves
    RECT rcArea;         // with CFS_RECT: where the composition may run and wrap
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

struct REGISTERWORDA {
    LPSTR lpReading;
    LPSTR lpWord;
};
typedef REGISTERWORDA* LPREGISTERWORDA;

// The one context of the program, for a live window that has it; null for a window without it
// (buttons, lists, dialogs, number and read-only edits: their keys arrive plain) or a bad one.
HIMC ImmGetContext(HWND hwnd);
// Gives the window the context, or takes it away with null; answers the one it had.
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
// Closing ends a composition in progress by committing what was typed.
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
// A face starting with "@" composes downward.
BOOL ImmSetCompositionFontA(HIMC context, const LOGFONTA* font);
BOOL ImmGetCompositionFontA(HIMC context, LOGFONTA* font);
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
// The input method's own configuration dialogs. None of them exists here: the request is
// recorded and answered FALSE, as an input method without that dialog answers.
BOOL ImmConfigureIMEA(HKL layout, HWND owner, DWORD mode, LPVOID data);
// The current layout, only to be handed to ImmConfigureIMEA.
HKL GetKeyboardLayout(DWORD thread);
