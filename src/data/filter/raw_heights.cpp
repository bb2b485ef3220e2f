/*
 * Reads the raw bytes of a .res file: its fixed-size header, and the 64-bit samples that follow
 * it, counted from the width and height in that header. Both readers open the file, read the whole
 * header into a local array first and report each failure on the error stream before returning
 * false.
 */
#include "data/filter/fft_filter.h"
#include "data/records/res_layout.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace {

// The file opened for reading raw bytes, or null after "File error" on the error stream.
zelvar::FileHandle openRaw(const std::string& path) {
    zelvar::FileHandle file = zelvar::openRegularFile(path);
    if (!file) {
        std::cerr << "File error\n";
    }
    return file;
}

// The fread count is compared with the full header size, so a file shorter than 256 bytes is
// refused.
bool readHeaderBytes(std::FILE* file, std::array<uint8_t, FFTFilter::rawHeaderSize>& header) {
    if (std::fread(header.data(), 1, header.size(), file) != header.size()) {
        std::cerr << "File error: shorter than its header\n";
        return false;
    }
    return true;
}

} // namespace

bool FFTFilter::readRawHeights(const std::string& path, std::span<double> destination) {
    const zelvar::FileHandle file = openRaw(path);
    std::array<uint8_t, rawHeaderSize> header{};
    if (!file || !readHeaderBytes(file.get(), header)) {
        return false;
    }
    const auto width = resLayout::valueAt<int32_t>(header.data(), resLayout::width);
    const auto height = resLayout::valueAt<int32_t>(header.data(), resLayout::height);
    if (width < 0 || height < 0) {
        std::cerr << "File error: negative grid size\n";
        return false;
    }
    // The product is taken in 64 bits: 50000 x 50000 gives 2.5e9, which would overflow int32.
    const auto samples = static_cast<std::size_t>(int64_t{width} * height);
    if (samples > destination.size()) {
        std::cerr << "File error: a grid of " << width << " x " << height
                  << " does not fit the destination of " << destination.size() << " values\n";
        return false;
    }
    // The samples are read as doubles straight after the header, whatever number type the header
    // names. A short read leaves the values read so far in the destination.
    if (std::fread(destination.data(), sizeof(double), samples, file.get()) != samples) {
        std::cerr << "File error: shorter than its grid\n";
        return false;
    }
    return true;
}

bool FFTFilter::readRawHeader(std::span<uint8_t, rawHeaderSize> destination,
                              const std::string& path) {
    const zelvar::FileHandle file = openRaw(path);
    // The local array takes the read, so a short file leaves the caller's destination untouched.
    std::array<uint8_t, rawHeaderSize> header{};
    if (!file || !readHeaderBytes(file.get(), header)) {
        return false;
    }
    std::ranges::copy(header, destination.begin());
    return true;
}
