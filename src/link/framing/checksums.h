// Checksums of the instrument link. All three are plain MSB-first CRCs: register 0, no
// reflection, no final XOR, so a frame with its CRC appended big-endian checks to zero.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Polynomial 0x04C11DB7: the CRC that closes every message frame.
uint32_t crc32(std::span<const uint8_t> bytes);
// Polynomial 0x1D (CRC-8/GSM-A).
uint8_t crc8(std::span<const uint8_t> bytes);
// Polynomial 0x1021 (CRC-16/XMODEM).
uint16_t crc16(std::span<const uint8_t> bytes);

// "CRC: " and the checksum in upper-case hexadecimal without leading zeros.
std::string crcText(uint32_t checksum);

// Write crcText of the CRC-8 or CRC-16 of the bytes to standard output, without a line end.
void printCrc8(std::span<const uint8_t> bytes);
void printCrc16(std::span<const uint8_t> bytes);
