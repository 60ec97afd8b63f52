#pragma once
// The lines the layer breaks a text into, and the marks a line of Japanese text may not begin or
// end with, listed here on their own to check the breaker against.

#include "platform/fonts/TextDevice.h"
#include "platform/fonts/TextLineBreaker.h"
#include "platform/win32/Win32.h"

#include <string>
#include <vector>

// The text (Shift-JIS) as DrawTextA would lay it out with the font selected in `dc`.
inline std::vector<std::string> LinesOf(HDC dc, const std::string& text, int width, UINT format)
{
    const std::vector<BYTE> bytes(text.begin(), text.end());
    std::vector<std::string> lines;
    for (const TextLine& line : TextLineBreaker::Break(TextDevice::SelectedFont(dc), bytes, format, width, 0))
        lines.push_back(text.substr(size_t(line.start), size_t(line.length)));
    return lines;
}

// The Shift-JIS characters of a text, each one or two bytes.
inline std::vector<std::string> CharactersOf(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) && i + 1 < text.size() ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

inline bool OneOf(const std::string& character, const std::string& marks)
{
    for (const std::string& mark : CharactersOf(marks))
        if (mark == character) return true;
    return false;
}

inline bool BeginsWithClosingMark(const std::string& line)
{
    static const std::string marks =
        "、。，．・：；？！ヽヾゝゞ々ー」』）］｝〕〉》】’”"
        "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        "｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ"
        ")]},.:;?!";
    return !line.empty() && OneOf(CharactersOf(line).front(), marks);
}

inline bool EndsWithOpeningMark(const std::string& line)
{
    static const std::string marks = "「『（［｛〔〈《【‘“｢([{";
    return !line.empty() && OneOf(CharactersOf(line).back(), marks);
}
