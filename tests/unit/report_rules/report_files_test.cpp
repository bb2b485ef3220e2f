// The report's texts and the files it writes: the date, time and screenshot names, the report's
// name, the screenshot JPEG and its folder, the trace file and the PDF document.
#include "app/report_rules/debug_log.h"
#include "app/report_rules/report_document.h"
#include "app/report_rules/report_texts.h"
#include "app/report_rules/screenshot_file.h"
#include "app/shell_rules/output_folders.h"
#include "tests/support/calendar_time.h"
#include "tests/support/full_disk.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedVariable;
// Short name for building a std::tm from year, month, day, hour, minute and second.
constexpr auto at = &testsupport::calendarTime;

// Reads the whole file, byte for byte, into a string.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cases show the base name joining second + 1, minute + 1, hour, day, month and the year's
// last two digits, none zero-padded. For 5/3/2021 14:07:09 that is 10, 8, 14, 5, 3, 21, giving
// "108145321". The date is day/month/year, and only the minutes are padded to two digits.
TEST(ReportTexts, DateTimeAndScreenshotNamesWithoutLeadingZeros) {
    struct Case {
        std::tm time;
        const char* date;
        const char* clock;
        const char* screenshot;
    };
    const Case cases[] = {
        {at(2021, 3, 5, 14, 7, 9), "Date: 5/3/2021", "Time: 14:07:9", "108145321"},
        {at(2021, 3, 5, 9, 5, 7), "Date: 5/3/2021", "Time: 9:05:7", "8695321"},
        {at(2030, 12, 31, 0, 59, 59), "Date: 31/12/2030", "Time: 0:59:59", "60600311230"},
        {at(2024, 1, 1, 23, 10, 0), "Date: 1/1/2024", "Time: 23:10:0", "111231124"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::reportDateText(c.time), c.date);
        EXPECT_EQ(zelvar::reportTimeText(c.time), c.clock);
        EXPECT_EQ(zelvar::screenshotBaseName(c.time), c.screenshot);
    }
    // Times whose numbers run together alike share a base name; the files still differ.
    EXPECT_EQ(zelvar::screenshotBaseName(at(2021, 3, 5, 14, 10, 0)),
              zelvar::screenshotBaseName(at(2021, 3, 5, 14, 0, 10)));
    // Index 0 gives the bare base name and index 1 adds "-2", so the extra file at index n gets
    // suffix n + 1.
    EXPECT_EQ(zelvar::screenshotFileName("108145321", 0), "108145321.jpg");
    EXPECT_EQ(zelvar::screenshotFileName("108145321", 1), "108145321-2.jpg");
}

// Each page line is built from the capture time, the result's path, the view's scale, the two crop
// fields and the open result.
TEST(ReportTexts, PageLinesFromTheViewAndTheCropFields) {
    const zelvar::ReportTexts texts = zelvar::reportTexts(
        at(2021, 3, 5, 14, 7, 9), "/data/run 4/sample.res", 2.5f, "-1.5\xC2\xB5m", "12.3\xC2\xB5m",
        zelvar::ReportResult{"door panel",
                             zelvar::arealStatistics(std::array{1.0, 2.0, 3.0, 6.0})});
    EXPECT_EQ(texts.date, "Date: 5/3/2021");
    EXPECT_EQ(texts.time, "Time: 14:07:9");
    // Only the path's last component is shown.
    EXPECT_EQ(texts.fileName, "sample.res");
    // The scale is written with one decimal, so 1.0f gives "1.0x" as well.
    EXPECT_EQ(texts.scale, "Scaling: 2.5x");
    EXPECT_EQ(texts.cropMin, "Crop Min: -1.5");
    EXPECT_EQ(texts.cropMax, "Crop Max: 12.3");
    EXPECT_EQ(texts.partName, "Part: door panel");
    // Mean 3: deviations -2, -1, 0, 3; written as the Statistics window writes them.
    const std::vector<std::string> statistics = {
        "Points: 4",          "Mean: 3.00 \xC2\xB5m", "Sa: 1.50 \xC2\xB5m", "Sq: 1.87 \xC2\xB5m",
        "Sp: 3.00 \xC2\xB5m", "Sv: 2.00 \xC2\xB5m",   "Sz: 5.00 \xC2\xB5m", "Ssk: 0.69",
        "Sku: 2.00"};
    // With deviations -2, -1, 0 and 3: Sa = 6/4 = 1.50 and Sq = sqrt(14/4) = 1.87. Sz = Sp + Sv =
    // 3 + 2. Ssk = (27 - 8 - 1)/4 / 1.87³ = 4.5/6.55 = 0.69, and Sku = 98/4 / 3.5² = 2.00.
    EXPECT_EQ(texts.statistics, statistics);
    // A value that rounds to zero reads 0 there too.
    const zelvar::ReportTexts flat = zelvar::reportTexts(
        at(2021, 3, 5, 14, 7, 9), "a.res", 1.0f, "", "",
        zelvar::ReportResult{"p", zelvar::arealStatistics(std::array{1e-9, 3e-9})});
    // The mean 2e-9 prints as a bare "0" rather than "0.00". The deviations ±1e-9 are symmetric,
    // so Ssk, the eighth line, is "0" as well.
    EXPECT_EQ(flat.statistics[1], "Mean: 0 \xC2\xB5m");
    EXPECT_EQ(flat.statistics[7], "Ssk: 0");

    struct Case {
        const char* path;
        const char* shown;
    };
    // Both "/" and "\" end a folder, and the last of either decides; an empty path stays empty.
    for (const Case& c :
         {Case{"sample.res", "sample.res"}, Case{"C:\\runs\\a.res", "a.res"},
          Case{"/x\\y/z.res", "z.res"}, Case{"/x/y\\z.res", "z.res"}, Case{"", ""}}) {
        EXPECT_EQ(zelvar::reportFileNameText(c.path), c.shown) << c.path;
    }
}

