/*
 * Makes and measures dialog fonts and turns dialog units into pixels with the result. For and
 * System share one process-wide cache keyed by face and point size; on a miss they make the font,
 * run Measure once and keep the object, so the pointers they return stay valid. A font that cannot
 * be made falls back to the system font, and a failed measurement leaves the default base units.
 */
#include "platform/dialogs/DialogFont.h"

#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Strings.h"

#include <map>
#include <memory>
#include <string>

namespace pn::dialogs {

namespace {

constexpr int kScreenDpi = 96;

std::map<std::pair<std::string, int>, std::unique_ptr<DialogFont>>& Cache()
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<DialogFont>> cache;
    return cache;
}

}  // namespace

void DialogFont::Measure()
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, font);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    TEXTMETRICA metrics{};
    // Halving after the + 1 rounds the average to the nearest pixel: a width of 390 gives 390 / 26
    // = 15, then 16 / 2 = 8, for an average of 7.5.
    if (GetTextExtentPoint32A(dc, kLetters, 52, &size) && size.cx > 0) baseX = (size.cx / 26 + 1) / 2;
    if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0) baseY = metrics.tmHeight;
    SelectObject(dc, old);
    DeleteDC(dc);
}

const DialogFont* DialogFont::System()
{
    auto& slot = Cache()[{std::string(), 0}];
    if (!slot) {
        slot = std::make_unique<DialogFont>();
        slot->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        slot->isSystem = true;
        slot->Measure();
    }
    return slot.get();
}

const DialogFont* DialogFont::For(LPCSTR face, int pointSize)
{
    if (!face || !*face || pointSize <= 0) return System();
    auto& slot = Cache()[{std::string(face), pointSize}];
    if (!slot) {
        auto made = std::make_unique<DialogFont>();
        LOGFONTA logFont{};
        // A negative height asks for character height without the leading; 9 points give -12.
        logFont.lfHeight = -MulDiv(pointSize, kScreenDpi, 72);
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        lstrcpynA(logFont.lfFaceName, face, LF_FACESIZE);
        made->font = CreateFontIndirectA(&logFont);
        // The slot stays empty, so a later call tries again.
        if (!made->font) return System();
        made->Measure();
        slot = std::move(made);
    }
    return slot.get();
}

// MulDiv rounds to nearest: 50 units with baseX 7 are 87.5 pixels and give 88.
int DialogFont::ToPixelsX(int units) const { return MulDiv(units, baseX, 4); }
int DialogFont::ToPixelsY(int units) const { return MulDiv(units, baseY, 8); }

}  // namespace pn::dialogs
