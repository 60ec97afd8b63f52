#pragma once
// The one-byte hash of a table entry keyed by a name and the object it belongs to.
#include <cstdint>

// The owner's address folded to one byte starts the hash, so that equal names of two owners tend
// to fall in different buckets.
uint8_t HashOwnedName(const void* owner, const char* name);
