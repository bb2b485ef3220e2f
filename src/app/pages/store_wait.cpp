#include "app/pages/store_wait.h"

#include <FL/Fl.H>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zelvar {

namespace {

// Operations running; the program's exit waits for none to be left.
std::atomic<int> running{0};

// A worker still writing when the program quits would meet the store's connection being torn
// down; the exit waits for it, which the operations' own time limits keep short.
void waitForRunningOperations() {
    for (int left = running.load(); left != 0; left = running.load()) {
        running.wait(left);
    }
}

} // namespace

void runBesideEvents(const std::function<void()>& operation) {
    assert(!storeBusy() && "a page action started while another waits for the store");
    static std::once_flag exitWaits;
    std::call_once(exitWaits, [] { std::atexit(waitForRunningOperations); });
    std::atomic<bool> done{false};
    running.fetch_add(1);
    std::thread worker([&] {
        operation();
        done.store(true);
        Fl::awake();
        running.fetch_sub(1);
        running.notify_all();
    });
    // Until the worker's wake-up: the plain Fl::wait() would return at once while no window
    // is shown.
    constexpr double forever = 1e20;
    while (!done.load()) {
        Fl::wait(forever);
    }
    worker.join();
}

bool storeBusy() {
    return running.load() != 0;
}

} // namespace zelvar
