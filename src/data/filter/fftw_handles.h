// Owners of FFTW's arrays and plans, so that every return path frees them.
#pragma once

#include <fftw3.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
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

// Plans made after this call spread their transforms over the machine's cores. Call it on the
// thread that plans (FFTW's planner is not thread-safe).
inline void planOnAllCores() {
    static std::once_flag threadsReady;
    static bool threadsWork = false;
    std::call_once(threadsReady, [] { threadsWork = fftw_init_threads() != 0; });
    if (threadsWork) {
        fftw_plan_with_nthreads(
            static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    }
}

// Arrays from FFTW's aligned allocator; null when the memory is not available.
inline FftwReals allocateReals(std::size_t count) {
    return FftwReals(fftw_alloc_real(count));
}
inline FftwComplexes allocateComplexes(std::size_t count) {
    return FftwComplexes(fftw_alloc_complex(count));
}

} // namespace zelvar
