// A picture as the screen capture gives it, shared by the JPEG and PNG writers.
#pragma once

#include <cstddef>
#include <vector>

namespace zelvar {

// A picture as 8-bit red, green and blue per pixel, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 3 bytes
};

// Whether the picture has pixels and exactly the bytes its size needs.
inline bool isWholePicture(const RgbImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
}

} // namespace zelvar
