#include "platform/jpeg_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstddef>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace zelvar {

namespace {

constexpr int jpegQuality = 90;

// libjpeg's default error handler ends the process; this one returns to the encoder's caller.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    int systemError; // the error number of a failed write, taken before anything can change it
};

std::error_code systemError(int number) {
    return {number != 0 ? number : EIO, std::generic_category()};
}

[[noreturn]] void escapeEncoder(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->systemError = errors->manager.msg_code == JERR_FILE_WRITE ? errno : EIO;
    std::longjmp(errors->escape, 1);
}

// Only trivially destructible objects live in here, so the long jump out of the encoder skips
// no destructor.
std::error_code encode(std::FILE* file, const RgbImage& image) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = escapeEncoder;
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_compress(&info);
        return systemError(errors.systemError);
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, jpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        JSAMPROW row =
            const_cast<unsigned char*>(image.pixels.data()) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return {};
}

} // namespace

std::error_code writeJpeg(std::FILE* file, const RgbImage& image) {
    if (!isWholePicture(image)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (const std::error_code error = encode(file, image)) {
        return error;
    }
    errno = 0;
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        return systemError(errno);
    }
    return {};
}

} // namespace zelvar
