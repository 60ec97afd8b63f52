#include "platform/fonts/FontFile.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <memory>

namespace {

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            return (FT_Library) nullptr;
        return made;
    }();
    return library;
}

// Font files stay open until the process ends: glyphs drawn by cairo keep referring to them.
std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>>& OpenFiles()
{
    static auto* files = new std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>>();
    return *files;
}

} // namespace

FontFile* FontFile::Open(const std::string& path, int index)
{
    auto& files = OpenFiles();
    auto key = std::make_pair(path, index);
    auto found = files.find(key);
    if (found != files.end())
        return found->second.get();
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face)
            FT_Done_Face(face);
        files[key] = nullptr;
        return nullptr;
    }
    std::unique_ptr<FontFile> file(new FontFile());
    file->path_ = path;
    file->face_ = face;
    FaceDesignMetrics& design = file->design_;
    design.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    design.maxAdvance = face->max_advance_width;
    design.hasVertical = FT_HAS_VERTICAL(face);
    design.winAscent = face->ascender;
    design.winDescent = -face->descender;
    design.underlinePosition = face->underline_position;
    design.underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : design.unitsPerEm / 20;
    design.strikeoutPosition = design.unitsPerEm * 3 / 10;
    design.strikeoutThickness = design.underlineThickness;
    if (auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2); os2 && os2->version != 0xFFFF) {
        // Windows takes the cell from the OS/2 Windows ascent and descent.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            design.winAscent = os2->usWinAscent;
            design.winDescent = os2->usWinDescent;
        }
        if (os2->yStrikeoutSize > 0) {
            design.strikeoutPosition = os2->yStrikeoutPosition;
            design.strikeoutThickness = os2->yStrikeoutSize;
        }
        design.panoseFamily = os2->panose[0];
        design.panoseSerif = os2->panose[1];
    }
    // HarfBuzz reads the file itself, in font units (its default scale is the em).
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* shapingFace = hb_face_create(blob, (unsigned)index);
    file->shaper_ = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_blob_destroy(blob);
    FontFile* result = file.get();
    files[key] = std::move(file);
    return result;
}

cairo_font_face_t* FontFile::CairoFace(bool embolden)
{
    cairo_font_face_t*& made = cairoFaces_[embolden ? 1 : 0];
    if (!made) {
        made = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
        if (embolden)
            cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
    }
    return made;
}

uint32_t FontFile::GlyphOf(uint32_t unicode) const
{
    return unicode ? FT_Get_Char_Index(face_, unicode) : 0;
}

uint32_t FontFile::VerticalGlyphOf(uint32_t unicode) const
{
    if (!unicode)
        return 0;
    // Shaped alone, in vertical direction: HarfBuzz applies the 'vert' substitution and nothing joins across
    // characters, so widths stay additive.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, &unicode, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_shape(shaper_, buffer, nullptr, 0);
    unsigned int length = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
    uint32_t glyph = length == 1 ? info[0].codepoint : GlyphOf(unicode);
    hb_buffer_destroy(buffer);
    return glyph;
}

int FontFile::HorizontalAdvance(uint32_t glyph) const
{
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return (int)advance;
}

int FontFile::VerticalAdvance(uint32_t glyph) const
{
    if (!design_.hasVertical)
        return design_.unitsPerEm;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_VERTICAL_LAYOUT, &advance) != 0)
        return design_.unitsPerEm;
    return (int)advance;
}

void FontFile::VerticalOrigin(uint32_t glyph, int* x, int* y) const
{
    hb_position_t originX = 0, originY = 0;
    hb_font_get_glyph_v_origin(shaper_, glyph, &originX, &originY);
    *x = originX;
    *y = originY;
}