// With no result open the page has the crop fields' own texts, cleaned alike, and no part or
// statistics.
TEST(ReportTexts, WithNoResultOpenThePageHasNoPartAndNoStatistics) {
    // No result is passed, so the part and statistics lines stay empty while the other lines are
    // still filled.
    const zelvar::ReportTexts texts =
        zelvar::reportTexts(at(2021, 3, 5, 9, 5, 7), "", 1.0f, "Minimum", "Maximum", std::nullopt);
    EXPECT_EQ(texts.time, "Time: 9:05:7");
    EXPECT_EQ(texts.fileName, "");
    EXPECT_EQ(texts.scale, "Scaling: 1.0x");
    // Only the lower-case m's of "Minimum" go, leaving "Miniu".
    EXPECT_EQ(texts.cropMin, "Crop Min: Miniu");
    EXPECT_EQ(texts.cropMax, "Crop Max: Maxiu");
    EXPECT_EQ(texts.partName, "");
    EXPECT_TRUE(texts.statistics.empty());
}

// The crop lines carry the field's text with every micro sign (in UTF-8 or as the lone Latin-1
// byte) and every lower-case "m" taken out, and nothing added.
TEST(ReportTexts, CropLinesCarryTheFieldTextWithoutMicroSignsAndLowerCaseM) {
    struct Case {
        const char* field;
        const char* line;
    };
    // "4.5mm" loses both m's, while "M3 µM" keeps its space and both upper-case M's.
    const Case cases[] = {
        {"12.3\xC2\xB5m", "Crop Min: 12.3"},
        {"12.3\xB5m", "Crop Min: 12.3"},
        {"12.3", "Crop Min: 12.3"},
        {"-0.25\xC2\xB5m", "Crop Min: -0.25"},
        {"4.5mm", "Crop Min: 4.5"},
        {"M3 \xC2\xB5M", "Crop Min: M3 M"},
        {"", "Crop Min: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::reportCropText("Crop Min: ", c.field), c.line) << c.field;
    }
    EXPECT_EQ(zelvar::reportCropText("Crop Max: ", "38.30\xC2\xB5m"), "Crop Max: 38.30");
}

TEST(ReportTexts, ANameThatEndsInPdfInAnyCaseIsKept) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    // The ".pdf" ending is compared without case and must include the dot: "apdf" gains ".pdf",
    // and an empty name becomes ".pdf".
    const Case cases[] = {
        {"/r/a", "/r/a.pdf"},
        {"/r/a.pdf", "/r/a.pdf"},
        {"/r/a.PDF", "/r/a.PDF"},
        {"/r/a.Pdf", "/r/a.Pdf"},
        {"/r/a.pdf.txt", "/r/a.pdf.txt.pdf"},
        {"/r/apdf", "/r/apdf.pdf"},
        {".pdf", ".pdf"},
        {"", ".pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::reportFileName(c.chosen), c.saved) << c.chosen;
    }
}

// With ZELVAR_SCREENSHOTS_DIR and USERPROFILE both unset, the folder is
// HOME/Documents/Zelvar_Reader/Screenshots/. When the variable is set, its value is used with a
// trailing "/" added.
TEST(ScreenshotFolder, UnderTheProfileOrWhereTheVariableSays) {
    {
        const ScopedVariable chosen("ZELVAR_SCREENSHOTS_DIR", std::nullopt);
        const ScopedVariable profile("USERPROFILE", std::nullopt);
        const ScopedVariable home("HOME", "/home/ana");
        EXPECT_EQ(zelvar::screenshotFolder(), "/home/ana/Documents/Zelvar_Reader/Screenshots/");
    }
    const ScopedVariable chosen("ZELVAR_SCREENSHOTS_DIR", "/tmp/shots");
    EXPECT_EQ(zelvar::screenshotFolder(), "/tmp/shots/");
}

// The first call creates the missing chain and prints "CHECK: 1". The second only reports that it
// exists. A plain file is refused as no directory, and a path below a file fails to be created and
// prints "CHECK: 0".
TEST(ScreenshotFolder, IsMadeWithItsParentsWhenMissing) {
    testsupport::TempFolder folder;
    const fs::path missing = folder.file("a") / "b" / "Screenshots";
    const fs::path plainFile = folder.file("plain");
    std::ofstream(plainFile) << "x";

    testing::internal::CaptureStdout();
    EXPECT_TRUE(zelvar::prepareOutputFolder(missing.string()));
    EXPECT_TRUE(zelvar::prepareOutputFolder(missing.string()));
    EXPECT_FALSE(zelvar::prepareOutputFolder(plainFile.string()));
    EXPECT_FALSE(zelvar::prepareOutputFolder((plainFile / "below").string()));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "CANNOT ACCESS: " + missing.string() + "\nCHECK: 1\n" + missing.string() +
                           " exists\n" + plainFile.string() + " is no directory\n" +
                           "CANNOT ACCESS: " + (plainFile / "below").string() + "\nCHECK: 0\n");
    EXPECT_TRUE(fs::is_directory(missing));
}

