// Where a GL driver keeps the stores of its buffers, which decides whether making the process's
// heap resident ahead of a new store pays (heap_prefault.h).
#pragma once

#include <string_view>

namespace zelvar {

// Whether the driver named `renderer` (its GL_RENDERER string) allocates buffer stores from the
// process's own heap: Mesa's software rasterizers do; a GPU driver keeps them in memory of its
// own, where a prefault of the heap would only take memory for nothing.
inline bool storesInProcessHeap(std::string_view renderer) {
    return renderer.find("llvmpipe") != std::string_view::npos ||
           renderer.find("softpipe") != std::string_view::npos;
}

} // namespace zelvar
