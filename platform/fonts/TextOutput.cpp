// The Win32 text drawing calls: TextOutA, ExtTextOutA and DrawTextA, on the DC's cairo surface.
#include "platform/fonts/RealisedFont.h"
#include "platform/fonts/TextDevice.h"
#include "platform/fonts/TextLineBreaker.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/PaintSource.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using pn::gdi::DeviceContext;

namespace {

void SetSourceColour(cairo_t* cr, DeviceContext* dc, COLORREF colour)
{
    // The DC's own colour rule: a monochrome surface shows the nearest of black and white.
    uint32_t pixel = pn::gdi::PaintSource::Solid(colour, dc->Colours()).SolidPixel();
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

struct TextPlacement {
    double baselineX;
    double baselineY;
    double advance;
};

// Where the baseline of a text starts, from the reference point and the alignment flags.
TextPlacement Place(RealisedFont* font, POINT reference, UINT align, double advance)
{
    double angle = font->EscapementRadians();
    double alongX = std::cos(angle), alongY = -std::sin(angle);
    double downX = std::sin(angle), downY = std::cos(angle);
    double along = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        along = -advance / 2;
    else if (align & TA_RIGHT)
        along = -advance;
    double down = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (align & TA_BOTTOM)
        down = -font->Metrics().tmDescent;
    else
        down = font->Metrics().tmAscent;
    TextPlacement placement;
    placement.baselineX = std::round(reference.x + along * alongX + down * downX);
    placement.baselineY = std::round(reference.y + along * alongY + down * downY);
    placement.advance = advance;
    return placement;
}

// The cell behind a text: from the ascent line to the descent line along the whole advance.
void CellPath(cairo_t* cr, RealisedFont* font, const TextPlacement& placement)
{
    cairo_save(cr);
    cairo_translate(cr, placement.baselineX, placement.baselineY);
    cairo_rotate(cr, -font->EscapementRadians());
    cairo_rectangle(cr, 0, -font->Metrics().tmAscent, placement.advance, font->Metrics().tmHeight);
    cairo_restore(cr);
}

// Where the glyphs of a text may put ink, in device pixels: its cells widened by an em on every
// side for what reaches out of them (accents, italics, turned Latin letters).
cairo_rectangle_int_t InkBox(RealisedFont* font, const TextPlacement& placement)
{
    const TEXTMETRICA& metrics = font->Metrics();
    double angle = font->EscapementRadians();
    double alongX = std::cos(angle), alongY = -std::sin(angle);
    double downX = std::sin(angle), downY = std::cos(angle);
    double margin = metrics.tmHeight;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (double along : {-margin, placement.advance + margin})
        for (double down : {double(-metrics.tmAscent) - margin, double(metrics.tmDescent) + margin}) {
            double x = placement.baselineX + along * alongX + down * downX;
            double y = placement.baselineY + along * alongY + down * downY;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const double limit = pn::gdi::CoordinateMapping::kDeviceLimit;
    left = std::clamp(std::floor(left), -limit, limit), top = std::clamp(std::floor(top), -limit, limit);
    right = std::clamp(std::ceil(right), -limit, limit), bottom = std::clamp(std::ceil(bottom), -limit, limit);
    return cairo_rectangle_int_t{int(left), int(top), int(right - left), int(bottom - top)};
}

// The A8 mask that cut texts are drawn into, kept from one text to the next on its thread and
// grown when a text needs more. Between texts it is clear: a text clears the corner it used.
class TextMask {
public:
    ~TextMask() { Release(); }

    // A context on the clear mask, at least width x height; null when none can be had.
    cairo_t* Take(int width, int height)
    {
        if (width > width_ || height > height_ || !glyphs_ || cairo_status(glyphs_) != CAIRO_STATUS_SUCCESS) {
            const int newWidth = std::max(width, width_), newHeight = std::max(height, height_);
            Release();
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, newWidth, newHeight);
            glyphs_ = cairo_create(surface_);
            if (cairo_status(glyphs_) != CAIRO_STATUS_SUCCESS) {
                Release();
                return nullptr;
            }
            cairo_set_source_rgba(glyphs_, 0, 0, 0, 1);
            // Onto a clear mask adding gives what laying over gives, and cairo adds glyphs several
            // times faster than it lays them over a surface it does not know to be clear. Where
            // two passes of one text meet, adding is a shade darker; such texts always come
            // through the mask, whole or cut, so they look the same either way.
            cairo_set_operator(glyphs_, CAIRO_OPERATOR_ADD);
            width_ = newWidth, height_ = newHeight;
        }
        return glyphs_;
    }
    // The corner a text used made clear again.
    void Clear(int width, int height)
    {
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        width = std::min(width, width_), height = std::min(height, height_);
        for (int row = 0; row < height; ++row)
            std::memset(data + size_t(row) * size_t(stride), 0, size_t(width));
        cairo_surface_mark_dirty_rectangle(surface_, 0, 0, width, height);
    }
    cairo_surface_t* Surface() const { return surface_; }

    // Kept masks are no larger than this; a larger text has a mask of its own for the once.
    static constexpr double kLargestKept = 4.0 * 1024 * 1024;

private:
    void Release()
    {
        if (glyphs_) cairo_destroy(glyphs_);
        if (surface_) cairo_surface_destroy(surface_);
        glyphs_ = nullptr, surface_ = nullptr;
        width_ = height_ = 0;
    }

    cairo_surface_t* surface_ = nullptr;
    cairo_t* glyphs_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

bool Contains(const RECT& outer, const cairo_rectangle_int_t& inner)
{
    return inner.x >= outer.left && inner.y >= outer.top && inner.x + inner.width <= outer.right &&
           inner.y + inner.height <= outer.bottom;
}

// Whether nothing of a text's ink can fall outside the clip or the surface.
bool LiesWhollyInside(DeviceContext* dc, const cairo_rectangle_int_t& ink, double clipLeft, double clipTop,
                      double clipRight, double clipBottom)
{
    // The extents hold the surface's edges and a clip rectangle of the call; the region's own
    // rectangles its holes.
    if (ink.x < clipLeft || ink.y < clipTop || ink.x + ink.width > clipRight || ink.y + ink.height > clipBottom)
        return false;
    for (const RECT& rect : dc->ClipRects())
        if (Contains(rect, ink)) return true;
    return false;
}

// Cairo composites a text that a clip or the surface's edge cuts another way than a whole one,
// every glyph a shade lighter or darker at its edges, so that a part of a window painted again,
// or scrolled and painted, would not match the whole window painted at once. A cut text is
// therefore drawn whole into a mask, which is then laid on the clipped surface. A text whose
// glyphs' own ink nothing cuts, and that the font lays on in one pass, is drawn as it is: cairo
// then sets the clip aside, and the pixels are those of the mask. Text of several passes goes
// through the mask too, so that its passes meet as in a cut one; and so does turned text
// (vertical writing, an escapement), whose glyphs cairo places through a rotation that rounds by
// where on the target they fall, not only by the mask's own corner. False when the text was not
// drawn.
bool DrawCutText(cairo_t* cr, DeviceContext* dc, RealisedFont* font, const TextPlacement& placement, const BYTE* text,
                 int count, const INT* advances, int extra)
{
    const cairo_rectangle_int_t ink = InkBox(font, placement);
    // A mask that large is not worth it (or not possible): such a text is drawn as it is.
    const int largest = 16384;
    if (ink.width <= 0 || ink.height <= 0 || ink.width > largest || ink.height > largest ||
        double(ink.width) * ink.height > 16.0 * 1024 * 1024)
        return false;
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    if (ink.x >= clipRight || ink.y >= clipBottom || ink.x + ink.width <= clipLeft || ink.y + ink.height <= clipTop)
        return true;
    // A text laid on in one pass needs a mask over its glyphs' own ink only.
    cairo_rectangle_int_t area = ink;
    cairo_rectangle_int_t glyphInk;
    if (font->EscapementRadians() == 0 && font->OnePassInk(text, count, advances, extra, &glyphInk)) {
        glyphInk.x += int(placement.baselineX), glyphInk.y += int(placement.baselineY);
        if (LiesWhollyInside(dc, glyphInk, clipLeft, clipTop, clipRight, clipBottom))
            return false;
        area = glyphInk;
    }

    static thread_local TextMask kept;
    TextMask once;
    TextMask& mask = double(area.width) * area.height <= TextMask::kLargestKept ? kept : once;
    cairo_t* glyphs = mask.Take(area.width, area.height);
    if (!glyphs)
        return false;
    cairo_save(glyphs);
    // Nothing may stay outside the corner that is cleared after.
    cairo_rectangle(glyphs, 0, 0, area.width, area.height);
    cairo_clip(glyphs);
    cairo_translate(glyphs, -area.x, -area.y);
    font->Draw(glyphs, placement.baselineX, placement.baselineY, text, count, advances, extra, dc->IsMonochrome());
    cairo_restore(glyphs);
    const bool drawn = cairo_status(glyphs) == CAIRO_STATUS_SUCCESS;
    cairo_surface_flush(mask.Surface());
    if (drawn) {
        SetSourceColour(cr, dc, dc->Current().textColour);
        cairo_mask_surface(cr, mask.Surface(), area.x, area.y);
    }
    mask.Clear(area.width, area.height);
    return drawn;
}

BOOL OutputText(DeviceContext* dc, int x, int y, UINT options, const RECT* rect, const BYTE* text, int count,
              const INT* advances, UINT align)
{
    RealisedFont* font = TextDevice::SelectedFont(dc);
    if (!font || count < 0 || (count > 0 && !text))
        return FALSE;
    DeviceContext::State& state = dc->Current();
    int extra = state.charExtra;
    double advance = 0;
    if (advances) {
        for (int i = 0; i < count; ++i)
            advance += advances[i];
    } else {
        advance = font->Extent(text, count, extra);
    }
    // Text that long runs off any page; held there, its ends stay inside the int range.
    const double limit = pn::gdi::CoordinateMapping::kDeviceLimit;
    advance = std::clamp(advance, -limit, limit);
    bool updatePosition = (align & TA_UPDATECP) != 0;
    POINT logical = updatePosition ? state.position : POINT{x, y};
    POINT reference = dc->ToDevice(logical.x, logical.y);
    TextPlacement placement = Place(font, reference, align, advance);
    if (updatePosition) {
        // The current position moves past the text (before it for right-aligned text); centred text leaves it.
        double direction = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -1 : 1;
        double angle = font->EscapementRadians();
        using pn::gdi::CoordinateMapping;
        state.position.x = CoordinateMapping::LogicalEnd(logical.x, (int)std::lround(direction * advance * std::cos(angle)));
        state.position.y = CoordinateMapping::LogicalEnd(logical.y, (int)-std::lround(direction * advance * std::sin(angle)));
    }
    cairo_t* cr = dc->BeginCairo();
    if (!cr)
        return FALSE;
    RECT box = {};
    if (rect)
        box = dc->ToDeviceRect(*rect);
    if (rect && (options & ETO_OPAQUE)) {
        SetSourceColour(cr, dc, state.backgroundColour);
        cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(cr);
    }
    if (rect && (options & ETO_CLIPPED)) {
        cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_clip(cr);
    }
    if (!(options & ETO_OPAQUE) && state.backgroundMode == OPAQUE && count > 0) {
        SetSourceColour(cr, dc, state.backgroundColour);
        CellPath(cr, font, placement);
        cairo_fill(cr);
    }
    if (count > 0 && !(dc->HasPixels() && DrawCutText(cr, dc, font, placement, text, count, advances, extra))) {
        SetSourceColour(cr, dc, state.textColour);
        font->Draw(cr, placement.baselineX, placement.baselineY, text, count, advances, extra, dc->IsMonochrome());
    }
    dc->EndCairo(cr);
    return TRUE;
}

int ExtentOf(RealisedFont* font, const std::vector<BYTE>& text, int start, int length, int extra)
{
    return font->Extent(text.data() + start, length, extra);
}

} // namespace

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* advances)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    if (!device)
        return FALSE;
    if (pn::gdi::MetafileRecorder* recorder = pn::gdi::MetafileRecorder::Find(dc)) {
        recorder->RecordText(x, y, options, rect, text, int(count), advances);
        return TRUE;
    }
    return OutputText(device, x, y, options, rect, (const BYTE*)text, (int)count, advances, device->Current().textAlign);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    if (!device)
        return FALSE;
    if (pn::gdi::MetafileRecorder* recorder = pn::gdi::MetafileRecorder::Find(dc)) {
        recorder->RecordText(x, y, 0, nullptr, text, count, nullptr);
        return TRUE;
    }
    return OutputText(device, x, y, 0, nullptr, (const BYTE*)text, count, nullptr, device->Current().textAlign);
}

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    RealisedFont* font = TextDevice::SelectedFont(device);
    if (!font || !rect || (!text && count != 0))
        return 0;
    if (count < 0)
        count = (int)std::strlen(text);
    int extra = device->Current().charExtra;
    // Prefix characters: "&x" shows x underlined, "&&" shows one ampersand.
    std::vector<BYTE> shown;
    std::vector<int> underlined;
    for (int i = 0; i < count; ++i) {
        BYTE c = (BYTE)text[i];
        if (!(format & DT_NOPREFIX) && c == '&' && i + 1 < count) {
            ++i;
            if (text[i] != '&')
                underlined.push_back((int)shown.size());
            c = (BYTE)text[i];
        }
        shown.push_back(c);
        if (TextDecoder::IsLeadByte(c) && font->IsShiftJis() && i + 1 < count)
            shown.push_back((BYTE)text[++i]);
    }
    if (format & DT_EXPANDTABS) {
        std::vector<BYTE> expanded;
        for (BYTE c : shown) {
            if (c == '\t')
                expanded.insert(expanded.end(), 8 - expanded.size() % 8, ' ');
            else
                expanded.push_back(c);
        }
        shown.swap(expanded);
    }
    const TEXTMETRICA& tm = font->Metrics();
    int width = rect->right - rect->left;
    std::vector<TextLine> lines = TextLineBreaker::Break(font, shown, format, width, extra);
    int lineHeight = tm.tmHeight;
    int textHeight = lineHeight * (int)lines.size();
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, ExtentOf(font, shown, line.start, line.length, extra));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    bool clip = !(format & DT_NOCLIP);
    int saved = clip ? SaveDC(dc) : 0;
    if (clip)
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    for (size_t n = 0; n < lines.size(); ++n) {
        const TextLine& line = lines[n];
        int lineWidth = ExtentOf(font, shown, line.start, line.length, extra);
        int left = rect->left;
        if (format & DT_CENTER)
            left = rect->left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - lineWidth;
        int lineTop = top + (int)n * lineHeight;
        OutputText(device, left, lineTop, 0, nullptr, shown.data() + line.start, line.length, nullptr, TA_LEFT | TA_TOP);
        for (int mark : underlined) {
            if (mark < line.start || mark >= line.start + line.length)
                continue;
            int byteCount = 1;
            font->GlyphAt(shown.data() + mark, (int)shown.size() - mark, &byteCount);
            int markLeft = left + ExtentOf(font, shown, line.start, mark - line.start, extra);
            int markWidth = ExtentOf(font, shown, mark, byteCount, extra) - extra;
            RECT underline = {markLeft, lineTop + tm.tmAscent + 1, markLeft + markWidth, lineTop + tm.tmAscent + 2};
            HBRUSH brush = CreateSolidBrush(device->Current().textColour);
            FillRect(dc, &underline, brush);
            DeleteObject(brush);
        }
    }
    if (clip)
        RestoreDC(dc, saved);
    if (format & (DT_VCENTER | DT_BOTTOM))
        return top - rect->top + textHeight;
    return textHeight;
}
