#pragma once
// The installed typefaces as the program sees them: one entry per family found by fontconfig, named in
// CP932 (the Japanese name where the font has one), with its charset, family, pitch and style files.
// Names and files come from fontconfig's cache; a face's file is opened only when the face is first
// asked for, so that start-up does not read every installed font.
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

private:
    friend class FontCatalog;
    enum class Reading { NotYet, Usable, Unusable };
    Reading reading = Reading::NotYet;  // whether the regular file has been read for the fields above
    int order = 0;                      // fontconfig family order: of faces with one name, the first counts
    std::string allNames;               // every family name fontconfig knows, for telling serif from sans
};

class FontCatalog {
public:
    // The catalog of this process, built on first use.
    static const FontCatalog& Instance();
    // Starts asking fontconfig for the installed faces on a thread of its own, so that the first use
    // finds the answer ready. Only while no other thread of the process changes its locale.
    static void StartReading();

    // Every face, in byte order of the names. Reads each face's file the first time.
    const std::vector<const CatalogFace*>& Faces() const;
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
    const CatalogFace* FindUsable(const char* face) const;
    // Reads the face's regular file for its pitch, family and enumeration size; false when it cannot be read.
    bool Complete(CatalogFace& face) const;
    // Faces found by fontconfig, sorted by name; those whose file cannot be read are never handed out.
    mutable std::vector<CatalogFace> found_;
    mutable std::vector<const CatalogFace*> listed_;
    mutable bool listedAll_ = false;
};
