// Metafiles: recording, playing, and their bits in global memory.
#include "platform/gdi/MetafilePlayer.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <cstring>

using namespace pn::gdi;

HDC CreateMetaFileA(LPCSTR file)
{
    // Recording goes to memory; a request for a file on disk is refused.
    if (file) return nullptr;
    return MetafileRecorder::Create();
}

HMETAFILE CloseMetaFile(HDC hdc) { return MetafileRecorder::Close(hdc); }

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    if (!metafile || GlobalSize(GlobalOfMetaFile(metafile)) == 0) return FALSE;
    // GlobalFree answers null on success.
    return GlobalFree(GlobalOfMetaFile(metafile)) == nullptr ? TRUE : FALSE;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits)
{
    // Checked before allocating, so the block made below holds at least a whole header.
    if (!MetafilePlayer::HeaderFits(bits, size)) return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!handle) return nullptr;
    std::memcpy(GlobalLock(handle), bits, size);
    GlobalUnlock(handle);
    return MetaFileOfGlobal(handle);
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer)
{
    HGLOBAL handle = GlobalOfMetaFile(metafile);
    SIZE_T bytes = metafile ? GlobalSize(handle) : 0;
    // The size is returned as a UINT, so a block too large for one is refused instead of being
    // reported with a wrapped size.
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return 0;
    if (!buffer) return UINT(bytes);
    const void* bits = GlobalLock(handle);
    if (!bits) return 0;
    // A buffer of 100 bytes for a 300-byte metafile gets the first 100.
    UINT copied = UINT(bytes < size ? bytes : size);
    std::memcpy(buffer, bits, copied);
    GlobalUnlock(handle);
    return copied;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    HGLOBAL handle = GlobalOfMetaFile(metafile);
    SIZE_T size = metafile ? GlobalSize(handle) : 0;
    if (size == 0 || !hdc) return FALSE;
    const auto* bits = static_cast<const uint8_t*>(GlobalLock(handle));
    if (!bits) return FALSE;
    MetafilePlayer player(hdc);
    // The player reads straight from the locked block, so the unlock has to wait until Play
    // returns.
    bool complete = player.Play(bits, size);
    GlobalUnlock(handle);
    // FALSE can also follow a partial playback; what the earlier records drew stays drawn.
    return complete ? TRUE : FALSE;
}