// A picture in which every pixel tells where it is.
zelvar::RgbImage gradient(int width, int height) {
    // Row by row, red grows with x and green with y, with blue fixed at 128. x * 255 / width stays
    // below 255.
    zelvar::RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {static_cast<unsigned char>(x * 255 / width),
                                 static_cast<unsigned char>(y * 255 / height), 128});
        }
    }
    return image;
}

// progressive starts true, so the test's not-progressive expectation can pass only after a real
// decode; read stays false on any failure.
struct JpegFacts {
    bool read = false;
    int width = 0;
    int height = 0;
    bool progressive = true;
    int components = 0;
};

// manager comes first, so the jpeg_error_mgr pointer libjpeg holds also points at the whole
// DecodeErrors.
struct DecodeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back into readJpeg.
[[noreturn]] void escapeDecoder(j_common_ptr info) {
    std::longjmp(reinterpret_cast<DecodeErrors*>(info->err)->escape, 1);
}

// Decodes the whole file, as a reader of the screenshot would.
JpegFacts readJpeg(std::FILE* file) {
    jpeg_decompress_struct info{};
    DecodeErrors errors{};
    JpegFacts facts;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = escapeDecoder;
    // setjmp returns nonzero only when escapeDecoder jumps here on a decode error. The decoder is
    // then destroyed and facts with read == false are returned.
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(info.output_width * 3);
    // Every scanline is read, so a truncated or corrupt file fails here and not only at its
    // header.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    facts = {true, static_cast<int>(info.output_width), static_cast<int>(info.output_height),
             info.progressive_mode != 0, info.num_components};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return facts;
}

// A file that cannot be opened gives the default facts, with read == false.
JpegFacts readJpeg(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    const JpegFacts facts = readJpeg(file);
    std::fclose(file);
    return facts;
}

