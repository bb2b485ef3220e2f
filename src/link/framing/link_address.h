// What the user and the request give as the instrument's address: a dotted IPv4 address and a
// port number, each checked in full before anything uses it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Exactly four decimal parts of 0 to 255 separated by dots, nothing else. The value holds the
// parts in written order from its low byte up, so writing it little-endian puts the first part
// first, as the message header stores addresses.
std::optional<uint32_t> parseIpAddress(std::string_view text);

// The four parts of a parseIpAddress value in written order.
std::array<uint8_t, 4> addressOctets(uint32_t address);

// A decimal port number from 1 to 65535, digits only.
std::optional<uint16_t> parsePort(std::string_view text);

// A host name as the resolver takes it: dot-separated labels of letters, digits and inner
// hyphens, each of 1 to 63 characters, 253 characters at most in all; one trailing dot allowed.
// Anything else (blanks, control characters, a leading hyphen) is refused before any look-up.
bool isHostName(std::string_view text);
