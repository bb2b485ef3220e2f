// Whether the viewer can show a grid in the memory it has: checked before a result is loaded, so
// a grid too large for the model and its GL buffers is refused with a message instead of failing
// half-way. Free of toolkit widgets so it is tested headless.
#pragma once

#include <cstdint>

namespace zelvar {

// Bytes the viewer needs at least to show a grid of `width` x `height`: the heights as doubles,
// then the smallest mesh it draws the grid with (the full mesh, or above the point budget the
// subsample it draws when the full mesh does not fit): per point its position, colour and
// normal, per cell its indices and those of the coarser moving mesh.
// Saturates at the largest int64 instead of overflowing; 0 for an empty or negative size.
int64_t bytesToShow(int64_t width, int64_t height);

bool fitsToShow(int64_t width, int64_t height, int64_t availableBytes);

// Bytes the view takes beyond the mesh the first time it is shown, on a machine of `cores`
// cores: the GL driver's libraries, threads and draw work, and the text renderers' glyphs.
int64_t viewStartBytes(int64_t cores);

} // namespace zelvar
