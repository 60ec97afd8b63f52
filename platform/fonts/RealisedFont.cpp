/*
 * Turns a logical font description into metrics, glyph advances and cairo drawing. Realise and
 * RealiseFixed look in one process-wide table and build an entry when the key is new: Build scales
 * a font file's design metrics, while BuildFixed computes everything from the em alone and leaves
 * the file null. Text is then walked character by character through GlyphAt, which fills the glyph
 * cache as it goes. Extent, Draw and OnePassInk share that walk, and the last two also share
 * StepOf, so ink is measured where it is drawn. Neither the table nor the caches take a lock.
 */
#include "platform/fonts/RealisedFont.h"

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFile.h"
#include "platform/text/Codepage.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>

namespace {

// Requests without a height get a 16-pixel cell on a 96 dpi screen: 12 points on any device.
constexpr int DefaultCellAt96 = 16;
constexpr double ItalicSlant = 0.2;
constexpr double Pi = 3.14159265358979323846;
// No page needs a glyph larger than this many pixels; a larger size from a damaged document is
// made at this one, so that metrics and advances stay far inside the int range (and the
// rasteriser's glyph memory stays small).
constexpr LONG MaxFontPixels = 5000;

// Runs before the key is made, so two oversized requests that clamp to the same size share one
// realisation. It also makes negating the height later on free of overflow.
LOGFONTA HeldToPageSizes(const LOGFONTA& request)
{
    LOGFONTA held = request;
    held.lfHeight = std::clamp<LONG>(request.lfHeight, -MaxFontPixels, MaxFontPixels);
    held.lfWidth = std::clamp<LONG>(request.lfWidth, -MaxFontPixels, MaxFontPixels);
    return held;
}

// The key is the raw bytes of the request, so stray bytes after the name's NUL must be cleared or
// equal requests would miss each other. A height of 0 at 96 and at 600 dpi gives two keys; a
// height of -20 gives one for both.
std::string KeyOf(const LOGFONTA& request, int dpiX, int dpiY)
{
    LOGFONTA key = request;
    size_t length = strnlen(request.lfFaceName, LF_FACESIZE - 1);
    std::memset(key.lfFaceName + length, 0, LF_FACESIZE - length);
    // Only a request without a height depends on the resolution.
    int resolution[2] = {request.lfHeight == 0 ? dpiX : 0, request.lfHeight == 0 ? dpiY : 0};
    std::string bytes((const char*)&key, sizeof key);
    bytes.append((const char*)resolution, sizeof resolution);
    return bytes;
}

// The map is allocated once and not freed, so the plain pointers handed out stay valid even while
// other static objects are being destroyed at exit.
std::map<std::string, std::unique_ptr<RealisedFont>>& Realised()
{
    static auto* fonts = new std::map<std::string, std::unique_ptr<RealisedFont>>();
    return *fonts;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
LONG Round(double v)
{
    return (LONG)std::lround(v);
}

} // namespace

RealisedFont* RealisedFont::Realise(const LOGFONTA& asked, int dpiX, int dpiY)
{
    LOGFONTA request = HeldToPageSizes(asked);
    auto& fonts = Realised();
    std::string key = KeyOf(request, dpiX, dpiY);
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second.get();
    // The entry is stored after Build succeeds, so a failure leaves nothing in the table and a
    // later request starts afresh.
    std::unique_ptr<RealisedFont> font(new RealisedFont());
    if (!font->Build(request, dpiX, dpiY))
        return nullptr;
    RealisedFont* result = font.get();
    fonts[key] = std::move(font);
    return result;
}

RealisedFont* RealisedFont::RealiseFixed(const LOGFONTA& asked)
{
    LOGFONTA request = HeldToPageSizes(asked);
    auto& fonts = Realised();
    // The fixed device has its own keys: a 'fixed' mark where the resolution would be.
    std::string key = KeyOf(request, -1, -1) + "fixed";
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second.get();
    // BuildFixed needs no font file and cannot fail, so unlike Realise this does not return null.
    std::unique_ptr<RealisedFont> font(new RealisedFont());
    font->BuildFixed(request);
    RealisedFont* result = font.get();
    fonts[key] = std::move(font);
    return result;
}

void RealisedFont::BuildFixed(const LOGFONTA& request)
{
    request_ = request;
    const char* name = request.lfFaceName;
    vertical_ = name[0] == '@';
    // A named Latin request is the Latin face; everything else, the empty request included, is Japanese.
    bool latin = request.lfCharSet == ANSI_CHARSET && name[0] != 0
                 && strcasecmp(name + (vertical_ ? 1 : 0), FixedJapaneseFace) != 0;
    // The Latin face has no vertical twin: a leading '@' is dropped from its reported name and its
    // characters are not marked upright.
    if (latin)
        vertical_ = false;
    // Ascent 0.88 em and descent 0.12 em with no internal leading; half-width characters take half the em.
    LONG requested = request.lfHeight == 0 ? FixedDefaultEm : request.lfHeight;
    // The sign of the height makes no difference here, because without internal leading the cell
    // and the em are the same size.
    LONG em = std::max<LONG>(1, requested < 0 ? -requested : requested);
    TEXTMETRICA& tm = metrics_;
    // The ascent is rounded to the nearest unit and the descent takes the rest, so the two add up
    // to the em exactly. For the default em of 60 this gives (5280 + 50) / 100 = 53 and 7.
    tm.tmAscent = (em * 88 + 50) / 100;
    tm.tmDescent = em - tm.tmAscent;
    tm.tmHeight = em;
    tm.tmInternalLeading = 0;
    // A requested width is that of a half-width character, and a double-byte one gets twice as
    // much. Without it an em of 60 gives 30 and 60; the lower bound of 1 matters for an em of 1,
    // where the halving gives 0.
    fixedSingleWidth_ = request.lfWidth > 0 ? request.lfWidth : std::max<LONG>(1, em / 2);
    fixedDoubleWidth_ = request.lfWidth > 0 ? 2 * request.lfWidth : em;
    tm.tmAveCharWidth = fixedSingleWidth_;
    tm.tmMaxCharWidth = latin ? fixedSingleWidth_ : fixedDoubleWidth_;
    tm.tmWeight = request.lfWeight > 0 ? request.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = FixedResolution;
    tm.tmItalic = request.lfItalic ? 1 : 0;
    tm.tmUnderlined = request.lfUnderline ? 1 : 0;
    tm.tmStruckOut = request.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = (BYTE)((latin ? FF_MODERN : FF_ROMAN) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = latin ? ANSI_CHARSET : SHIFTJIS_CHARSET;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = latin ? 0xFF : 0xFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    std::snprintf(face_, sizeof face_, "%s%s", vertical_ ? "@" : "", latin ? FixedLatinFace : FixedJapaneseFace);
}

// Returns false when no face or no style file is found; the caller then discards the half-built
// object. The order matters further down: the horizontal scale depends on the vertical one, and
// the last character depends on the character set.
bool RealisedFont::Build(const LOGFONTA& request, int dpiX, int dpiY)
{
    request_ = request;
    const FontCatalog& catalog = FontCatalog::Instance();
    catalogFace_ = catalog.Resolve(request, &vertical_);
    if (!catalogFace_)
        return false;
    bool bold = request.lfWeight >= 600;
    // The two flags come back telling which styles the chosen file lacks: Draw then takes the
    // emboldened cairo face or slants the glyph matrix.
    file_ = catalogFace_->StyleFile(bold, request.lfItalic != 0, &synthBold_, &synthItalic_);
    if (!file_)
        return false;
    const FaceDesignMetrics& design = file_->Design();
    double units = design.unitsPerEm;
    double cellUnits = design.winAscent + design.winDescent;

    // Negative heights ask for the em, positive ones for the whole cell.
    LONG requestedHeight = request.lfHeight;
    if (requestedHeight == 0)
        requestedHeight = (DefaultCellAt96 * dpiY + 48) / 96;
    // With 1000 units per em, a win ascent of 1100 and a win descent of 300, a height of 28 gives
    // an em of 28 * 1000 / 1400 = 20, while -28 gives an em of 28.
    emY_ = requestedHeight < 0 ? -(double)requestedHeight : requestedHeight * units / cellUnits;
    if (emY_ < 1)
        emY_ = 1;

    int xAdvance = file_->Summary().xAdvance;
    // The average width is taken from the advance of 'x', or from half an em when the font has
    // none.
    double naturalAverage = (xAdvance >= 0 ? xAdvance : units / 2) * emY_ / units;
    emX_ = emY_;
    // A requested width stretches the glyphs sideways only. With an em of 20 and a natural average
    // of 10, a width of 15 gives emX_ = 20 * 15 / 10 = 30; zero or negative widths keep the
    // natural proportions.
    if (request.lfWidth > 0 && naturalAverage > 0)
        emX_ = emY_ * request.lfWidth / naturalAverage;

    TEXTMETRICA& tm = metrics_;
    tm.tmAscent = Round(design.winAscent * emY_ / units);
    tm.tmDescent = Round(design.winDescent * emY_ / units);
    // Rounding both parts separately could miss the requested cell height by one, so the descent
    // takes what the ascent leaves: in the example above, 28 - 22 = 6.
    if (requestedHeight > 0)
        tm.tmDescent = requestedHeight - tm.tmAscent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The requested em is used as given, before the lower bound on emY_. For the cell of 28 the
    // leading is 28 - 20 = 8.
    LONG em = requestedHeight < 0 ? -requestedHeight : Round(emY_);
    tm.tmInternalLeading = tm.tmHeight - em;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = request.lfWidth > 0 ? request.lfWidth : Round(naturalAverage);
    if (tm.tmAveCharWidth < 1)
        tm.tmAveCharWidth = 1;
    tm.tmMaxCharWidth = Round(design.maxAdvance * emX_ / units);
    if (catalogFace_->japanese && catalogFace_->fixedPitch) {
        // The full-width advance: the cell of every double-byte character of a fixed-pitch Japanese face.
        int wideAdvance = file_->Summary().wideKanaAdvance;
        if (wideAdvance >= 0)
            tm.tmMaxCharWidth = Round(wideAdvance * emX_ / units);
    }
    tm.tmWeight = request.lfWeight > 0 ? request.lfWeight : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiX;
    tm.tmDigitizedAspectY = dpiY;
    tm.tmItalic = request.lfItalic ? 1 : 0;
    tm.tmUnderlined = request.lfUnderline ? 1 : 0;
    tm.tmStruckOut = request.lfStrikeOut ? 1 : 0;
    // In the Windows API the TMPF_FIXED_PITCH bit has the reverse of its name's sense: when set,
    // it means variable pitch.
    tm.tmPitchAndFamily =
        (BYTE)(catalogFace_->family | (catalogFace_->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    // A Japanese face speaks CP932 unless a named request asks for the Latin code page; the default font
    // (no name) is the Japanese system face and speaks CP932 like it.
    bool latinAsked = request.lfCharSet == ANSI_CHARSET && request.lfFaceName[0] != 0;
    tm.tmCharSet = catalogFace_->japanese && !latinAsked ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    tm.tmFirstChar = 0x20;
    // IsShiftJis reads tmCharSet, so the character set must already be stored.
    tm.tmLastChar = IsShiftJis() ? 0xFC : 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;

    if (vertical_) {
        face_[0] = '@';
        // The '@' takes one byte and the terminator below another, which leaves 30 of the 32 for
        // the name.
        std::memcpy(face_ + 1, catalogFace_->face, LF_FACESIZE - 2);
    } else {
        std::memcpy(face_, catalogFace_->face, LF_FACESIZE);
    }
    face_[LF_FACESIZE - 1] = 0;
    return true;
}

// Single bytes have a fixed array; double-byte pages of 256 entries are allocated when their lead
// byte is first met. Pages are not moved or freed while the font lives, so references to entries
// stay valid as the cache grows.
GlyphInfo& RealisedFont::Slot(uint16_t code)
{
    if (code < 0x100)
        return singleBytes_[code];
    std::unique_ptr<GlyphInfo[]>& page = doubleBytePages_[code >> 8];
    if (!page)
        page.reset(new GlyphInfo[256]);
    return page[code & 0xFF];
}

void RealisedFont::Fill(GlyphInfo& info, uint16_t code, int byteCount)
{
    // With fixed metrics there is no glyph to look up: the index stays 0 and the advance depends
    // on the byte count alone.
    if (!file_) {
        info.upright = vertical_ && byteCount == 2;
        info.advance = byteCount == 2 ? fixedDoubleWidth_ : fixedSingleWidth_;
        info.ready = true;
        return;
    }
    const FaceDesignMetrics& design = file_->Design();
    uint32_t unicode = TextDecoder::ToUnicode(IsShiftJis(), code);
    // Double-byte characters stand upright in vertical text; single bytes lie on their side.
    info.upright = vertical_ && byteCount == 2;
    if (info.upright) {
        info.glyph = file_->VerticalGlyphOf(unicode);
        // An upright glyph advances along its own height, hence the vertical em; the sideways
        // branch advances along the width and uses the horizontal one.
        info.advance = Round(file_->VerticalAdvance(info.glyph) * emY_ / design.unitsPerEm);
    } else {
        info.glyph = file_->GlyphOf(unicode);
        info.advance = Round(file_->HorizontalAdvance(info.glyph) * emX_ / design.unitsPerEm);
    }
    info.ready = true;
}

const GlyphInfo& RealisedFont::GlyphOfCode(uint16_t code)
{
    GlyphInfo& info = Slot(code);
    // The byte count can be told from the code, because a lead byte is not zero and so puts every
    // double-byte code at 0x100 or above.
    if (!info.ready)
        Fill(info, code, code < 0x100 ? 1 : 2);
    return info;
}

const GlyphInfo& RealisedFont::GlyphAt(const BYTE* text, int count, int* byteCount)
{
    BYTE first = text[0];
    // The count is tested before text[1] is read. A lead byte that ends the run, or is followed by
    // an invalid trail byte, is treated as a single-byte character, so the walk still moves on by
    // one.
    if (IsShiftJis() && TextDecoder::IsLeadByte(first) && count >= 2 && TextDecoder::IsTrailByte(text[1])) {
        *byteCount = 2;
        return GlyphOfCode((uint16_t)(first * 256 + text[1]));
    }
    *byteCount = 1;
    return GlyphOfCode(first);
}

int RealisedFont::Extent(const BYTE* text, int count, int extra)
{
    // Summed wide and held to the int range: a long run of text with a large spacing must
    // not wrap round.
    int64_t total = 0;
    for (int i = 0; i < count;) {
        int length = 1;
        // The spacing is added once per character, not per byte, and after the last one too. On
        // the fixed device at em 60, a double-byte and a single-byte character with an extra of 2
        // make 62 + 32 = 94.
        total += int64_t(GlyphAt(text + i, count - i, &length).advance) + extra;
        i += length;
    }
    return int(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

double RealisedFont::EscapementRadians() const
{
    // Escapement is given in tenths of a degree: 900 is a quarter turn.
    return request_.lfEscapement / 10.0 * Pi / 180.0;
}

double RealisedFont::Draw(cairo_t* cr, double x, double y, const BYTE* text, int count, const INT* advances, int extra,
                          bool monochrome)
{
    // A fixed-metrics font has no file, so it draws nothing and returns 0.
    cairo_font_face_t* face = file_ ? file_->CairoFace(synthBold_) : nullptr;
    if (!face)
        return 0;
    const FaceDesignMetrics& design = file_->Design();
    double units = design.unitsPerEm;
    cairo_save(cr);
    // Work in the frame of the text: u along the baseline, v downward across it.
    cairo_translate(cr, x, y);
    // Cairo's positive angles turn clockwise where y points down, while escapement counts
    // counterclockwise, hence the minus sign.
    cairo_rotate(cr, -EscapementRadians());
    cairo_set_font_face(cr, face);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, monochrome ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    double slant = synthItalic_ ? ItalicSlant : 0;
    cairo_matrix_t sideways;
    // Font space has y pointing down, so the top of a glyph has negative y and the negative shear
    // moves it to the right. One em above the baseline at an em of 20, the lean is 0.2 * 20 = 4.
    cairo_matrix_init(&sideways, emX_, 0, -slant * emY_, emY_, 0, 0);
    // Upright glyphs of vertical text: the glyph's x runs against v, its y along u.
    cairo_matrix_t upright;
    cairo_matrix_init(&upright, 0, -emX_, emY_, slant * emX_, 0, 0);
    // The middle of the cell, measured upward from the baseline: an ascent of 22 and a descent of
    // 6 put it 8 above.
    double columnCentre = (metrics_.tmAscent - metrics_.tmDescent) / 2.0;

    cairo_glyph_t run[kGlyphBatch];
    int runLength = 0;
    bool runUpright = false;
    // A printed page keeps the characters behind the glyphs, so that its text can be searched
    // and copied: one cluster of one glyph per character.
    bool withText = cairo_surface_has_show_text_glyphs(cairo_get_target(cr));
    // UTF-8 needs at most four bytes per character, so a full batch fits.
    char runText[kGlyphBatch * 4];
    int runBytes = 0;
    cairo_text_cluster_t clusters[kGlyphBatch];
    // The font matrix holds for a whole call, so a run contains glyphs of one orientation. An
    // empty run is skipped, which covers text that starts with an upright glyph.
    auto flush = [&] {
        if (runLength == 0)
            return;
        cairo_set_font_matrix(cr, runUpright ? &upright : &sideways);
        if (withText)
            cairo_show_text_glyphs(cr, runText, runBytes, run, runLength, clusters, runLength,
                                   cairo_text_cluster_flags_t(0));
        else
            cairo_show_glyphs(cr, run, runLength);
        runLength = 0;
        runBytes = 0;
    };

    double pen = 0;
    for (int i = 0; i < count;) {
        int length = 1;
        const GlyphInfo& info = GlyphAt(text + i, count - i, &length);
        // Flush before the new glyph is stored: the old run must go out with its own orientation,
        // and a full batch has no room left in the arrays.
        if (info.upright != runUpright || runLength == kGlyphBatch) {
            flush();
            runUpright = info.upright;
        }
        if (withText) {
            uint16_t code = length == 2 ? (uint16_t)(text[i] * 256 + text[i + 1]) : text[i];
            clusters[runLength].num_bytes = pn::text::WriteUtf8(TextDecoder::ToUnicode(IsShiftJis(), code), runText + runBytes);
            runBytes += clusters[runLength].num_bytes;
            clusters[runLength].num_glyphs = 1;
        }
        cairo_glyph_t& glyph = run[runLength++];
        glyph.index = info.glyph;
        if (info.upright) {
            int originX = 0, originY = 0;
            file_->VerticalOrigin(info.glyph, &originX, &originY);
            // This cancels the offset that the upright matrix gives the vertical origin, so that
            // point lands at the pen on the column's centre line. With originX 500 of 1000 units,
            // emX_ 20 and a centre of 8, y is -(8 - 10) = 2, and the matrix then takes off 10,
            // giving -8.
            glyph.x = pen + originY * emY_ / units;
            glyph.y = -(columnCentre - originX * emX_ / units);
        } else {
            glyph.x = pen;
            glyph.y = 0;
        }
        pen += StepOf(info, advances, i, length, extra);
        i += length;
    }
    // The last run is still waiting in the arrays when the text ends.
    flush();

    // Positions count upward from the baseline and v runs downward, so the sign flips. An
    // underline at -100 with thickness 50, at 1000 units and an em of 20, is 1 high with its top
    // at round(2 - 0.5) = 2. The line spans the whole pen advance and must be filled before the
    // text's frame is restored.
    auto line = [&](int position, int thickness) {
        double height = std::max(1.0, std::round(thickness * emY_ / units));
        double top = std::round(-position * emY_ / units - height / 2);
        cairo_rectangle(cr, 0, top, pen, height);
        cairo_fill(cr);
    };
    if (request_.lfUnderline)
        line(design.underlinePosition, design.underlineThickness);
    if (request_.lfStrikeOut)
        line(design.strikeoutPosition, design.strikeoutThickness);
    cairo_restore(cr);
    return pen;
}

RealisedFont::~RealisedFont()
{
    if (inkFont_)
        cairo_scaled_font_destroy(inkFont_);
}

double RealisedFont::StepOf(const GlyphInfo& info, const INT* advances, int at, int length, int extra)
{
    if (!advances)
        return info.advance + extra;
    // Given advances replace both the font's own advance and the extra. Entries of 12 for a lead
    // byte and 8 for its trail byte move the pen by 20.
    return advances[at] + (length == 2 ? advances[at + 1] : 0);
}

bool RealisedFont::OnePassInk(const BYTE* text, int count, const INT* advances, int extra, cairo_rectangle_int_t* ink)
{
    // The box is worked out along an unturned baseline from glyph ink alone, so turned or lined
    // text is refused. On any false return the caller's rectangle is left untouched.
    if (request_.lfUnderline || request_.lfStrikeOut || EscapementRadians() != 0 || count <= 0)
        return false;
    if (!inkFont_) {
        cairo_font_face_t* face = file_ ? file_->CairoFace(synthBold_) : nullptr;
        if (!face)
            return false;
        cairo_matrix_t sideways, device;
        // This must stay the same matrix as the sideways one in Draw, or the measured ink would
        // not match the drawn glyphs.
        cairo_matrix_init(&sideways, emX_, 0, -(synthItalic_ ? ItalicSlant : 0) * emY_, emY_, 0, 0);
        cairo_matrix_init_identity(&device);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        inkFont_ = cairo_scaled_font_create(face, &sideways, &device, options);
        cairo_font_options_destroy(options);
    }
    // Cairo reports a failed creation through an object in an error state rather than a null
    // pointer. The object is kept, so later calls fail here as well.
    if (cairo_scaled_font_status(inkFont_) != CAIRO_STATUS_SUCCESS)
        return false;
    double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    bool inked = false;
    int glyphs = 0;
    double pen = 0;
    for (int i = 0; i < count; ++glyphs) {
        int length = 1;
        const GlyphInfo& info = GlyphAt(text + i, count - i, &length);
        // The 65th character would begin a second batch, so it is refused before being measured.
        if (info.upright || glyphs == kGlyphBatch)
            return false;
        // Extents are stored about the glyph's own origin, without the pen, so the cached values
        // serve at any place in any text.
        if (!info.inkKnown) {
            const cairo_glyph_t glyph{info.glyph, 0, 0};
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(inkFont_, &glyph, 1, &extents);
            if (cairo_scaled_font_status(inkFont_) != CAIRO_STATUS_SUCCESS)
                return false;
            info.inkLeft = float(extents.x_bearing), info.inkTop = float(extents.y_bearing);
            info.inkRight = float(extents.x_bearing + extents.width), info.inkBottom = float(extents.y_bearing + extents.height);
            info.inkKnown = true;
        }
        // Blank glyphs such as spaces move the pen without widening the box. The first inked glyph
        // sets the bounds outright, since joining it to the initial zeros would pull the origin
        // into the box.
        if (info.inkRight > info.inkLeft && info.inkBottom > info.inkTop) {
            if (!inked)
                inkLeft = inkRight = pen + info.inkLeft, inkTop = info.inkTop, inkBottom = info.inkBottom, inked = true;
            inkLeft = std::min(inkLeft, pen + info.inkLeft), inkRight = std::max(inkRight, pen + info.inkRight);
            inkTop = std::min(inkTop, double(info.inkTop)), inkBottom = std::max(inkBottom, double(info.inkBottom));
        }
        pen += StepOf(info, advances, i, length, extra);
        i += length;
    }
    // Two pixels more on every side for the rounding of the glyphs' pictures and their places.
    const double left = std::floor(inkLeft) - 2, top = std::floor(inkTop) - 2;
    // Ink from 1.3 to 9.2 gives a left of 1 - 2 = -1 and a right of 10 + 2 = 12, so the width is
    // 13. Text without ink still succeeds, with a 4 by 4 box around the origin.
    const double right = std::ceil(inkRight) + 2;
    const double bottom = std::ceil(inkBottom) + 2;
    const double limit = 1 << 24;
    // Bounds within 2 to the 24th keep the conversions and differences below inside the int range.
    // Written as a negated test, it also turns away NaN, for which every comparison is false.
    if (!(left > -limit && top > -limit && right < limit && bottom < limit))
        return false;
    *ink = cairo_rectangle_int_t{int(left), int(top), int(right - left), int(bottom - top)};
    return true;
}
