#pragma once
// A font asked for by face, height and character set at normal weight, as the font tests and
// benchmarks ask for their faces.

#include <cstring>

#include "platform/win32/Fonts.h"

inline LOGFONTA FontRequest(const char* face, LONG height, BYTE charset = SHIFTJIS_CHARSET)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}
