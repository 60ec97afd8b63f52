#pragma once
// Texts of variable-text values as Shift-JIS bytes, so that cases compare with literals.
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

#include <string>

// Takes the codes (freed here); double-byte codes give two bytes, all others one. Null gives
// "<null>".
inline std::string TakeCodesText(CharCode* codes)
{
    if (codes == nullptr)
        return "<null>";
    std::string bytes;
    for (const CharCode* code = codes; *code != 0; ++code)
    {
        if (*code >= 0x8000)
            bytes += static_cast<char>(*code >> 8);
        bytes += static_cast<char>(*code & 0xFF);
    }
    FreeBlock(codes);
    return bytes;
}
