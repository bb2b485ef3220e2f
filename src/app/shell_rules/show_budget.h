// Whether the viewer can show a grid in the memory it has: checked before a result is loaded, so
// a grid too large for the model and its GL buffers is refused with a message instead of failing
// half-way. Free of toolkit widgets so it is tested headless.
#pragma once

#include <cstdint>

namespace zelvar {

// Bytes the viewer needs to show a grid of `width` x `height`: the heights as doubles, then per
// mesh cell the positions, colours and normals (18 floats each). Saturates
// at the largest int64 instead of overflowing; 0 for an empty or negative size.
int64_t bytesToShow(int64_t width, int64_t height);

bool fitsToShow(int64_t width, int64_t height, int64_t availableBytes);

} // namespace zelvar
