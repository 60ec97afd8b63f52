#pragma once
// Plays metafile bits on a DC. The bits may come from a file or another program, so every
// record is checked against its own size and the block before a parameter is read, object
// indexes against the table the header declares, and DIBs inside records against the record.

#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pn::gdi {

class MetafilePlayer {
public:
    explicit MetafilePlayer(HDC hdc) : hdc_(hdc) {}
    ~MetafilePlayer();
    MetafilePlayer(const MetafilePlayer&) = delete;
    MetafilePlayer& operator=(const MetafilePlayer&) = delete;

    // True when the walk ended at the end record, or at the block's end after a whole record.
    bool Play(const uint8_t* bits, size_t size);

    // Whether the header describes a metafile of this size at all.
    static bool HeaderFits(const uint8_t* bits, size_t size);

private:
    struct Slot {
        bool used = false;
        HGDIOBJ object = nullptr;  // none for kinds that are not played (palettes, regions)
        bool isFont = false;       // fonts are made when selected, at the mapping then in force
        LOGFONTA font{};
    };

    void PlayRecord(uint16_t function);
    // Parameter i as a signed or unsigned word; 0 past the record (callers check Has first).
    int S(size_t i) const { return i < words_ ? int(int16_t(params_[i * 2] | (params_[i * 2 + 1] << 8))) : 0; }
    unsigned U(size_t i) const { return i < words_ ? unsigned(params_[i * 2] | (params_[i * 2 + 1] << 8)) : 0; }
    DWORD U32(size_t i) const { return DWORD(U(i)) | (DWORD(U(i + 1)) << 16); }
    bool Has(size_t count) const { return words_ >= count; }
    const uint8_t* Bytes(size_t fromWord) const { return params_ + fromWord * 2; }

    // The slot taken, or none when the table is full (the object is then deleted).
    Slot* AddObject(HGDIOBJ object);
    void SelectFont(const LOGFONTA& font);
    void SelectSlot(unsigned index);
    void DeleteSlot(unsigned index);
    void PlayCurve(uint16_t function);
    void PlayRoundRect();
    void PlayText(bool extended);
    void PlayPolyPolygon();
    void PlayDib(uint16_t function);

    HDC hdc_;
    const uint8_t* params_ = nullptr;
    size_t words_ = 0;
    std::vector<Slot> slots_;
    std::vector<HGDIOBJ> realisedFonts_;
    int savedLevels_ = 0;
    int baseLevel_ = 0;
};

}  // namespace pn::gdi
