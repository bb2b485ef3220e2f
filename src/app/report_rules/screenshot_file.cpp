#include "app/report_rules/screenshot_file.h"

#include "app/report_rules/report_texts.h"
#include "platform/files.h"

#include <cstdio>

namespace zelvar {

namespace {

// Far more captures than one second can take.
constexpr int nameAttempts = 1000;

} // namespace

std::string saveScreenshot(const std::string& folder, const std::tm& time, const RgbImage& image) {
    const std::string baseName = screenshotBaseName(time);
    std::optional<NewFile> made = createNewFile(
        folder, [&](int attempt) { return screenshotFileName(baseName, attempt); }, nameAttempts);
    if (!made) {
        return "";
    }
    const bool written = writeJpeg(made->file.get(), image);
    const bool closed = std::fclose(made->file.release()) == 0;
    if (!written || !closed) {
        std::remove(made->path.c_str());
        return "";
    }
    return made->path;
}

} // namespace zelvar
