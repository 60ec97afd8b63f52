#pragma once
// What picture tests share: the fixture files, a canvas to draw on, and a page draw context over
// it in which one document unit is one pixel.

#include "shell/PageDrawContext.h"
#include "shell/ViewMapping.h"
#include "tests/platform/GdiTestSupport.h"

#include "platform/win32/GlobalMemory.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fixtures were made once with ImageMagick from 7 x 5 pictures whose colours these give.
inline COLORREF TrueColourFixture(int x, int y) { return RGB(x * 36, y * 50, 200); }
inline COLORREF EightColourFixture(int x, int y)
{
    static const COLORREF colours[8] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                        RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 255)};
    return colours[(x + 2 * y) % 8];
}
inline COLORREF MonochromeFixture(int x, int y) { return x < y ? RGB(0, 0, 0) : RGB(255, 255, 255); }

inline std::string FixtureHostPath(const char* name)
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/data/" + name;
}
// The program's form of a host path.
inline std::string ProgramPath(const std::string& hostPath) { return "Z:" + hostPath; }
inline std::string FixturePath(const char* name) { return ProgramPath(FixtureHostPath(name)); }

inline std::vector<BYTE> ReadHostFile(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline HGLOBAL GlobalOfBytes(const BYTE* bytes, size_t size)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(handle), bytes, size);
    GlobalUnlock(handle);
    return handle;
}

// A page at the canvas origin, one unit per pixel; printing when asked.
class CanvasPage {
public:
    explicit CanvasPage(Canvas& canvas, bool printing = false, int unitsPerInch = 96)
        : mapping_(!printing), context_(&mapping_, IntRect(0, 0, canvas.width() * 4, canvas.height() * 4))
    {
        mapping_.AttachDC(canvas.dc());
        mapping_.SetUnitsPerInch(unitsPerInch);
    }
    ~CanvasPage() { mapping_.ForgetDC(); }
    PageDrawContext* Context() { return &context_; }

private:
    ViewMapping mapping_;
    PageDrawContext context_;
};
