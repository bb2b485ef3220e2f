// Every writer of the user's files under the file-size limit (setrlimit), with SIGXFSZ ignored as
// the program does at start-up: the write fails like one on a full disk, the message names the
// file and says "File too large", the file it would replace stays byte for byte, and nothing is
// left behind.
#include "app/report_rules/report_document.h"
#include "app/report_rules/report_texts.h"
#include "app/report_rules/screenshot_file.h"
#include "app/shell_rules/result_copy.h"
#include "data/filter/filter_output.h"
#include "tests/support/calendar_time.h"
#include "tests/support/res_writer.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far smaller than what each writer writes.
constexpr rlim_t limitBytes = 8 * 1024;

// Lowers the file-size limit of this process and ignores the signal it raises, while in scope.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : formerHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &former);
        rlimit lowered = former;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &former);
        std::signal(SIGXFSZ, formerHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    void (*formerHandler)(int);
    rlimit former{};
};

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Noise compresses badly: its JPEG is far larger than the limit.
zelvar::RgbImage noise(int width, int height) {
    std::mt19937 random(7);
    zelvar::RgbImage image{width, height, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::generate(image.pixels.begin(), image.pixels.end(),
                  [&] { return static_cast<unsigned char>(random()); });
    return image;
}

TEST(FileSizeLimit, EveryWriterFailsWithTheFileAndTheReasonAndLeavesNothingBehind) {
    testsupport::TempFolder sources;
    testsupport::TempFolder folder;
    const std::tm time = testsupport::calendarTime(2021, 3, 5, 14, 7, 9);

    std::vector<double> heights(200 * 100);
    std::iota(heights.begin(), heights.end(), 0.0);
    const fs::path result = sources.file("open.res");
    testsupport::writeResFile(result, testsupport::doubleGridFile(200, 100, heights));

    // The report's picture is written before the limit is lowered.
    const std::string picture =
        zelvar::saveScreenshot(sources.path().string(), time, noise(200, 150)).path;
    ASSERT_FALSE(picture.empty());
    zelvar::ReportDocument document;
    document.addPage();
    ASSERT_TRUE(document.drawPicture(picture));

    const testsupport::ScopedVariable filterFolder("ZELVAR_FILTER_DIR", folder.path().string());
    const std::string filterText(64 * 1024, '7');

    // Each writer writes into the folder and returns what it tells the user.
    using Writer = std::function<std::string(const fs::path& destination)>;
    struct Case {
        const char* what;
        std::string name; // of the file written, which the test makes beforehand when it is kept
        bool replaces;
        Writer write;
    };
    const Case cases[] = {
        {"copy", "old.res", true,
         [&](const fs::path& destination) {
             const zelvar::CopyReport report =
                 zelvar::copyResultFile(result.string(), destination.string());
             return zelvar::copyReportText(report, destination.string());
         }},
        {"report", "old.pdf", true,
         [&](const fs::path& destination) {
             const std::error_code error = document.save(destination.string());
             return error ? zelvar::reportFailureText(destination.string(), error) : "";
         }},
        {"screenshot", "108145321.jpg", false,
         [&](const fs::path&) {
             const zelvar::SavedScreenshot shot =
                 zelvar::saveScreenshot(folder.path().string(), time, noise(200, 150));
             return shot.error ? zelvar::pictureProblem(shot, shot.path) : "";
         }},
        {"filter output", "fg_export.csv", true,
         [&](const fs::path&) {
             testing::internal::CaptureStdout();
             zelvar::writeFilterOutput("fg_export.csv", filterText);
             return testing::internal::GetCapturedStdout();
         }},
    };
    const std::string oldContents = "what the user had";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path destination = folder.file(c.name);
        if (c.replaces) {
            std::ofstream(destination, std::ios::binary) << oldContents;
        }
        std::string told;
        {
            const FileSizeLimit limit(limitBytes);
            told = c.write(destination);
        }
        EXPECT_NE(told.find(destination.string() + ": File too large"), std::string::npos) << told;
        if (c.replaces) {
            EXPECT_EQ(contentOf(destination), oldContents);
            EXPECT_EQ(folder.names(), std::vector<std::string>{c.name});
            fs::remove(destination);
        } else {
            EXPECT_TRUE(fs::is_empty(folder.path()));
        }
    }
}

} // namespace
