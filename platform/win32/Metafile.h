#pragma once
// Windows metafiles. A metafile handle names a global memory object (GlobalAlloc) that holds
// the metafile's bits: an 18-byte header and then its records, all little-endian. So the
// program may copy one with the global memory calls, and free it with DeleteMetaFile or
// GlobalFree alike.

#include "platform/win32/Types.h"

struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};
typedef METAFILEPICT* LPMETAFILEPICT;

// A DC that records what is drawn on it; only memory metafiles (file NULL) are made.
HDC CreateMetaFileA(LPCSTR file);
// Ends the recording, deletes the DC and answers the metafile; null for a DC that does not record.
HMETAFILE CloseMetaFile(HDC hdc);
BOOL DeleteMetaFile(HMETAFILE metafile);
// A new metafile holding a copy of the bits; null when they are not a metafile.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// Copies up to size bytes of the bits; with no buffer answers their size. 0 on failure.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer);
// Plays the records on the DC. Damaged metafiles are played up to the first record that does
// not fit, never beyond their block; unknown records are skipped. TRUE when the walk reached the
// end record, or the block's end after a whole record.
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);

// The layer's handles are one: these spell the conversions out.
inline HGLOBAL GlobalOfMetaFile(HMETAFILE metafile) { return reinterpret_cast<HGLOBAL>(metafile); }
inline HMETAFILE MetaFileOfGlobal(HGLOBAL handle) { return reinterpret_cast<HMETAFILE>(handle); }
