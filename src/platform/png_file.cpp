#include "platform/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>

namespace zelvar {

namespace {

void appendBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(bytes), count);
}

void flushNothing(png_structp) {}

// libpng reports an error by a long jump back here; only trivially destructible objects live in
// this frame, so the jump skips no destructor. `out` is the caller's.
bool encode(const RgbImage& image, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    for (int row = 0; row < image.height; ++row) {
        // libpng takes rows as non-const pointers but only reads them.
        png_write_row(png, const_cast<png_bytep>(image.pixels.data()) +
                               static_cast<std::size_t>(row) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<std::string> pngBytes(const RgbImage& image) {
    if (!isWholePicture(image)) {
        return std::nullopt;
    }
    std::string out;
    if (!encode(image, &out)) {
        return std::nullopt;
    }
    return out;
}

} // namespace zelvar
