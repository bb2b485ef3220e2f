#include "bench/ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A comparison of two benchmarks' times, or, with a counter named, the ratio a benchmark
// reports in that counter.
struct RatioDeclaration {
    std::string name;
    std::string benchmark;
    std::string baseline;
    std::string counter;
};

// Filled by the static Ratio objects of the benchmark files, before main runs.
std::vector<RatioDeclaration>& declaredRatios() {
    static std::vector<RatioDeclaration> ratios;
    return ratios;
}

struct Timing {
    double realSeconds = 0.0;
    double iterations = 0.0;
};

// A benchmark's name with its arguments, without the suffixes of its run options (min_time,
// real_time, threads ...), which may change without the benchmark changing.
std::string plainName(const benchmark::BenchmarkReporter::Run& run) {
    const auto& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Shows every run through the reporter the command line chose and keeps the real time of each
// benchmark's iteration runs (summed over repetitions).
class RecordingReporter : public benchmark::BenchmarkReporter {
  public:
    explicit RecordingReporter(benchmark::BenchmarkReporter* display) : display(display) {}

    bool ReportContext(const Context& context) override { return display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Timing& timing = timings[plainName(run)];
                timing.realSeconds += run.real_accumulated_time;
                timing.iterations += static_cast<double>(run.iterations);
                for (const auto& [key, counter] : run.counters) {
                    counters[plainName(run)][key] = counter.value;
                }
            }
        }
        display->ReportRuns(runs);
    }

    void Finalize() override { display->Finalize(); }

    std::optional<double> secondsPerIteration(const std::string& name) const {
        const auto found = timings.find(name);
        if (found == timings.end() || found->second.iterations == 0.0) {
            return std::nullopt;
        }
        return found->second.realSeconds / found->second.iterations;
    }

    // The last value a benchmark reported for a counter.
    std::optional<double> counterValue(const std::string& name, const std::string& key) const {
        const auto found = counters.find(name);
        if (found == counters.end() || !found->second.contains(key)) {
            return std::nullopt;
        }
        return found->second.at(key);
    }

  private:
    benchmark::BenchmarkReporter* display;
    std::map<std::string, Timing> timings;
    std::map<std::string, std::map<std::string, double>> counters;
};

// What a ratio divides: the two times, or the reported ratio by 1.
std::pair<std::optional<double>, std::optional<double>>
ratioTerms(const RecordingReporter& recorded, const RatioDeclaration& ratio) {
    if (ratio.counter.empty()) {
        return {recorded.secondsPerIteration(ratio.benchmark),
                recorded.secondsPerIteration(ratio.baseline)};
    }
    return {recorded.counterValue(ratio.benchmark, ratio.counter), 1.0};
}

// Removes --ratio-summary=FILE from the arguments and returns FILE.
std::optional<std::string> takeSummaryPath(int& argc, char** argv) {
    constexpr std::string_view flag = "--ratio-summary=";
    std::optional<std::string> path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(flag)) {
            path = std::string(argument.substr(flag.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return path;
}

std::string ratioLine(const std::string& name, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return "ratio " + name + " " + text;
}

// Prints every declared ratio and appends it to the summary file; false when a ratio lacks one
// of its timings or the summary cannot be written.
bool reportRatios(const RecordingReporter& recorded, const std::optional<std::string>& summary) {
    std::ofstream out;
    if (summary) {
        out.open(*summary, std::ios::app);
        if (!out) {
            std::cerr << "cannot append to " << *summary << '\n';
            return false;
        }
    }
    bool complete = true;
    for (const RatioDeclaration& ratio : declaredRatios()) {
        const auto [measured, baseline] = ratioTerms(recorded, ratio);
        if (!measured || !baseline || *baseline <= 0.0) {
            std::cerr << "ratio " << ratio.name << ": no value for " << ratio.benchmark << " or "
                      << (ratio.counter.empty() ? ratio.baseline : ratio.counter) << '\n';
            complete = false;
            continue;
        }
        const std::string line = ratioLine(ratio.name, *measured / *baseline);
        std::cout << line << '\n';
        if (summary) {
            out << line << '\n';
        }
    }
    return complete && (!summary || out.flush());
}

} // namespace

namespace bench {

Ratio::Ratio(std::string name, std::string benchmark, std::string baseline) {
    declaredRatios().push_back({std::move(name), std::move(benchmark), std::move(baseline), {}});
}

CounterRatio::CounterRatio(std::string name, std::string benchmark, std::string counter) {
    declaredRatios().push_back({std::move(name), std::move(benchmark), {}, std::move(counter)});
}

} // namespace bench

int main(int argc, char** argv) {
    const std::optional<std::string> summary = takeSummaryPath(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reportRatios(reporter, summary) ? 0 : 1;
}
