// Builds Windows bitmap files (14-byte file header + 40-byte info header) for tests and demos.
//
// Pixels are given top row first and in RGB order, as one would draw them; the writer stores
// them the way bitmaps do: bottom row first (unless topDown), 24-bit pixels as BGR, every row
// padded to a multiple of 4 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

struct BmpImage {
    int32_t width = 0;
    int32_t height = 0;         // rows; written negated when topDown is set
    uint16_t bitsPerPixel = 24; // 8 and 24 are the usual depths; others are written raw
    // Top row first, width * bitsPerPixel / 8 bytes per row, no padding. 8-bit: palette indices;
    // 24-bit: R, G, B per pixel; other depths: copied as given.
    std::vector<uint8_t> pixels;
    // RGB palette entries of an 8-bit image; empty gives a 256-entry grey ramp.
    std::vector<std::array<uint8_t, 3>> palette;
    bool topDown = false; // store rows top first with a negative height field
    std::array<char, 2> signature{'B', 'M'};
};

// Bytes of each stored row before padding, and the padding after it.
int32_t bmpRowBytes(const BmpImage& image);
int32_t bmpRowPadding(const BmpImage& image);

// Byte offset of the pixel rows (54 plus the palette).
uint32_t bmpDataOffset(const BmpImage& image);

// An image of `width` x `height` pixels whose bytes count up (i * 7 + 1), so that a row read
// from the wrong place shows.
BmpImage countingImage(int32_t width, int32_t height, uint16_t bits);

std::vector<uint8_t> bmpFileBytes(const BmpImage& image);
// Overwrites the 32-bit header field at `offset` of a file's bytes (18: width, 22: height, 10:
// pixel offset), to make a broken file from a good one.
void setHeaderField(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value);
// Writes bmpFileBytes(image) to path and returns path; throws std::runtime_error when it cannot.
std::filesystem::path writeBmpFile(const std::filesystem::path& path, const BmpImage& image);

} // namespace testsupport
