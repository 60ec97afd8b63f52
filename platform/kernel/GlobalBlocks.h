#pragma once
// What the layer knows of global memory blocks, for checks of data handed in by pointer.

#include <cstddef>

namespace pn::kernel {

// The bytes readable from `pointer` to the end of the live global block it lies in, or
// SIZE_MAX when it lies in none.
size_t GlobalBlockExtent(const void* pointer);

}  // namespace pn::kernel
