// Camera images of the demo panel, one pixel per grid sample so that the viewer can colour the
// surface with them: the white-light image the instrument keeps as captured_white.bmp and one
// frame of its fringe projection.
#pragma once

#include "tests/support/bmp_writer.h"
#include "tools/panel_heights.h"

#include <algorithm>
#include <cstdint>

namespace demo {

namespace detail {

inline uint8_t toByte(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Slope along columns plus slope along rows, in micrometres per millimetre: a light from the
// top-left corner brightens the faces turned towards it.
inline double slopeTowardsLight(const HeightGrid& grid, int32_t column, int32_t row) {
    const int32_t left = std::max(column - 1, 0);
    const int32_t right = std::min(column + 1, grid.width - 1);
    const int32_t up = std::max(row - 1, 0);
    const int32_t down = std::min(row + 1, grid.height - 1);
    const double alongX = (grid.at(right, row) - grid.at(left, row)) / (right - left);
    const double alongY = (grid.at(column, down) - grid.at(column, up)) / (down - up);
    return -(alongX + alongY) / grid.pixelSizeMm;
}

// Bitmaps store rows bottom first and the viewer pairs file row r with grid row r, so the image
// handed to the writer (top row first) starts with the last grid row.
template <typename PixelFunction>
testsupport::BmpImage imageOf(const HeightGrid& grid, uint16_t bitsPerPixel, PixelFunction pixel) {
    testsupport::BmpImage image;
    image.width = grid.width;
    image.height = grid.height;
    image.bitsPerPixel = bitsPerPixel;
    image.pixels.reserve(static_cast<std::size_t>(grid.width) * grid.height * bitsPerPixel / 8);
    for (int32_t row = grid.height - 1; row >= 0; --row) {
        for (int32_t column = 0; column < grid.width; ++column) {
            pixel(image.pixels, column, row);
        }
    }
    return image;
}

} // namespace detail

// 24-bit image of the grey electro-coat under diffuse white light: relief shading, lens
// vignetting and a little sensor noise.
inline testsupport::BmpImage whiteLightImage(const HeightGrid& grid) {
    constexpr double paint[3] = {148.0, 153.0, 160.0};
    const double centreX = 0.5 * (grid.width - 1);
    const double centreY = 0.5 * (grid.height - 1);
    const double corner2 = centreX * centreX + centreY * centreY;
    return detail::imageOf(grid, 24, [&](std::vector<uint8_t>& out, int32_t column, int32_t row) {
        const double dx = column - centreX;
        const double dy = row - centreY;
        const double vignette = 1.0 - 0.22 * (dx * dx + dy * dy) / corner2;
        // Steep flanks such as the scratch's saturate instead of clipping to black and white.
        const double shade =
            1.0 + 0.3 * std::tanh(0.2 * detail::slopeTowardsLight(grid, column, row));
        const double noise =
            1.5 * detail::gaussian(7, static_cast<uint64_t>(row) * grid.width + column);
        for (double channel : paint) {
            out.push_back(detail::toByte(channel * vignette * shade + noise));
        }
    });
}

// 8-bit grey image of projected vertical fringes, 24 pixels apart, shifted by the heights.
inline testsupport::BmpImage fringeImage(const HeightGrid& grid) {
    constexpr double period = 24.0;
    constexpr double radiansPerMicrometre = 1.2;
    return detail::imageOf(grid, 8, [&](std::vector<uint8_t>& out, int32_t column, int32_t row) {
        const double phase =
            2.0 * std::numbers::pi * column / period + radiansPerMicrometre * grid.at(column, row);
        out.push_back(detail::toByte(128.0 + 100.0 * std::cos(phase)));
    });
}

} // namespace demo
