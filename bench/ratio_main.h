// The shared main of the benchmark binaries. Besides the usual console output it reports
// declared comparisons: for each one the line "ratio NAME VALUE", VALUE being the benchmark's
// real time per iteration divided by its baseline's, both from the same run. The lines go to
// standard output and, with --ratio-summary=FILE, are appended to FILE.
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

} // namespace bench
