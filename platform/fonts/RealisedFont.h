#pragma once
// A font description realised at one device resolution: the face file chosen for it, its text metrics in
// device units, and a glyph cache with each character's glyph and advance. Realised fonts are shared by
// every font object and device context that asks for the same description, and live until exit.
#include "platform/fonts/TextDecoder.h"
#include "platform/win32/Fonts.h"

#include <memory>

class FontFile;
struct CatalogFace;
typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
struct _cairo_rectangle_int;
typedef struct _cairo_rectangle_int cairo_rectangle_int_t;

struct GlyphInfo {
    uint32_t glyph = 0;
    int32_t advance = 0;     // device units along the text
    bool upright = false;    // a double-byte character of a vertical face: drawn upright in its vertical form
    bool ready = false;
    // Where the unturned glyph puts ink about its origin, device units; learnt at the first question.
    mutable bool inkKnown = false;
    mutable float inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

class RealisedFont {
public:
    ~RealisedFont();
    RealisedFont(const RealisedFont&) = delete;
    RealisedFont& operator=(const RealisedFont&) = delete;

    // The fixed-metrics measuring device: its resolution, its faces and its size for requests without one.
    static constexpr int FixedResolution = 360;
    static constexpr const char* FixedJapaneseFace = "Fixed Mincho";
    static constexpr const char* FixedLatinFace = "Fixed Latin";
    static constexpr LONG FixedDefaultEm = 60;

    // The shared realisation of a description at a resolution; null only when no face is installed at all.
    static RealisedFont* Realise(const LOGFONTA& request, int dpiX, int dpiY);
    // The realisation on the fixed-metrics measuring device: no font file, every number computable by hand.
    static RealisedFont* RealiseFixed(const LOGFONTA& request);

    const TEXTMETRICA& Metrics() const { return metrics_; }
    const char* Face() const { return face_; }        // the face really used, "@" first for a vertical twin
    bool IsVertical() const { return vertical_; }
    bool IsShiftJis() const { return metrics_.tmCharSet == SHIFTJIS_CHARSET; }
    const LOGFONTA& Request() const { return request_; }

    // The glyph of the character at text[0]; count >= 1, never read past it.
    const GlyphInfo& GlyphAt(const BYTE* text, int count, int* byteCount);
    // The glyph of a program character code (a byte, or lead * 256 + trail).
    const GlyphInfo& GlyphOfCode(uint16_t code);

    // Advance of count bytes, extra added after every character.
    int Extent(const BYTE* text, int count, int extra);

    // Draws the bytes with their baseline starting at (x, y), along the font's escapement, in the
    // current source of cr. advances, when given, hold one entry per byte (a lead byte's entry is added
    // to its character's). Underline and strike-out are drawn too; monochrome surfaces get no grey edges.
    // Returns the advance drawn.
    double Draw(cairo_t* cr, double x, double y, const BYTE* text, int count, const INT* advances, int extra,
                bool monochrome = false);
    // Where Draw puts ink for the bytes, about the start of the baseline in device units, when it
    // lays them on in one composite: unturned glyphs, no more than one batch of them, no underline
    // or strike-out (ink laid twice where two batches meet is rounded otherwise than ink laid
    // once). False for any other text.
    bool OnePassInk(const BYTE* text, int count, const INT* advances, int extra, cairo_rectangle_int_t* ink);

    // Rotation of the text direction, in radians counterclockwise on the device.
    double EscapementRadians() const;

private:
    // Glyphs shown by one call of cairo.
    static constexpr int kGlyphBatch = 64;

    RealisedFont() = default;
    // A step of the pen: the glyph's advance and the extra, or the caller's advances for its bytes.
    static double StepOf(const GlyphInfo& info, const INT* advances, int at, int length, int extra);
    bool Build(const LOGFONTA& request, int dpiX, int dpiY);
    void BuildFixed(const LOGFONTA& request);
    GlyphInfo& Slot(uint16_t code);
    void Fill(GlyphInfo& info, uint16_t code, int byteCount);

    LOGFONTA request_ = {};
    TEXTMETRICA metrics_ = {};
    char face_[LF_FACESIZE] = {};
    const CatalogFace* catalogFace_ = nullptr;
    FontFile* file_ = nullptr;        // null for fixed metrics
    int fixedSingleWidth_ = 0;
    int fixedDoubleWidth_ = 0;
    bool vertical_ = false;
    bool synthBold_ = false;
    bool synthItalic_ = false;
    double emX_ = 0;    // device units per em, across and along the glyphs
    double emY_ = 0;
    GlyphInfo singleBytes_[256];
    std::unique_ptr<GlyphInfo[]> doubleBytePages_[256];
    // The unturned glyphs as Draw shows them, asked for their ink; made at the first question.
    cairo_scaled_font_t* inkFont_ = nullptr;
};
