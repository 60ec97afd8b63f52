#pragma once
// The installed typefaces as the program sees them: one entry per family found by fontconfig, named in
// CP932 (the Japanese name where the font has one), with its charset, family, pitch and style files.
#include "platform/win32/Fonts.h"

#include <string>
#include <vector>

class FontFile;

struct CatalogFace {
    char face[LF_FACESIZE] = {};  // CP932, NUL-terminated, never beginning with '@' or '$'
    bool japanese = false;        // covers Japanese: reported as SHIFTJIS_CHARSET, has an "@" twin
    bool serif = false;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;    // FF_ROMAN, FF_SWISS or FF_MODERN
    BYTE charset = ANSI_CHARSET;
    // Style files: regular, bold, italic, bold italic; empty when the family has none of that style.
    std::string files[4];
    int indices[4] = {};
    LONG enumHeight = 0;          // cell height and average width at the enumeration size
    LONG enumWidth = 0;

    FontFile* StyleFile(bool bold, bool italic, bool* synthBold, bool* synthItalic) const;
};

class FontCatalog {
public:
    // The catalog of this process, built on first use.
    static const FontCatalog& Instance();

    const std::vector<CatalogFace>& Faces() const { return faces_; }
    // The face named exactly so (case-insensitive, without "@"), or null.
    const CatalogFace* FindFace(const char* face) const;
    // The face that realises a request: the named face when installed and able to show the charset, else
    // its alias, else an installed face of the same charset and family. Never null while any face exists.
    const CatalogFace* Resolve(const LOGFONTA& request, bool* vertical) const;
    // The enumeration record of a face or its vertical twin.
    LOGFONTA EnumLogFont(const CatalogFace& face, bool vertical) const;
    // The default Japanese face (stock system font, empty requests).
    const CatalogFace* DefaultJapaneseFace() const;

    // Font names written on Windows documents and settings, and the installed faces that stand for them.
    static const char* AliasTarget(const char* face);

private:
    FontCatalog();
    void Load();
    const CatalogFace* Substitute(bool japanese, BYTE family, BYTE pitch) const;
    std::vector<CatalogFace> faces_;
};
