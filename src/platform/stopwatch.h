// Wall-clock time of a stage, for the timing lines the program writes on standard output.
#pragma once

#include <chrono>

namespace zelvar {

class Stopwatch {
  public:
    // Whole milliseconds since the stopwatch was made.
    long long milliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }
    // The same, with its fraction.
    double fractionalMilliseconds() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
};

} // namespace zelvar
