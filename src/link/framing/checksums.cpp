/*
 * Computes the link's three CRCs with one bitwise routine shared by all widths, and formats a
 * checksum as text for printing.
 */
#include "link/framing/checksums.h"

#include <cstdio>
#include <iostream>

namespace {

// Shifts each byte into the top of a Bits-wide register and divides by the polynomial.
template <typename Register, int Bits>
Register msbFirstCrc(std::span<const uint8_t> bytes, Register polynomial) {
    constexpr Register topBit = Register{1} << (Bits - 1);
    Register crc = 0;
    for (const uint8_t byte : bytes) {
        // Example, crc8 of the single byte 0x01: the bit reaches the top after seven shifts, the
        // eighth shift carries it out and XORs in 0x1D, so the result is 0x1D and crcText gives
        // "CRC: 1D".
        crc = static_cast<Register>(crc ^ (Register{byte} << (Bits - 8)));
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & topBit) != 0;
            crc = static_cast<Register>(crc << 1);
            if (carry) {
                crc = static_cast<Register>(crc ^ polynomial);
            }
        }
    }
    return crc;
}

} // namespace

uint32_t crc32(std::span<const uint8_t> bytes) {
    return msbFirstCrc<uint32_t, 32>(bytes, 0x04C11DB7U);
}

uint8_t crc8(std::span<const uint8_t> bytes) {
    return msbFirstCrc<uint8_t, 8>(bytes, uint8_t{0x1D});
}

uint16_t crc16(std::span<const uint8_t> bytes) {
    return msbFirstCrc<uint16_t, 16>(bytes, uint16_t{0x1021});
}

std::string crcText(uint32_t checksum) {
    char text[16];
    std::snprintf(text, sizeof text, "CRC: %X", static_cast<unsigned>(checksum));
    return text;
}

void printCrc8(std::span<const uint8_t> bytes) {
    std::cout << crcText(crc8(bytes));
}

void printCrc16(std::span<const uint8_t> bytes) {
    std::cout << crcText(crc16(bytes));
}
