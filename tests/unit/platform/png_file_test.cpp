// The PNG pictures of the exported picture and the clipboard, decoded again by libpng's own
// reader: every pixel as captured, rows from the top; a picture whose pixels do not match its
// size gives no file.
#include "platform/png_file.h"

#include <gtest/gtest.h>

#include <png.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

std::optional<Decoded> decode(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return decoded;
}

TEST(PngFile, DecodesToThePixelsCapturedRowsFromTheTop) {
    // 3 x 2: every pixel its own colour, so a swapped row, column or channel shows.
    const zelvar::RgbImage picture{
        3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 251, 252, 128, 64, 32}};
    const std::optional<std::string> bytes = zelvar::pngBytes(picture);
    ASSERT_TRUE(bytes);
    const std::optional<Decoded> decoded = decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST(PngFile, APictureWhosePixelsDoNotFitItsSizeGivesNoFile) {
    const std::vector<zelvar::RgbImage> pictures = {
        {0, 0, {}},
        {2, 2, std::vector<unsigned char>(11)},
        {2, 2, std::vector<unsigned char>(13)},
        {-1, 3, std::vector<unsigned char>(9)},
    };
    for (const zelvar::RgbImage& picture : pictures) {
        EXPECT_FALSE(zelvar::pngBytes(picture)) << picture.width << " x " << picture.height;
    }
}

} // namespace
