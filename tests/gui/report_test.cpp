// The report button in the running shell, with its chooser cancelled: the trace of every step in
// its order, no report written, and the screenshot kept as a JPEG and on the clipboard.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/report/pdf_report.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace shelltest::results;
using testsupport::ScopedVariable;

// Each cancelled report appends this trace to debug-report.txt, with an empty filename line before
// the cancel and a closing rule of 73 '=' characters and a blank line.
const std::string cancelledReportTrace = "\n####PDF ROUTINE CALLED ####\n"
                                         "Creating page_1\n"
                                         "Beginning text on Page_1\n"
                                         "Finished writing to Page_1\n"
                                         "Taking Screenshot\n"
                                         "#### SCREENSHOT ROUTINE CALLED ####\n"
                                         "{### END OF SCREENSHOT ###}\n"
                                         "Loading screenshot from JPEG...\n"
                                         "Screenshot loaded\n"
                                         "Creating File Chooser\n"
                                         "Adding File Filter\n"
                                         "Displaying File Chooser\n"
                                         "Copying Filename to Char*\n"
                                         "Filename is : \n"
                                         "\n"
                                         "No Filename given, cancelling operation\n"
                                         "Freeing HPDF memory\n"
                                         "Memory Free Successfull\n"
                                         "Deconstructing File Chooser\n" +
                                         std::string(73, '=') + "\n\n";

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when the folder is missing or is not a directory, so a shots folder that was never made
// counts zero files; the order of entries is unspecified.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

bool isJpeg(const fs::path& file) {
    // rfind from position 0 only matches at the start, so the content must begin with these three
    // bytes, besides having the .jpg extension.
    return file.extension() == ".jpg" && contentOf(file).rfind("\xFF\xD8\xFF", 0) == 0;
}

TEST(Report, ACancelledChooserWritesNoReportButKeepsTheScreenshotAndTracesEveryStepInOrder) {
    // The toolkit's own chooser runs in the toolkit's event loop, where the timer closes it.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    testsupport::TempFolder work;
    // Without USERPROFILE the screenshots go below HOME.
    const ScopedVariable profile("USERPROFILE", std::nullopt);
    const ScopedVariable home("HOME", work.path().string());
    // The default screenshot folder below HOME, which the first report has to create.
    const fs::path shots = work.path() / "Documents/Zelvar_Reader/Screenshots";
    const fs::path plainFile = work.file("plain");
    // A plain file whose path the third case offers as the screenshot folder; its content must
    // come through untouched.
    std::ofstream(plainFile) << "in the way";
    const fs::path before = fs::current_path();
    // The report writes debug-report.txt and any PDF to the working directory, so both land in the
    // temporary folder; the line below stands for a file left by an earlier run.
    fs::current_path(work.path());
    std::ofstream("debug-report.txt") << "an earlier run\n";

    mainUi.mainWindow->position(0, 60);
    shelltest::showAndSettle(mainUi.mainWindow);
    openFile(writeSlope(work.file("slope.res")));

    struct Case {
        const char* what;
        std::optional<std::string> shotsVariable; // ZELVAR_SCREENSHOTS_DIR
        std::string folderLine;                   // what the capture prints of its folder
        std::size_t shotsKept;
    };
    const std::string shotsFolder = shots.string() + "/";
    // Cases run in order and share state: the first creates the folder (CHECK: 1), the second
    // finds it and adds a second JPEG, the third gets "/" appended to the file path, cannot use it
    // (CHECK: 0) and leaves the count at 2.
    const Case cases[] = {
        {"the first report makes the folder", std::nullopt,
         "CANNOT ACCESS: " + shotsFolder + "\nCHECK: 1\n", 1},
        {"a second report appends", std::nullopt, shotsFolder + " exists\n", 2},
        {"a folder that is a file takes no JPEG", plainFile.string(),
         "CANNOT ACCESS: " + plainFile.string() + "/\nCHECK: 0\n", 2},
    };
    std::string expectedTrace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no value the variable is unset, so the screenshots go to the default folder under
        // HOME.
        const ScopedVariable chosen("ZELVAR_SCREENSHOTS_DIR", c.shotsVariable);
        // The timer closes the file chooser once it shows, which is the cancel; it must start
        // before the report and stop after it.
        closeModalWindows();
        testing::internal::CaptureStdout();
        pdfReport_cb(nullptr, nullptr);
        const std::string printed = testing::internal::GetCapturedStdout();
        stopClosingModalWindows();
        EXPECT_NE(printed.find("cropMaxFormat:63.80\xC2\xB5m\n"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.folderLine), std::string::npos) << printed;

        expectedTrace += cancelledReportTrace;
        // The earlier run's line is gone after the first report, and each report adds one trace,
        // so the file holds n traces after n cases.
        EXPECT_EQ(contentOf("debug-report.txt"), expectedTrace);
        const std::vector<fs::path> kept = filesIn(shots);
        EXPECT_EQ(kept.size(), c.shotsKept);
        for (const fs::path& file : kept) {
            EXPECT_TRUE(isJpeg(file)) << file;
        }
        EXPECT_EQ(contentOf(plainFile), "in the way");
        // The screenshot reaches the clipboard even in the third case, where no JPEG is kept.
        EXPECT_TRUE(Fl::clipboard_contains(Fl::clipboard_image));
    }
    // A cancelled chooser must leave no PDF anywhere in the working folder.
    for (const fs::path& file : filesIn(work.path())) {
        EXPECT_NE(file.extension(), ".pdf") << file;
    }
    // Restores the working directory before the temporary folder is removed.
    fs::current_path(before);
}

} // namespace