// Both 14:10:00 and 14:00:10 give base name "111145321", so the later captures get "-2" and "-3".
// The folder is passed once without and twice with a trailing "/", and the same prefix results.
TEST(Screenshots, AreBaselineJpegsThatNeverReplaceEachOther) {
    testsupport::TempFolder folder;
    const std::string prefix = folder.path().string() + "/";
    // Three captures: two at times whose numbers run together alike, one in the same second.
    const std::string first =
        zelvar::saveScreenshot(folder.path().string(), at(2021, 3, 5, 14, 10, 0), gradient(64, 48))
            .path;
    const std::string second =
        zelvar::saveScreenshot(prefix, at(2021, 3, 5, 14, 0, 10), gradient(32, 16)).path;
    const std::string third =
        zelvar::saveScreenshot(prefix, at(2021, 3, 5, 14, 0, 10), gradient(8, 8)).path;

    EXPECT_EQ(first, prefix + "111145321.jpg");
    EXPECT_EQ(second, prefix + "111145321-2.jpg");
    EXPECT_EQ(third, prefix + "111145321-3.jpg");
    const JpegFacts facts = readJpeg(first);
    EXPECT_TRUE(facts.read);
    EXPECT_EQ(facts.width, 64);
    EXPECT_EQ(facts.height, 48);
    // The screenshot must be a baseline, three-component JPEG of the picture's own size.
    EXPECT_FALSE(facts.progressive);
    EXPECT_EQ(facts.components, 3);
    EXPECT_EQ(readJpeg(second).width, 32);
}

