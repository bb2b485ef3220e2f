/*
 * Runs a job once per worker index on its own thread, or inline when no thread can be started,
 * then joins them; shareOf splits a count into contiguous ranges for those indices.
 */
#include "view/model/worker_threads.h"

#include <system_error>
#include <thread>
#include <vector>

namespace zelvar {

void runOnWorkers(int workers, const std::function<void(int)>& job) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int k = 0; k < workers; ++k) {
        try {
            threads.emplace_back(job, k);
        } catch (const std::system_error&) {
            job(k); // no thread to spare
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

WorkerShare shareOf(int64_t items, int workers, int k) {
    const int64_t part = items / workers;
    const int64_t first = k * part;
    // For 10 items over 3 workers, part is 3, giving [0, 3), [3, 6) and [6, 10).
    return {first, k + 1 == workers ? items : first + part};
}

} // namespace zelvar
