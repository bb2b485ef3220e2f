// Baseline JPEG files of RGB pictures (libjpeg), for the screenshots and the report's picture.
#pragma once

#include <cstdio>
#include <vector>

namespace zelvar {

// A picture as 8-bit red, green and blue per pixel, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 3 bytes
};

// Writes the picture to the open file as a baseline JPEG. False when the picture is empty or
// the encoder or the file fails; the file may then hold part of a picture.
bool writeJpeg(std::FILE* file, const RgbImage& image);

} // namespace zelvar
