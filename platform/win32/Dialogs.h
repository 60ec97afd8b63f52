#pragma once
// The dialog manager: templates registered by name, modal and modeless dialogs, the dialog keyboard,
// dialog units, the item calls, and the message box.

#include "platform/win32/Controls.h"
#include "platform/win32/User.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------- templates (the layer's resource format)
// One control of a template; its rectangle is in dialog units.
struct PnDialogItem {
    LPCSTR className;  // "button", "static", "edit", "listbox", "combobox", "scrollbar" or a registered class
    int id;
    LPCSTR text;  // for SS_ICON the icon's resource name
    DWORD style;  // WS_CHILD and WS_VISIBLE are implied, as a resource compiler adds them
    short x, y, cx, cy;
    DWORD exStyle;
};

struct PnDialogTemplate {
    LPCSTR name;  // looked up without case; "#12" for a numbered template
    LPCSTR caption;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units; the size is the client area
    LPCSTR fontFace;  // null: the system font, and no WM_SETFONT
    int pointSize;
    LPCSTR className;  // null: the layer's dialog class
    LPCSTR menuName;  // null: no menu
    const PnDialogItem* items;
    int itemCount;
};

// The template must stay alive while registered (resource tables are static). A second template of
// the same name replaces the first.
BOOL PnRegisterDialogTemplate(const PnDialogTemplate* dialogTemplate);
BOOL PnUnregisterDialogTemplate(LPCSTR name);
const PnDialogTemplate* PnFindDialogTemplate(LPCSTR name);

// ---------------------------------------------------------------- styles, messages, codes
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

// Window data of a dialog: pointer-sized slots.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
#define DLGWINDOWEXTRA 48

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define WM_NEXTDLGCTL 0x0028

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The class of dialogs made from templates that name none.
#define WC_DIALOG "#32770"

// ---------------------------------------------------------------- dialogs
// -1 when the template is missing or the window cannot be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParamA(instance, templateName, owner, proc, 0);
}
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialogA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParamA(instance, templateName, owner, proc, 0);
}
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageA

BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's dialog base units: width in the low word, height in the high word.
LONG GetDialogBaseUnits();

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---------------------------------------------------------------- items
// GetDlgItem and GetDlgCtrlID are window calls (User.h).
UINT GetDlgItemTextA(HWND dialog, int itemId, LPSTR buffer, int maxCount);
BOOL SetDlgItemTextA(HWND dialog, int itemId, LPCSTR text);
BOOL SetDlgItemInt(HWND dialog, int itemId, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int itemId, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int itemId, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int itemId, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int itemId);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// MessageBoxA (User.h) is a dialog of the layer: an icon, the message, the buttons of the type.
