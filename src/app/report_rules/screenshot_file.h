// Saving a screen capture as a JPEG file in the screenshot folder. Free of toolkit code so it is
// tested headless.
#pragma once

#include "platform/jpeg_file.h"

#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace zelvar {

struct SavedScreenshot {
    // The JPEG file written; after a failure the file, or the folder, that could not be written;
    // empty when there was no picture to write.
    std::string path;
    std::error_code error; // why no JPEG was written
};

// Writes the picture as a JPEG file into `folder` under the name the capture time gives
// (screenshotFileName); a name already taken gets the next free suffix, so no capture replaces
// another. When nothing could be written, no file is left behind and the error says why.
SavedScreenshot saveScreenshot(const std::string& folder, const std::tm& time,
                               const RgbImage& image);

// Why a report has no picture, for the user, naming the screenshot as `shownPath`: the view was
// not captured (no path), the JPEG could not be written (an error), or it was written but cannot
// be read.
std::string pictureProblem(const SavedScreenshot& shot, std::string_view shownPath);

} // namespace zelvar
