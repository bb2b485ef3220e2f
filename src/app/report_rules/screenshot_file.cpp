/*
 * Writes one capture into a file that did not exist before, named from the capture time, and turns
 * the outcome into the message the report shows. Errors are read from errno, so errno is cleared
 * before each step whose failure is read.
 */
#include "app/report_rules/screenshot_file.h"

#include "app/report_rules/report_texts.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>

namespace zelvar {

namespace {

// Far more captures than one second can take.
constexpr int nameAttempts = 1000;

std::error_code lastError() {
    // A failure that left errno at 0 still reads as EIO, so it is never mistaken for success.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

} // namespace

SavedScreenshot saveScreenshot(const std::string& folder, const std::tm& time,
                               const RgbImage& image) {
    const std::string baseName = screenshotBaseName(time);
    errno = 0;
    std::optional<NewFile> made = createNewFile(
        folder, [&](int attempt) { return screenshotFileName(baseName, attempt); }, nameAttempts);
    if (!made) {
        return {folder, lastError()};
    }
    std::error_code error = writeJpeg(made->file.get(), image);
    errno = 0;
    // Some file systems report a failed write only when the file is closed.
    if (std::fclose(made->file.release()) != 0 && !error) {
        error = lastError();
    }
    if (error) {
        // A failed write or close removes the partial file, so no file is left behind.
        std::remove(made->path.c_str());
    }
    return {made->path, error};
}

std::string pictureProblem(const SavedScreenshot& shot, std::string_view shownPath) {
    if (shot.path.empty()) {
        return "the view could not be captured";
    }
    if (shot.error) {
        return "the screenshot cannot be written to " + std::string(shownPath) + ": " +
               shot.error.message();
    }
    return "the screenshot " + std::string(shownPath) + " cannot be read";
}

} // namespace zelvar
