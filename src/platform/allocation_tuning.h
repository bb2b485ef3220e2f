// How the C library hands out the large blocks the viewer lives on: the height grid, the mesh
// buffers of the GL driver and its per-draw work space, hundreds of megabytes for a full-size
// result. Fresh memory costs a page fault per 4 KiB page the first time it is written, which
// dominates opening a large result, so large blocks are backed by transparent huge pages where
// the kernel gives them on request, and freed large blocks are kept for reuse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The kernel's transparent huge page mode: "always", "madvise" or "never" (also when unknown).
const char* hugePageMode();

// The C library settings (the GLIBC_TUNABLES value `tunables`, null when unset) to start again
// with under the kernel's huge page `mode`, or nothing when the program runs on as started: the
// huge-page setting goes first, so it survives the C library cutting the variable's copy in the
// process's original environment at the first ':', and the settings given are kept after it. A
// huge-page setting given already, whatever its value, is the user's choice.
std::optional<std::string> tunablesToRestartWith(const char* tunables, std::string_view mode);

// Call first in main, before anything is written or allocated in bulk. Serves the main thread's
// blocks of every size from the heap and keeps its top, up to 1 GiB, for reuse; under an
// address-space limit every thread allocates from that heap. Where huge pages
// come on request, the C library must be told so in its environment when the process starts: the
// program then starts itself again, once, with that setting (and `argv` unchanged); nothing else
// changes.
void tuneAllocations(char** argv);

} // namespace zelvar
