// Runs one job on several threads at once and waits for all of them.
#pragma once

#include <cstdint>
#include <functional>

namespace zelvar {

// Calls job(k) for k = 0 .. workers - 1, each on a thread of its own, and returns once all have
// finished. A job whose thread cannot be started runs on the calling thread instead.
void runOnWorkers(int workers, const std::function<void(int)>& job);

// The part [first, end) of `items` that worker k of `workers` takes: equal parts of
// items / workers, the last worker also taking the remainder.
struct WorkerShare {
    int64_t first = 0;
    int64_t end = 0;
};
WorkerShare shareOf(int64_t items, int workers, int k);

} // namespace zelvar
