// Owners of FFTW's arrays and plans, so that every return path frees them.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace zelvar {

struct FftwFree {
    void operator()(void* memory) const { fftw_free(memory); }
};
struct FftwPlanDestroy {
    void operator()(fftw_plan plan) const { fftw_destroy_plan(plan); }
};

using FftwReals = std::unique_ptr<double[], FftwFree>;
using FftwComplexes = std::unique_ptr<fftw_complex[], FftwFree>;
using FftwPlan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, FftwPlanDestroy>;

// Room one worker of a threaded transform may take: its stack and the heap of its own the C
// library may reserve for it.
inline constexpr std::size_t workerStackBytes = std::size_t{2} << 20;
inline constexpr int64_t workerBytes = int64_t{workerStackBytes} + (int64_t{64} << 20);

// The threads for a transform when `spareBytes` are left beside its arrays: one per core, but
// only as many workers as that memory holds (at least the calling thread).
int threadsThatFit(int64_t spareBytes);

// Plans made after this call split their transforms into `threads` parts (at least one). Call it
// on the thread that plans (FFTW's planner is not thread-safe). The parts run on threads started
// for each parallel loop; a part whose thread cannot be started runs on the calling thread, so
// a shortage of threads never leaves a transform waiting for a worker that does not exist.
void planWithThreads(int threads);

// FFTW's parallel loop: job i is `work(jobData + i * jobSize)`, job 0 on the calling thread and
// each other one on a thread of its own where one can be started; returns when all are done.
void runParallelJobs(void* (*work)(char*), char* jobData, std::size_t jobSize, int jobs);

// Arrays from FFTW's aligned allocator; null when the memory is not available.
inline FftwReals allocateReals(std::size_t count) {
    return FftwReals(fftw_alloc_real(count));
}
inline FftwComplexes allocateComplexes(std::size_t count) {
    return FftwComplexes(fftw_alloc_complex(count));
}

} // namespace zelvar
