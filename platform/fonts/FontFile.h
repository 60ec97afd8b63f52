#pragma once
// One font file opened once for the whole process: its FreeType face, its HarfBuzz font for the vertical
// forms and its cairo font faces (plain and emboldened) for drawing. What the font catalog and font
// metrics need of a file (its design metrics and a few advances) is kept in a small summary, remembered
// across runs in the user's cache folder, so that the faces themselves are read only when text needs them.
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

struct FontFileSummary {
    FaceDesignMetrics design;
    int xAdvance = -1;           // font units; -1 when the font has no 'x'
    int wideKanaAdvance = -1;    // of U+3042, font units; -1 when the font has none
    bool equalAsciiAdvances = false;  // every printable ASCII glyph it has advances alike
};

class FontFile {
public:
    // The file opened once and kept until exit; null when FreeType cannot open it.
    static FontFile* Open(const std::string& path, int index);
    // Writes the summaries learnt in this process to the cache folder, when there are new ones.
    static void SaveSummaries();

    // The FreeType face, read on first use; null when the file cannot be read any more.
    FT_Face Face() const;
    cairo_font_face_t* CairoFace(bool embolden);  // null without a face
    const FaceDesignMetrics& Design() const { return summary_.design; }
    const FontFileSummary& Summary() const { return summary_; }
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
    bool ReadFace() const;
    std::string path_;
    int index_ = 0;
    mutable bool faceRead_ = false;
    mutable FT_Face face_ = nullptr;
    mutable hb_font_t* shaper_ = nullptr;
    cairo_font_face_t* cairoFaces_[2] = {nullptr, nullptr};
    FontFileSummary summary_;
};
