// The shared main of the benchmark binaries. Besides the usual console output it reports
// declared comparisons: for each one the line "ratio NAME VALUE", VALUE being the benchmark's
// real time per iteration divided by its baseline's, both from the same run (or a ratio the
// benchmark reports as a counter). The lines go to standard output and, with
// --ratio-summary=FILE, are appended to FILE.
#pragma once

#include <string>

namespace bench {

// Declares one comparison; define it at namespace scope next to the two benchmarks:
//     const bench::Ratio readRatio{"read_f64", "resRead/f64", "plainRead/f64"};
// Benchmark names are the names the console shows without the suffixes of the run options
// ("/min_time:...", "/real_time", "/threads:..."), that is the registered name and arguments.
struct Ratio {
    Ratio(std::string name, std::string benchmark, std::string baseline);
};

// Declares a comparison the benchmark works out itself and reports as one of its counters
// (state.counters), for two things it times in turn within the same run:
//     const bench::CounterRatio r{"name", "layouts", "new_vs_old"};
// The line is "ratio NAME VALUE", VALUE being the counter.
struct CounterRatio {
    CounterRatio(std::string name, std::string benchmark, std::string counter);
};

} // namespace bench
