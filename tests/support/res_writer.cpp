/*
 * Serialises a ResFileContent into a .res image. resHeaderBytes lays each field little-endian into
 * a zeroed 256-byte array at fixed offsets and cuts anything that overruns its slot. resFileBytes
 * appends the body and optionally cuts or zero-pads the result to fileLength. The public appenders
 * and the sample helpers share one little-endian routine, and floating values go out as their bit
 * patterns. writeBytes and writeResFile put the result on disk.
 */
#include "tests/support/res_writer.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Least significant byte first, shifting by 0, 8, 16, ... bits, so 0x01020304 gives 04 03 02 01.
template <typename UInt> void appendLittleEndian(std::vector<uint8_t>& out, UInt value) {
    for (std::size_t i = 0; i < sizeof(UInt); ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Copies bytes into the header at offset, cutting whatever would not fit into `room` bytes.
void place(std::array<uint8_t, resHeaderSize>& header, std::size_t offset, std::size_t room,
           std::span<const uint8_t> bytes) {
    // Never copies more than room bytes, so an overlong text or payload is cut silently and a
    // shorter one leaves the header's zeroes after it. Callers pass a room that ends inside the
    // header.
    std::copy_n(bytes.begin(), std::min(room, bytes.size()), header.begin() + offset);
}

template <typename T>
void placeValue(std::array<uint8_t, resHeaderSize>& header, std::size_t offset, T value) {
    std::vector<uint8_t> bytes;
    // Chooses by size: 4-byte values (int32_t, float) go out as uint32_t and 8-byte ones (double)
    // as uint64_t. bit_cast keeps a float's exact bits and a negative int's two's complement.
    if constexpr (sizeof(T) == 4) {
        appendLittleEndian(bytes, std::bit_cast<uint32_t>(value));
    } else {
        appendLittleEndian(bytes, std::bit_cast<uint64_t>(value));
    }
    place(header, offset, bytes.size(), bytes);
}

void placeText(std::array<uint8_t, resHeaderSize>& header, std::size_t offset,
               std::size_t fieldSize, const TextField& text) {
    // The length byte is written as given, even when it claims more characters than follow. The
    // characters get the fieldSize - 1 bytes after it.
    header[offset] = text.length;
    const auto* chars = reinterpret_cast<const uint8_t*>(text.bytes.data());
    place(header, offset + 1, fieldSize - 1, {chars, text.bytes.size()});
}

template <typename T>
std::vector<uint8_t> bytesOf(std::span<const T> values, void (*append)(std::vector<uint8_t>&, T)) {
    std::vector<uint8_t> out;
    out.reserve(values.size() * sizeof(T));
    for (T value : values) {
        append(out, value);
    }
    return out;
}

} // namespace

TextField TextField::of(std::string_view text) {
    // Only the length byte is clamped: bytes keeps the whole text, and placeText cuts it to the
    // field's room. A 300-character text gets length byte 255.
    return {static_cast<uint8_t>(std::min<std::size_t>(text.size(), 255)), std::string(text)};
}

void appendInt16(std::vector<uint8_t>& out, int16_t value) {
    appendLittleEndian(out, static_cast<uint16_t>(value));
}

void appendInt32(std::vector<uint8_t>& out, int32_t value) {
    appendLittleEndian(out, static_cast<uint32_t>(value));
}

void appendFloat(std::vector<uint8_t>& out, float value) {
    appendLittleEndian(out, std::bit_cast<uint32_t>(value));
}

void appendDouble(std::vector<uint8_t>& out, double value) {
    appendLittleEndian(out, std::bit_cast<uint64_t>(value));
}

std::vector<uint8_t> floatBytes(std::span<const float> values) {
    return bytesOf(values, appendFloat);
}

std::vector<uint8_t> doubleSamples(std::span<const double> heights) {
    return bytesOf(heights, appendDouble);
}

std::vector<uint8_t> int16Samples(std::span<const int16_t> samples) {
    return bytesOf(samples, appendInt16);
}

ResFileContent doubleGridFile(int32_t width, int32_t height, std::span<const double> heights) {
    ResFileContent content;
    content.numType = numTypeDouble;
    content.width = width;
    content.height = height;
    content.body = doubleSamples(heights);
    return content;
}

ResFileContent int16GridFile(int32_t width, int32_t height, std::span<const int16_t> samples,
                             double conversionFactor) {
    ResFileContent content;
    content.numType = numTypeInt16;
    content.width = width;
    content.height = height;
    content.conversionFactor = conversionFactor;
    content.body = int16Samples(samples);
    return content;
}

std::array<uint8_t, resHeaderSize> resHeaderBytes(const ResFileContent& content) {
    std::array<uint8_t, resHeaderSize> header{};
    placeValue(header, 0x00, content.numType);
    placeValue(header, 0x04, content.width);
    placeValue(header, 0x08, content.height);
    placeValue(header, 0x14, content.headerVersion);
    placeValue(header, 0x18, content.pixelSizeX);
    placeValue(header, 0x20, content.pixelSizeY);
    placeValue(header, 0x38, content.conversionFactor);
    placeText(header, 0x48, 16, content.dataType);
    placeValue(header, 0x58, content.headerValue);
    placeText(header, 0x5C, 16, content.timestamp);
    placeText(header, 0x6C, 64, content.partName);
    placeValue(header, 0xAC, content.surfaceType);
    // 13 floats fill 52 bytes, from 0xB0 to 0xE3, and in this case the algorithm code and payload
    // are not written at all.
    if (content.version3Floats) {
        const auto bytes = floatBytes(*content.version3Floats);
        place(header, 0xB0, bytes.size(), bytes);
    } else {
        placeValue(header, 0xB0, content.algorithm);
        // The payload gets the rest of the header, 256 - 0xB4 = 76 bytes.
        place(header, 0xB4, resHeaderSize - 0xB4, content.payload);
    }
    return header;
}

std::vector<uint8_t> resFileBytes(const ResFileContent& content) {
    const auto header = resHeaderBytes(content);
    std::vector<uint8_t> out(header.size() + content.body.size());
    // The inner copy returns the position just past the header in out, which is where the body
    // starts.
    std::copy(content.body.begin(), content.body.end(),
              std::copy(header.begin(), header.end(), out.begin()));
    if (content.fileLength) {
        // resize either cuts or appends zero bytes; for example, fileLength 100 keeps only the
        // first 100 header bytes and no body.
        out.resize(*content.fileLength);
    }
    return out;
}

void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Checked once after writing: the stream's fail state covers both a failed open and a failed
    // write.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::filesystem::path writeResFile(const std::filesystem::path& path,
                                   const ResFileContent& content) {
    writeBytes(path, resFileBytes(content));
    return path;
}

} // namespace testsupport
