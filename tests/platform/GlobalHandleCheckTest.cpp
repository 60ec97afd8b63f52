// Handles and pointers from a program bug or a damaged clipboard must fail cleanly: the layer
// checks them against what it really gave out, and never reads through a stale one.
#include "GdiTestSupport.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A handle that was never given out, aligned as a real one would not be.
HGLOBAL Bogus() { return reinterpret_cast<HGLOBAL>(uintptr_t(0x1003)); }

HGLOBAL FreedHandle()
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 32);
    EXPECT_EQ(GlobalFree(handle), nullptr);
    return handle;
}

TEST(GlobalHandleCheck, UnknownAndFreedHandlesFailAndTouchNothing)
{
    int stack = 0;
    HGLOBAL onStack = reinterpret_cast<HGLOBAL>(&stack);
    for (HGLOBAL handle : {Bogus(), FreedHandle(), onStack}) {
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GlobalReAlloc(handle, 64, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(GlobalFree(handle), handle);
        HMETAFILE metafile = MetaFileOfGlobal(handle);
        EXPECT_FALSE(DeleteMetaFile(metafile));
        EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);
        Canvas canvas(4, 4);
        EXPECT_FALSE(PlayMetaFile(canvas.dc(), metafile));
    }
    EXPECT_EQ(stack, 0);
}

TEST(GlobalHandleCheck, ReallocatedBlockStaysKnownUnderItsHandle)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalReAlloc(handle, 100000, GMEM_MOVEABLE), handle);
    EXPECT_EQ(GlobalSize(handle), 100000u);
    EXPECT_NE(GlobalLock(handle), nullptr);
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalFree(handle), nullptr);
    EXPECT_EQ(GlobalFree(handle), handle);  // the second free is refused
}

void Put16(std::vector<BYTE>& out, size_t at, uint32_t v)
{
    out[at] = BYTE(v);
    out[at + 1] = BYTE(v >> 8);
}

void Put32(std::vector<BYTE>& out, size_t at, uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// A packed DIB whose header may claim more than the block holds: `extra` bytes after the header.
std::vector<BYTE> InfoHeader(int32_t width, int32_t height, int bitCount, uint32_t coloursUsed, size_t extra)
{
    std::vector<BYTE> bytes(40 + extra, 0);
    Put32(bytes, 0, 40);
    Put32(bytes, 4, uint32_t(width));
    Put32(bytes, 8, uint32_t(height));
    Put16(bytes, 12, 1);
    Put16(bytes, 14, uint32_t(bitCount));
    Put32(bytes, 32, coloursUsed);
    return bytes;
}

// A packed DIB in global memory whose header promises more than the block holds is refused
// by every call that takes one, whoever computed the pointer to its bits.
TEST(GlobalHandleCheck, LyingPackedDibInAGlobalBlockIsRefused)
{
    std::vector<BYTE> core(12, 0);
    Put32(core, 0, 12);
    Put16(core, 4, 4);
    Put16(core, 6, 4);
    Put16(core, 8, 1);
    Put16(core, 10, 8);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        size_t bitsOffset;
    };
    const Case cases[] = {
        {"colour table of 100000 entries in 16 bytes", InfoHeader(4, 4, 8, 100000, 16), 40 + 16},
        {"core header without its colour table", core, 12},
        {"2^20 pixels wide over 16 bytes", InfoHeader(1 << 20, 1, 24, 0, 16), 40},
        {"top-down 4x4x24 one byte short", InfoHeader(4, -4, 24, 0, 4 * 12 - 1), 40},
        {"0x7FFFFFF wide at 1 bit", InfoHeader(0x7FFFFFF, 1, 1, 0, 8 + 16), 48},
    };
    Canvas canvas(8, 8);
    for (const Case& c : cases) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, c.bytes.size());
        auto* block = static_cast<BYTE*>(GlobalLock(handle));
        std::memcpy(block, c.bytes.data(), c.bytes.size());
        const auto* info = reinterpret_cast<const BITMAPINFO*>(block);
        const BYTE* bits = block + c.bitsOffset;
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 4, 4, bits, info, DIB_RGB_COLORS, SRCCOPY), 0) << c.what;
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, bits, info, DIB_RGB_COLORS), 0) << c.what;
        if (c.bytes.size() >= 40)
        {
            EXPECT_EQ(CreateDIBitmap(canvas.dc(), &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS), nullptr)
                << c.what;
        }
        GlobalUnlock(handle);
        GlobalFree(handle);
    }
    std::string untouched;
    for (int row = 0; row < 8; ++row) untouched += "........\n";
    EXPECT_EQ(canvas.Picture(), untouched);
}

// The same DIB, whole, draws from the block: the guard does not refuse honest data.
TEST(GlobalHandleCheck, HonestPackedDibInAGlobalBlockDraws)
{
    std::vector<BYTE> bytes = InfoHeader(2, -1, 24, 0, 8);
    bytes[40] = 0, bytes[41] = 0, bytes[42] = 0;  // black, then white
    bytes[43] = 255, bytes[44] = 255, bytes[45] = 255;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    auto* block = static_cast<BYTE*>(GlobalLock(handle));
    std::memcpy(block, bytes.data(), bytes.size());
    Canvas canvas(2, 1, RGB(128, 128, 128));
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 2, 1, block + 40, reinterpret_cast<const BITMAPINFO*>(block),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(canvas.Picture(), "#.\n");
    GlobalUnlock(handle);
    GlobalFree(handle);
}

}  // namespace
