#pragma once
// One font file opened once for the whole process: its FreeType face, its HarfBuzz font for the vertical
// forms and its cairo font faces (plain and emboldened) for drawing.
#include <cstdint>
#include <string>

typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;

struct FaceDesignMetrics {
    int unitsPerEm = 1000;
    int winAscent = 880;      // above the baseline, font units
    int winDescent = 120;     // below the baseline, font units, positive
    int maxAdvance = 1000;
    int underlinePosition = -100;   // negative: below the baseline
    int underlineThickness = 50;
    int strikeoutPosition = 300;
    int strikeoutThickness = 50;
    int panoseFamily = 0;
    int panoseSerif = 0;
    bool hasVertical = false;
};

class FontFile {
public:
    // The file opened once and kept until exit; null when FreeType cannot open it.
    static FontFile* Open(const std::string& path, int index);

    FT_Face Face() const { return face_; }
    hb_font_t* Shaper() const { return shaper_; }
    cairo_font_face_t* CairoFace(bool embolden);
    const FaceDesignMetrics& Design() const { return design_; }
    const std::string& Path() const { return path_; }

    uint32_t GlyphOf(uint32_t unicode) const;
    // The glyph written in vertical text: the 'vert' form where the font has one.
    uint32_t VerticalGlyphOf(uint32_t unicode) const;
    int HorizontalAdvance(uint32_t glyph) const;   // font units
    int VerticalAdvance(uint32_t glyph) const;     // font units
    // Offset from the horizontal origin to the vertical origin (top centre), font units, y upward.
    void VerticalOrigin(uint32_t glyph, int* x, int* y) const;

private:
    FontFile() = default;
    std::string path_;
    FT_Face face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    cairo_font_face_t* cairoFaces_[2] = {nullptr, nullptr};
    FaceDesignMetrics design_;
};
