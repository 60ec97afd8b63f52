#pragma once
// Recording into a metafile DC. The DC itself is an information context that keeps the drawing
// state (so the Get calls answer); the drawing calls that reach it are written as records.
// Objects are written when first selected and take the lowest free slot of the object table,
// as players expect.

#include "platform/win32/Gdi.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pn::gdi {

class MetafileRecorder {
public:
    static HDC Create();
    // The recorder of a metafile DC; none for every other DC (and cheaply while none records).
    static MetafileRecorder* Find(HDC hdc);
    // The recorded bits as a metafile (a global memory object); the DC is deleted.
    static HMETAFILE Close(HDC hdc);
    // DeleteDC of a recording DC without CloseMetaFile: the recording is dropped.
    static void Discard(HDC hdc);
    // DeleteObject of an object that recorders may hold in their tables.
    static void ForgetObject(HGDIOBJ object);

    // Parameter words in file order.
    void Record(uint16_t function, std::initializer_list<int> params);
    void RecordPoints(uint16_t function, const POINT* points, int count);
    void RecordSelect(HGDIOBJ object);
    void RecordText(int x, int y, UINT options, const RECT* rect, const char* text, int count, const INT* advances);
    void RecordStretchDib(int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                          const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

private:
    explicit MetafileRecorder(HDC dc) : dc_(dc) {}
    static void Unregister(HDC hdc);
    void Append(uint16_t function, const std::vector<uint16_t>& params);
    void Forget(HGDIOBJ object);
    int SlotOf(HGDIOBJ object) const;

    HDC dc_;
    std::vector<uint16_t> records_;
    std::vector<HGDIOBJ> slots_;  // null: free
    uint32_t largestRecord_ = 0;
};

}  // namespace pn::gdi