// An invalid picture reports the intended file path, while a missing folder or a folder that is a
// file reports the folder path itself.
TEST(Screenshots, WriteNothingAndSayWhyForAnEmptyPictureOrAFolderThatTakesNoFile) {
    testsupport::TempFolder folder;
    const std::tm time = at(2021, 3, 5, 14, 7, 9);
    const std::string plainFile = folder.file("plain").string();
    std::ofstream(plainFile) << "x";
    const std::string shot = folder.file("108145321.jpg").string();
    struct Case {
        const char* what;
        std::string folder;
        zelvar::RgbImage image;
        std::string path;
        std::errc error;
        std::string problem;
    };
    const Case cases[] = {
        {"empty picture", folder.path().string(), zelvar::RgbImage{}, shot,
         std::errc::invalid_argument,
         "the screenshot cannot be written to " + shot + ": Invalid argument"},
        {"pixels missing", folder.path().string(), zelvar::RgbImage{4, 4, {1, 2}}, shot,
         std::errc::invalid_argument,
         "the screenshot cannot be written to " + shot + ": Invalid argument"},
        {"folder missing", folder.file("missing").string(), gradient(4, 4),
         folder.file("missing").string(), std::errc::no_such_file_or_directory,
         "the screenshot cannot be written to " + folder.file("missing").string() +
             ": No such file or directory"},
        {"folder is a file", plainFile, gradient(4, 4), plainFile, std::errc::not_a_directory,
         "the screenshot cannot be written to " + plainFile + ": Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const zelvar::SavedScreenshot saved = zelvar::saveScreenshot(c.folder, time, c.image);
        EXPECT_EQ(saved.path, c.path);
        EXPECT_EQ(saved.error, c.error);
        EXPECT_EQ(zelvar::pictureProblem(saved, saved.path), c.problem);
        // After each case only "plain" is left in the folder, so a failure writes no file and no
        // partial file.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"plain"});
    }
    // With no path, the problem is the capture itself; with a path and no error, it is the reading
    // of that path.
    EXPECT_EQ(zelvar::pictureProblem({}, ""), "the view could not be captured");
    EXPECT_EQ(zelvar::pictureProblem({"/s/1.jpg", {}}, "/s/1.jpg"),
              "the screenshot /s/1.jpg cannot be read");

    // A full disk: the encoder's write fails with the system's reason.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Every write to /dev/full fails with ENOSPC, which writeJpeg must return as
    // no_space_on_device.
    EXPECT_EQ(zelvar::writeJpeg(full, gradient(256, 256)), std::errc::no_space_on_device);
    std::fclose(full);
}

// The log is "debug-report.txt" in the current folder, so the test moves into a temporary folder
// and moves back at the end.
TEST(DebugLog, TheFirstLineOfARunEmptiesTheFileAndLaterLinesAppend) {
    testsupport::TempFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    std::ofstream("debug-report.txt") << "an earlier run\n";
    writeDebugLog("\n####PDF ROUTINE CALLED ####");
    writeDebugLog("Creating page_1");
    EXPECT_EQ(contentOf("debug-report.txt"), "\n####PDF ROUTINE CALLED ####\nCreating page_1\n");
    // An empty line still adds its newline.
    writeDebugLog("");
    EXPECT_EQ(contentOf("debug-report.txt"), "\n####PDF ROUTINE CALLED ####\nCreating page_1\n\n");
    fs::current_path(before);
}

TEST(ReportDocument, PrintsLibraryErrorsWithTheirFullCodesAndSavesWithoutAMissingPicture) {
    testsupport::TempFolder folder;
    zelvar::ReportDocument document;
    // created() confirms the PDF library document exists before any page is added.
    ASSERT_TRUE(document.created());
    document.addPage();
    document.writeTexts(zelvar::reportTexts(at(2021, 3, 5, 14, 7, 9), "/r/a.res", 2.5f,
                                            "1.0\xC2\xB5m", "2.0\xC2\xB5m", {}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.drawPicture(folder.file("missing.jpg").string()));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The file cannot be opened: HPDF_FILE_OPEN_ERROR with the system's error number.
    EXPECT_EQ(printed, "ERROR: error_no=1017, detail_no=2\n");

    const fs::path saved = folder.file("report.pdf");
    // save returns an error_code, and an empty one means success. The PDF is still written,
    // without an image, after the failed drawPicture.
    EXPECT_FALSE(document.save(saved.string()));
    const std::string pdf = contentOf(saved);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);

    // A missing parent folder makes save fail with no_such_file_or_directory.
    EXPECT_EQ(document.save(folder.file("missing/report.pdf").string()),
              std::errc::no_such_file_or_directory);
}

TEST(ReportDocument, OnAFullDiskKeepsTheReplacedReportAndLeavesNoPartOfANewOne) {
    testsupport::TempFolder shots;
    testsupport::TempFolder folder;
    zelvar::ReportDocument document;
    document.addPage();
    ASSERT_TRUE(document.drawPicture(
        zelvar::saveScreenshot(shots.path().string(), at(2021, 3, 5, 14, 7, 9), gradient(300, 200))
            .path));
    const fs::path old = folder.file("old.pdf");
    std::ofstream(old, std::ios::binary) << "the old report";
    // Starts from the system's write calls and replaces only write with
    // testsupport::writeUntilFull. That function accepts writeRoom bytes and then fails as on a
    // full disk.
    zelvar::WriteCalls full = zelvar::systemWriteCalls();
    full.write = testsupport::writeUntilFull;
    // The disk is full at once, or after a part of the report.
    for (const std::size_t room : {std::size_t{0}, std::size_t{1000}}) {
        // Saving over the old report and saving to a new name must both leave old.pdf unchanged
        // and nothing else in the folder.
        for (const fs::path& destination : {old, folder.file("new.pdf")}) {
            SCOPED_TRACE(destination.filename().string() + ", room " + std::to_string(room));
            testsupport::writeRoom = room;
            const std::error_code error = document.save(destination.string(), full);
            EXPECT_EQ(error, std::errc::no_space_on_device);
            EXPECT_EQ(zelvar::reportFailureText(destination.string(), error),
                      "The report cannot be written to " + destination.string() +
                          ": No space left on device");
            EXPECT_EQ(contentOf(old), "the old report");
            EXPECT_EQ(folder.names(), std::vector<std::string>{"old.pdf"});
        }
    }
}

// A 300 x 40 screenshot checks that a strongly wide picture is still drawn.
TEST(ReportDocument, DrawsAScreenshotOfAnyProportions) {
    testsupport::TempFolder folder;
    const std::string shot =
        zelvar::saveScreenshot(folder.path().string(), at(2021, 3, 5, 14, 7, 9), gradient(300, 40))
            .path;
    ASSERT_FALSE(shot.empty());
    zelvar::ReportDocument document;
    document.addPage();
    EXPECT_TRUE(document.drawPicture(shot));
    const fs::path saved = folder.file("report.pdf");
    EXPECT_FALSE(document.save(saved.string()));
    const std::string pdf = contentOf(saved);
    // /DCTDecode means the JPEG data is embedded in the PDF as JPEG, and /Width 300 is the
    // screenshot's own width.
    EXPECT_NE(pdf.find("/Filter [ /DCTDecode ]"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 300"), std::string::npos);
}

} // namespace
