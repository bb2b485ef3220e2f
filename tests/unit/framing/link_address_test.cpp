/*
 * Tests the parsers behind a link address's text fields. parseIpAddress reads a dotted quad into a
 * 32-bit value whose lowest byte holds the first part, and addressOctets splits that value back
 * into four bytes in text order. parsePort reads a decimal port, and isHostName checks DNS-style
 * labels. All three refuse surrounding whitespace, signs and trailing characters instead of
 * trimming or ignoring them.
 */
#include "link/framing/link_address.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An empty octets means the text must be refused.
struct AddressCase {
    std::string_view text;
    std::optional<std::array<uint8_t, 4>> octets;
};

TEST(LinkAddress, ParseIpAddressAcceptsExactlyFourPartsOfZeroTo255) {
    using Octets = std::array<uint8_t, 4>;
    // Leading zeros are read as decimal ("010" gives 10). A part too large for any integer type,
    // such as 99999999999, is refused rather than wrapped around.
    const std::vector<AddressCase> cases{
        {"127.0.0.1", Octets{127, 0, 0, 1}},
        {"0.0.0.0", Octets{0, 0, 0, 0}},
        {"255.255.255.255", Octets{255, 255, 255, 255}},
        {"192.168.1.20", Octets{192, 168, 1, 20}},
        {"010.001.1.0", Octets{10, 1, 1, 0}},
        {"1.2.3.4.5", std::nullopt},
        {"256.0.0.1", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1..2.3", std::nullopt},
        {"", std::nullopt},
        {"1.2.3.4x", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"99999999999.1.1.1", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto address = parseIpAddress(c.text);
        // This is an ASSERT so that a mismatch ends the test before *c.octets could be read from
        // an empty optional.
        ASSERT_EQ(address.has_value(), c.octets.has_value()) << '"' << c.text << '"';
        if (address) {
            EXPECT_EQ(addressOctets(*address), *c.octets) << c.text;
        }
    }
}

TEST(LinkAddress, TheFirstPartIsTheLowByteSoLittleEndianWritesItFirst) {
    // The value 0x04030201 puts 1 in the lowest byte, so writing it little-endian gives the bytes
    // 1, 2, 3, 4 in text order.
    EXPECT_EQ(parseIpAddress("127.0.0.1"), 0x0100007FU);
    EXPECT_EQ(parseIpAddress("1.2.3.4"), 0x04030201U);
}

TEST(LinkAddress, PortIsADecimalNumberFrom1To65535) {
    // Leading zeros are allowed ("00080" gives 80), while 0 and anything above 65535 are refused.
    const std::vector<std::pair<std::string_view, std::optional<uint16_t>>> cases{
        {"1", 1},
        {"8080", 8080},
        {"65535", 65535},
        {"00080", 80},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+80", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"8o", std::nullopt},
        {"4294967377", std::nullopt}, // 2^32 + 81: must not wrap round to 81
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, port] : cases) {
        EXPECT_EQ(parsePort(text), port) << '"' << text << '"';
    }
}

TEST(LinkAddress, HostNamesAreLabelsOfLettersDigitsAndInnerHyphens) {
    // 63 characters is the longest label accepted, and the 64-character label below is refused.
    const std::string label63(63, 'a');
    // longName is 4 × 63 + 3 = 255 characters. Its first 253 characters, ending in a 61-character
    // label, are accepted, but the full name is refused.
    const std::string longName = label63 + "." + label63 + "." + label63 + "." + label63;
    // A single trailing dot is accepted, but a lone dot, empty labels, edge hyphens, underscores,
    // whitespace, control bytes, punctuation and non-ASCII UTF-8 bytes are refused. The NUL case
    // is built with an explicit length so that the NUL byte stays in the string.
    const std::vector<std::pair<std::string, bool>> cases{
        {"localhost", true},
        {"localhost.", true},
        {"instrument-7.lab.example", true},
        {"127.0.0.1", true}, // also a name; the address check comes first
        {label63, true},
        {longName.substr(0, 253), true},
        {label63 + "a", false},
        {longName, false},
        {"", false},
        {".", false},
        {"a..b", false},
        {".a", false},
        {"-a", false},
        {"a-", false},
        {"a_b", false},
        {"a b", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"a/b", false},
        {"a;b", false},
        {"h\xC3\xA9", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(isHostName(text), valid) << '"' << text << '"';
    }
}

} // namespace
