/*
 * Checks and converts the address texts the link takes: dotted IPv4 addresses, port numbers and
 * host names, each accepted only when the whole text fits its form. All numbers go through one
 * strict decimal reader.
 */
#include "link/framing/link_address.h"

#include <algorithm>
#include <charconv>

namespace {

// The whole text as an unsigned decimal number no larger than `maximum`: digits only, at least
// one, no sign or blank.
std::optional<uint32_t> decimalUpTo(std::string_view text, uint32_t maximum) {
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digitsOnly) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a number too large for 32 bits as an error, so a long run of digits fails
    // here instead of wrapping; leading zeros pass, so "010" reads as 10.
    if (error != std::errc{} || end != text.data() + text.size() || value > maximum) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<uint32_t> parseIpAddress(std::string_view text) {
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = text.find('.');
        const bool last = part == 3;
        // Parts 0 to 2 must be followed by a dot and part 3 must not: "1.2.3" fails at part 2,
        // "1.2.3.4.5" at part 3.
        if (last != (dot == std::string_view::npos)) {
            return std::nullopt; // fewer or more than four parts
        }
        const auto octet = decimalUpTo(text.substr(0, dot), 255);
        if (!octet) {
            return std::nullopt;
        }
        address |= *octet << (8 * part);
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return address;
}

std::array<uint8_t, 4> addressOctets(uint32_t address) {
    return {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24)};
}

std::optional<uint16_t> parsePort(std::string_view text) {
    const auto port = decimalUpTo(text, 65535);
    // Port 0 passes the decimal check and is refused here.
    if (!port || *port == 0) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*port);
}

namespace {

bool isLabel(std::string_view label) {
    const auto letterOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    return !label.empty() && label.size() <= 63 && letterOrDigit(label.front()) &&
           letterOrDigit(label.back()) && std::all_of(label.begin(), label.end(), [&](char c) {
               return letterOrDigit(c) || c == '-';
           });
}

} // namespace

bool isHostName(std::string_view text) {
    // Only one trailing dot is removed, so "host.." keeps an empty last label and fails.
    if (!text.empty() && text.back() == '.') {
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 253) {
        return false;
    }
    while (true) {
        const std::size_t dot = text.find('.');
        if (!isLabel(text.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(dot + 1);
    }
}
