/*
 * XORs the bytes of the owner's address into a seed, then mixes in the name byte by byte, keeping
 * eight bits.
 */
#include "foundation/OwnedNameHash.h"

#include <cstddef>

uint8_t HashOwnedName(const void* owner, const char* name)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(owner);
    unsigned h = 0;
    for (size_t i = 0; i < sizeof address; ++i)
        h ^= (address >> (8 * i)) & 0xFF;
    for (const char* c = name; *c != 0; ++c)
        h = (h ^ (h << 3) ^ static_cast<unsigned char>(*c)) & 0xFF;
    return static_cast<uint8_t>(h);
}
