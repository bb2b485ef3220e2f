/*
 * Builds a whole BMP file in memory from a BmpImage: the 14-byte file header, the 40-byte info
 * header, a palette for 8-bit images, then the pixel rows, each padded to a multiple of 4 bytes.
 * Rows are stored bottom-up unless topDown is set. writeBmpFile saves those bytes, countingImage
 * fills an image with a fixed byte sequence, and setHeaderField overwrites a 32-bit field in bytes
 * that were already built.
 */
#include "tests/support/bmp_writer.h"

#include "tests/support/res_writer.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;

std::size_t paletteEntries(const BmpImage& image) {
    if (image.bitsPerPixel != 8) {
        return 0;
    }
    // An 8-bit image with no palette gets 256 entries, which appendPalette fills with a grey ramp.
    return image.palette.empty() ? 256 : image.palette.size();
}

void appendPalette(std::vector<uint8_t>& out, const BmpImage& image) {
    for (std::size_t i = 0; i < paletteEntries(image); ++i) {
        const auto grey = static_cast<uint8_t>(i);
        const auto rgb =
            image.palette.empty() ? std::array<uint8_t, 3>{grey, grey, grey} : image.palette[i];
        // Palette entries are stored blue, green, red, then a reserved zero byte.
        out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
    }
}

// One stored row: RGB turned into BGR for 24-bit images, then the padding.
void appendRow(std::vector<uint8_t>& out, const BmpImage& image, int32_t row) {
    const auto rowBytes = static_cast<std::size_t>(bmpRowBytes(image));
    const auto begin = static_cast<std::size_t>(row) * rowBytes;
    std::vector<uint8_t> bytes(rowBytes, 0);
    // A row that lies past the end of the pixel data, or only partly within it, is left
    // zero-filled where the data runs out.
    if (begin < image.pixels.size()) {
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(begin),
                    std::min(rowBytes, image.pixels.size() - begin), bytes.begin());
    }
    if (image.bitsPerPixel == 24) {
        // The i + 2 bound leaves a trailing partial triple in the row unswapped.
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
            std::swap(bytes[i], bytes[i + 2]);
        }
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), static_cast<std::size_t>(bmpRowPadding(image)), 0);
}

} // namespace

int32_t bmpRowBytes(const BmpImage& image) {
    // Integer division: 3 pixels at 24 bits give 9 bytes, and widths at 1 or 4 bits round down.
    return image.width * image.bitsPerPixel / 8;
}

int32_t bmpRowPadding(const BmpImage& image) {
    // 9 bytes give (4 - 1) % 4 = 3 bytes of padding; the outer % 4 turns 8 bytes into 0 rather
    // than 4.
    return (4 - bmpRowBytes(image) % 4) % 4;
}

uint32_t bmpDataOffset(const BmpImage& image) {
    // An 8-bit image with the default palette starts its data at 14 + 40 + 1024 = 1078; images
    // with no palette start at 54.
    return fileHeaderSize + infoHeaderSize + static_cast<uint32_t>(paletteEntries(image) * 4);
}

std::vector<uint8_t> bmpFileBytes(const BmpImage& image) {
    const uint32_t imageSize =
        static_cast<uint32_t>((bmpRowBytes(image) + bmpRowPadding(image)) * image.height);
    std::vector<uint8_t> out{static_cast<uint8_t>(image.signature[0]),
                             static_cast<uint8_t>(image.signature[1])};
    // This field holds the total file size: the header and palette plus all the padded rows.
    appendInt32(out, static_cast<int32_t>(bmpDataOffset(image) + imageSize));
    appendInt32(out, 0); // reserved
    appendInt32(out, static_cast<int32_t>(bmpDataOffset(image)));
    appendInt32(out, static_cast<int32_t>(infoHeaderSize));
    appendInt32(out, image.width);
    // A negative height marks the rows as stored top-down.
    appendInt32(out, image.topDown ? -image.height : image.height);
    appendInt16(out, 1); // planes
    appendInt16(out, static_cast<int16_t>(image.bitsPerPixel));
    appendInt32(out, 0); // no compression
    appendInt32(out, static_cast<int32_t>(imageSize));
    // 2835 pixels per metre.
    appendInt32(out, 2835); // 72 dpi
    appendInt32(out, 2835);
    appendInt32(out, static_cast<int32_t>(paletteEntries(image)));
    appendInt32(out, 0); // all colours important
    appendPalette(out, image);
    for (int32_t i = 0; i < image.height; ++i) {
        // For a bottom-up file, the image's last row is written first.
        appendRow(out, image, image.topDown ? i : image.height - 1 - i);
    }
    return out;
}

std::filesystem::path writeBmpFile(const std::filesystem::path& path, const BmpImage& image) {
    writeBytes(path, bmpFileBytes(image));
    return path;
}

BmpImage countingImage(int32_t width, int32_t height, uint16_t bits) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    for (int32_t i = 0; i < width * height * bits / 8; ++i) {
        // The value i * 7 + 1 wraps at a byte, so i = 37 gives 260, stored as 4; neighbouring
        // bytes always differ.
        image.pixels.push_back(static_cast<uint8_t>(i * 7 + 1));
    }
    return image;
}

void setHeaderField(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
    // The value is copied in host byte order with no bounds check, so offset + 4 must not be past
    // the end of bytes.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

} // namespace testsupport
