#pragma once
// Profile (".ini") files. A file name without a directory lives in the Windows directory.
// Names of sections and keys match without regard to ASCII case; values come back trimmed of
// blanks, and without one pair of matching surrounding quotes; bytes are kept as they are.
// Writing keeps every other line of the file and writes CR LF lines.

#include "platform/win32/Types.h"

// A null section lists the section names, a null key the key names of the section: each name
// ends with a NUL and the list with a second one. A list cut to fit returns size - 2, a value
// cut to fit size - 1. A missing key gives the default (null: empty) without its trailing blanks.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A null value removes the key, a null key the whole section. A new key goes after the last key of
// its section; a new section, and the file itself, are made when missing.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// "win.ini" of the Windows directory, written on first use with the layer's printers.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
