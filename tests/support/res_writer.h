// Builds `.res` result files byte by byte for tests, fuzz seeds, demos and benchmarks.
//
// A file is described by a ResFileContent: the header fields as the instrument writes them, the
// evaluation payload, and the raw bytes that follow the 256-byte header. Every field may hold a
// value the reader must cope with (unknown number types, negative or huge dimensions, text length
// bytes larger than their field, short or overlong files), so nothing here is validated.
//
// Typical use:
//     testsupport::TempFolder folder;
//     auto content = testsupport::doubleGridFile(3, 2, {1, 2, 3, 4, 5, 6});
//     content.partName = testsupport::TextField::of("door panel");
//     auto path = testsupport::writeResFile(folder.file("a.res"), content);
//
// Header layout (little-endian): 0x00 number type, 0x04 width, 0x08 height, 0x14 header version,
// 0x18 pixel size x, 0x20 pixel size y, 0x38 conversion factor, 0x48 data type text, 0x58 header
// value, 0x5C time stamp text, 0x6C part name text, 0xAC surface type, 0xB0 algorithm code,
// 0xB4 algorithm payload; a version-3 header holds 13 fixed floats at 0xB0 instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline constexpr std::size_t resHeaderSize = 256;
inline constexpr int32_t numTypeDouble = -7;
inline constexpr int32_t numTypeInt16 = -2;

// A length-prefixed header text: the length byte, then the character bytes. `length` need not
// match `bytes`: a test may claim more characters than are present or than the field can hold.
// Bytes beyond the field's room are cut off when the header is written.
struct TextField {
    uint8_t length = 0;
    std::string bytes;

    // A well-formed field: length byte = text size (cut to 255).
    static TextField of(std::string_view text);
};

struct ResFileContent {
    int32_t numType = numTypeDouble;
    int32_t width = 0;
    int32_t height = 0;
    int32_t headerVersion = 4;
    double pixelSizeX = 0.01;
    double pixelSizeY = 0.01;
    double conversionFactor = 1.0;
    TextField dataType; // 0x48, 16 bytes including the length byte
    float headerValue = 0.0F;
    TextField timestamp; // 0x5C, 16 bytes including the length byte
    TextField partName;  // 0x6C, 64 bytes including the length byte
    int32_t surfaceType = 0;
    int32_t algorithm = 0;
    // Written at 0xB4; at most 76 bytes (to the end of the header), the rest is cut off.
    std::vector<uint8_t> payload;
    // When set, written at 0xB0..0xE3 over the algorithm code and payload (version-3 layout).
    std::optional<std::array<float, 13>> version3Floats;
    // Everything after the header: the grid samples and any trailing bytes.
    std::vector<uint8_t> body;
    // When set, the whole file is cut (or zero-padded) to exactly this many bytes, header
    // included; use it for files that end inside their header or inside their grid.
    std::optional<std::size_t> fileLength;
};

// Little-endian appenders, for building payloads and bodies.
void appendInt16(std::vector<uint8_t>& out, int16_t value);
void appendInt32(std::vector<uint8_t>& out, int32_t value);
void appendFloat(std::vector<uint8_t>& out, float value);
void appendDouble(std::vector<uint8_t>& out, double value);

// Payload of float values in order (e.g. the fields of one algorithm's result block).
std::vector<uint8_t> floatBytes(std::span<const float> values);
// Grid bodies: doubles (number type -7) or signed 16-bit integers (number type -2).
std::vector<uint8_t> doubleSamples(std::span<const double> heights);
std::vector<uint8_t> int16Samples(std::span<const int16_t> samples);

// A version-4 file of a width x height grid of doubles (heights.size() should be width*height).
ResFileContent doubleGridFile(int32_t width, int32_t height, std::span<const double> heights);
// The same as 16-bit samples with the given conversion factor.
ResFileContent int16GridFile(int32_t width, int32_t height, std::span<const int16_t> samples,
                             double conversionFactor);

// The 256-byte header alone.
std::array<uint8_t, resHeaderSize> resHeaderBytes(const ResFileContent& content);
// The complete file contents: header, body, then cut or padded to fileLength.
std::vector<uint8_t> resFileBytes(const ResFileContent& content);

// Writes bytes to a file, replacing it; throws std::runtime_error when it cannot.
void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// Writes resFileBytes(content) to path and returns path.
std::filesystem::path writeResFile(const std::filesystem::path& path,
                                   const ResFileContent& content);

} // namespace testsupport
