// Owners of FFTW's arrays and plans, so that every return path frees them.
#pragma once

#include <fftw3.h>

#include <cstddef>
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

// Arrays from FFTW's aligned allocator; null when the memory is not available.
inline FftwReals allocateReals(std::size_t count) {
    return FftwReals(fftw_alloc_real(count));
}
inline FftwComplexes allocateComplexes(std::size_t count) {
    return FftwComplexes(fftw_alloc_complex(count));
}

} // namespace zelvar
