#pragma once
// The common file dialogs: GetOpenFileNameA and GetSaveFileNameA as dialogs of the layer over the
// host's folders, with an added template and hook.

#include "platform/win32/Dialogs.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The form without the trailing reserved fields (76 bytes in a 32-bit build).
struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;  // where lpTemplateName is looked up
    LPCSTR lpstrFilter;  // pairs of description and pattern, each ended by a zero; an empty string ends them
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based; follows the type the user chooses while the dialog runs
    LPSTR lpstrFile;  // in: a name, a path or a pattern; out: the chosen path or paths
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;  // null: the layer's title
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

// Notices to the hook (WM_NOTIFY with an OFNOTIFYA).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0)
#define CDN_SELCHANGE (CDN_FIRST - 1)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2)
#define CDN_FILEOK (CDN_FIRST - 5)
#define CDN_TYPECHANGE (CDN_FIRST - 6)

struct OFNOTIFYA {
    NMHDR hdr;
    LPOPENFILENAMEA lpOFN;
    LPSTR pszFile;
};
typedef OFNOTIFYA* LPOFNOTIFYA;
typedef OFNOTIFYA OFNOTIFY;

// Sent by the hook to the file dialog (the parent of the hook's dialog).
#define CDM_FIRST (WM_USER + 100)
// wParam = buffer size, lParam = buffer: the current path; answers its length with the zero, or
// the size needed (nothing copied) when the buffer is too small.
#define CDM_GETFILEPATH (CDM_FIRST + 1)

// The template control that marks where the standard controls go.
#define stc32 0x045f

// TRUE with the choice in lpstrFile; FALSE when cancelled, when the template is missing, or when
// the chosen path does not fit in nMaxFile bytes (the buffer is then left as it was).
BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
