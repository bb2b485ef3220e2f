// Baseline JPEG files of RGB pictures (libjpeg), for the screenshots and the report's picture.
#pragma once

#include "platform/rgb_image.h"

#include <cstdio>
#include <system_error>

namespace zelvar {

// Writes the picture to the open file as a baseline JPEG and flushes it. Nothing on success;
// else why it failed: "Invalid argument" for an empty picture, the system's error of a write
// that failed (a full disk, the file-size limit), or an input/output error of the encoder. The
// file may then hold part of a picture.
std::error_code writeJpeg(std::FILE* file, const RgbImage& image);

} // namespace zelvar
