// Byte layout of the `.res` header: little-endian values at fixed offsets.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The reader copies header bytes straight into numbers and result blocks.
static_assert(std::endian::native == std::endian::little,
              "the .res reader needs a little-endian host");

namespace resLayout {

// Every offset below is a byte offset into a header of this size. The payload at 0xB4 has 256 −
// 180 = 76 bytes before the header ends.
inline constexpr std::size_t headerSize = 256;

inline constexpr std::size_t numType = 0x00;
inline constexpr std::size_t width = 0x04;
inline constexpr std::size_t height = 0x08;
inline constexpr std::size_t headerVersion = 0x14;
inline constexpr std::size_t pixelSizeX = 0x18;
inline constexpr std::size_t pixelSizeY = 0x20;
inline constexpr std::size_t conversionFactor = 0x38;
inline constexpr std::size_t dataType = 0x48;
inline constexpr std::size_t headerValue = 0x58;
inline constexpr std::size_t timestamp = 0x5C;
inline constexpr std::size_t partName = 0x6C;
inline constexpr std::size_t surfaceType = 0xAC;
inline constexpr std::size_t algorithm = 0xB0;
inline constexpr std::size_t payload = 0xB4;
// Version-3 headers keep their floats at the offset where later headers keep the algorithm code.
inline constexpr std::size_t version3Values = 0xB0;

inline constexpr int32_t numTypeDouble = -7;
inline constexpr int32_t numTypeInt16 = -2;

// Copies sizeof(T) bytes through memcpy, so the offset needs no alignment for T. The bytes are
// read in host order, which the assertion above fixes as little-endian.
template <typename T> T valueAt(const uint8_t* header, std::size_t offset) {
    T value;
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

} // namespace resLayout
