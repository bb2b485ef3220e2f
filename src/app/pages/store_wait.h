// Store operations run on a worker thread while the GUI thread goes on handling the toolkit's
// events, so a slow or silent database server never stops the windows from drawing and
// answering. One runs at a time: while it runs, the pages take no action (each entry to them
// asks storeBusy), so the page that waits stays as it is until its outcome is known.
#pragma once

#include <functional>
#include <type_traits>

namespace zelvar {

// Runs `operation` on a worker and returns once it has ended, handling events meanwhile. The
// toolkit's thread support must be on (Fl::lock, as the program's start does).
void runBesideEvents(const std::function<void()>& operation);

// Whether an operation is running.
bool storeBusy();

// Runs the store operation beside the events and gives its outcome. What it reads of the pages
// must not change meanwhile: texts of inputs are copied into it.
template <typename Operation> std::invoke_result_t<Operation> awaitStore(Operation&& operation) {
    std::invoke_result_t<Operation> outcome{};
    runBesideEvents([&] { outcome = operation(); });
    return outcome;
}

} // namespace zelvar
