// An export run on a worker while a window shows how far it has come and offers "Cancel": the
// program's windows keep drawing and answering however long the export takes, and take no other
// input meanwhile.
#pragma once

#include "data/exports/height_export.h"

#include <cstddef>
#include <functional>
#include <string>

struct ExportProgress {
    std::string reason; // why nothing was written; empty when written
    bool cancelled = false;
};

// Shows the modal window "Export Heights" with "Writing NAME" (the name of `destination`), a
// bar from 0 to 100 % of `points` and the button "Cancel" (its close box cancels too), runs
// `write` on a worker and returns once it has ended. `write` reports its progress to the watch
// it is given, which asks it to stop once "Cancel" is pressed. When no worker can be started
// (memory short), `write` runs here without the window. A failed allocation of `write` is its
// reason "Cannot allocate memory".
ExportProgress
writeWithProgress(const std::string& destination, std::size_t points,
                  const std::function<std::string(const zelvar::ExportWatch&)>& write);
