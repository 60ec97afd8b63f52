#pragma once
// The clipboard's formats as other programs exchange them: text as UTF-8 with LF line ends,
// pictures as PNG or BMP files. Everything that comes from outside is checked before the program
// sees it: text is converted character by character, pictures must be sound DIBs whose every
// part lies inside the data, private bytes go into a block of exactly their size.

#include "platform/win32/Types.h"

#include <string>
#include <string_view>

namespace pn::controls {

class ClipboardConversion {
public:
    // CF_TEXT (CP932 up to its NUL or the end of the data) as UTF-8, CR LF given as LF. Bytes that
    // are no CP932 character become "?", counted in `replaced` when given.
    static std::string TextToUtf8(std::string_view cp932, size_t* replaced = nullptr);
    // UTF-8 as CF_TEXT: CP932 with CR LF line ends and a closing NUL, up to the first NUL. A
    // character CP932 cannot hold, and a byte that is not UTF-8, becomes "?", counted.
    static std::string Utf8ToText(std::string_view utf8, size_t* replaced = nullptr);

    // A packed DIB in the canonical form the program reads: a 40-byte header, the colour table
    // of 4-byte entries (bit counts up to 8), the bits right behind. False for anything damaged:
    // a header, table or image that does not lie inside the data, or a picture the layer cannot
    // draw.
    static bool CheckDib(std::string_view dib, std::string& canonical);
    static bool BmpToDib(std::string_view bmp, std::string& dib);
    static bool PngToDib(std::string_view png, std::string& dib);
    static bool DibToBmp(std::string_view dib, std::string& bmp);
    static bool DibToPng(std::string_view dib, std::string& png);

    // Private bytes from elsewhere: larger than this they are refused.
    static constexpr size_t kMaxPrivateSize = size_t(256) << 20;

    // A movable global block holding exactly these bytes; null when it cannot be made.
    static HGLOBAL ToGlobal(std::string_view bytes);
    // The bytes of a global block, bounded by its size.
    static std::string FromGlobal(HGLOBAL handle);
};

}  // namespace pn::controls
