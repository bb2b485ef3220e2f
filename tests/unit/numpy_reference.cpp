/*
 * Runs the numpy reference scripts for the tests and hands back their numbers. Each public
 * function writes its jobs' inputs as raw binary files into one TempFolder and describes the jobs
 * in a JSON manifest named jobs.json in that folder. It then spawns the configured Python on a
 * script with the manifest's path, waits for it, and reads each job's float64 output back through
 * readDoubles. The folder lives until the results are read, since every path in the manifest
 * points into it. A failed spawn, an abnormal end or a nonzero exit status fails the calling test
 * through EXPECT_EQ, and the result list then stays empty because the read loops stop on a nonzero
 * status.
 */
#include "tests/unit/numpy_reference.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawn is given this so the Python child inherits the test's environment; it is declared
// here because the POSIX headers included need not declare it.
extern char** environ;

namespace testsupport {

namespace {

// The shortest text that reads back as the same float.
std::string floatText(float value) {
    // 32 characters leave room for the longest shortest-form text std::to_chars produces for a
    // float, so the conversion cannot run out of space.
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

// Same as floatText for a double; used for a statistics job's factor, so the script reads back
// exactly the factor the test passed.
std::string doubleText(double value) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

// A two-element JSON array, e.g. {0.01f, 0.01f} gives "[0.01, 0.01]".
std::string pairText(const std::array<float, 2>& pair) {
    return "[" + floatText(pair[0]) + ", " + floatText(pair[1]) + "]";
}

// Wraps the path text in double quotes so it stands in the manifest as a JSON string.
std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Writes the values' in-memory bytes with no header or count, so the script must learn the element
// type and the grid size from the manifest.
template <typename Value>
void writeValues(const std::filesystem::path& path, const std::vector<Value>& values) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()),
              static_cast<std::streamsize>(values.size() * sizeof(Value)));
}

// Builds one manifest object; every file of job i is named job<i>.<suffix>, which is how the
// readers below find its outputs again. An "ffttest" job carries only its two output paths, while
// other kinds carry type, size, l1, l2, pixel and an out path. A "filter" job also writes its
// input grid first.
std::string jobText(const ReferenceJob& job, const TempFolder& folder, std::size_t index) {
    const std::string stem = "job" + std::to_string(index);
    if (job.kind == "ffttest") {
        return R"({"kind": "ffttest", "samples": )" + quoted(folder.file(stem + ".samples")) +
               R"(, "magnitudes": )" + quoted(folder.file(stem + ".magnitudes")) + "}";
    }
    std::string text = R"({"kind": ")" + job.kind + R"(", "type": ")" + job.type +
                       R"(", "width": )" + std::to_string(job.width) + R"(, "height": )" +
                       std::to_string(job.height) + R"(, "l1": )" + pairText(job.l1) +
                       R"(, "l2": )" + pairText(job.l2) + R"(, "pixel": )" + pairText(job.pixel) +
                       R"(, "out": )" + quoted(folder.file(stem + ".out"));
    if (job.kind == "filter") {
        writeValues(folder.file(stem + ".grid"), job.grid);
        text += R"(, "grid": )" + quoted(folder.file(stem + ".grid"));
    }
    return text + "}";
}

// The arguments are taken by value so that data() yields writable char pointers, which posix_spawn
// needs, and these stay valid until the child has been waited for. argv[0] is used as the
// executable's path as given, because posix_spawn does no PATH search. Returns the child's exit
// status, or -1 when it could not be started or did not exit normally.
int runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // WIFEXITED is false when the child ended on a signal, and such a child counts as a failure
    // too.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs the reference script on the manifest and reads each job's output; nothing when it fails.
std::vector<std::vector<double>> runReference(const char* script, const TempFolder& folder,
                                              const std::string& manifest, std::size_t jobs) {
    // Same flow as numpyReference, for a script other than the filter reference whose jobs each
    // leave exactly one .out file.
    std::ofstream(folder.file("jobs.json")) << manifest;
    const int status = runProgram({ZELVAR_NUMPY_PYTHON, script, folder.file("jobs.json").string()});
    EXPECT_EQ(status, 0) << "the numpy reference failed";
    std::vector<std::vector<double>> results;
    for (std::size_t i = 0; i < jobs && status == 0; ++i) {
        results.push_back(readDoubles(folder.file("job" + std::to_string(i) + ".out")));
    }
    return results;
}

} // namespace

std::vector<double> readDoubles(const std::filesystem::path& path) {
    // Opening at the end makes tellg report the file size, which gives the value count.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    // Integer division drops any trailing bytes too few for a whole double, e.g. a 20-byte file
    // yields two values.
    std::vector<double> values(static_cast<std::size_t>(in.tellg()) / sizeof(double));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(double)));
    return values;
}

// For "ffttest" jobs the two output files are joined, samples first, into one result vector; every
// other kind returns its .out file.
std::vector<std::vector<double>> numpyReference(const std::vector<ReferenceJob>& jobs) {
    const TempFolder folder;
    std::string manifest = "[";
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        manifest += (i > 0 ? ",\n" : "") + jobText(jobs[i], folder, i);
    }
    manifest += "]\n";
    std::ofstream(folder.file("jobs.json")) << manifest;

    const int status = runProgram(
        {ZELVAR_NUMPY_PYTHON, ZELVAR_FILTER_REFERENCE, folder.file("jobs.json").string()});
    EXPECT_EQ(status, 0) << "the numpy reference failed";
    std::vector<std::vector<double>> results;
    for (std::size_t i = 0; i < jobs.size() && status == 0; ++i) {
        const std::string stem = "job" + std::to_string(i);
        if (jobs[i].kind == "ffttest") {
            std::vector<double> values = readDoubles(folder.file(stem + ".samples"));
            const std::vector<double> magnitudes = readDoubles(folder.file(stem + ".magnitudes"));
            values.insert(values.end(), magnitudes.begin(), magnitudes.end());
            results.push_back(std::move(values));
        } else {
            results.push_back(readDoubles(folder.file(stem + ".out")));
        }
    }
    return results;
}

// Writes each job's grid, picking the 16-bit samples when any are present and the float64 heights
// otherwise. The "type" field ("i2" or "f8") then tells the script how to read those bytes.
std::vector<std::vector<double>> statisticsReference(const std::vector<StatisticsJob>& jobs) {
    const TempFolder folder;
    std::string manifest = "[";
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const StatisticsJob& job = jobs[i];
        const std::filesystem::path grid = folder.file("job" + std::to_string(i) + ".grid");
        // Only the emptiness of samples decides the grid's type, so a job with both samples and
        // heights ignores its heights.
        const bool sixteenBits = !job.samples.empty();
        if (sixteenBits) {
            writeValues(grid, job.samples);
        } else {
            writeValues(grid, job.heights);
        }
        manifest += (i > 0 ? ",\n" : "") + std::string(R"({"grid": )") + quoted(grid) +
                    R"(, "type": ")" + (sixteenBits ? "i2" : "f8") + R"(", "factor": )" +
                    doubleText(job.factor) + R"(, "out": )" +
                    quoted(folder.file("job" + std::to_string(i) + ".out")) + "}";
    }
    return runReference(ZELVAR_STATISTICS_REFERENCE, folder, manifest + "]\n", jobs.size());
}

} // namespace testsupport
