// Saving a screen capture as a JPEG file in the screenshot folder. Free of toolkit code so it is
// tested headless.
#pragma once

#include "platform/jpeg_file.h"

#include <ctime>
#include <string>

namespace zelvar {

// Writes the picture as a JPEG file into `folder` under the name the capture time gives
// (screenshotFileName); a name already taken gets the next free suffix, so no capture replaces
// another. Returns the file's path, or an empty text when nothing could be written (no file is
// left behind then).
std::string saveScreenshot(const std::string& folder, const std::tm& time, const RgbImage& image);

} // namespace zelvar
