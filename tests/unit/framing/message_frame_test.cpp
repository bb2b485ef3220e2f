/*
 * Checks the link framing against fixed values. It covers the three checksum functions,
 * buildMessage's plain and KISS-wrapped frames byte for byte, buildMessage's refusals when a
 * payload or its wrapping does not fit, and checkFrame's reading and rejection of frames. The
 * helper build fills a marked buffer, places the payload at its start, calls buildMessage on that
 * same buffer and captures what it prints; a refusal must leave the buffer as it was. Frames made
 * by build are then fed to checkFrame, so building and checking are tested against each other. A
 * plain frame here is a 19-byte header, the payload and a 4-byte CRC.
 */
#include "data/records/measurement_config.h"
#include "link/framing/checksums.h"
#include "link/framing/kiss.h"
#include "link/framing/link_address.h"
#include "link/framing/message_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Views the characters of a text as bytes without copying, so the text must outlive the span; the
// tests pass only literals.
std::span<const uint8_t> ascii(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Used as both source and destination of every frame built here; the dereference relies on the
// parse succeeding.
const uint32_t loopback = *parseIpAddress("127.0.0.1");

// Builds into a buffer of `capacity` bytes that holds the payload; returns the message bytes,
// or the untouched buffer marked by `refused`.
struct Built {
    // The frame cut to the length buildMessage returned; left empty when the message was refused.
    Bytes bytes;
    bool refused = false;
    // Everything buildMessage wrote to standard output during the call, such as its size line.
    std::string printed;
};

// The payload sits at the buffer's start and buildMessage is given its count, so the frame is
// built over the same memory that held the payload.
Built build(MessageKind kind, const Bytes& payload, Wrapping wrapping, std::size_t capacity) {
    // The 0x5A filler marks bytes buildMessage never wrote, so a refusal that touched anything
    // fails the comparison below.
    Bytes buffer(capacity, 0x5A);
    // The copy is cut at the capacity so a payload larger than the buffer stays inside it, while
    // the full payload.size() is still passed on to be refused.
    std::copy(payload.begin(), payload.begin() + std::min(payload.size(), capacity),
              buffer.begin());
    // Snapshot taken after the payload is in place, so the refusal check compares against exactly
    // what buildMessage was handed.
    const Bytes before = buffer;
    // Capture starts before the call so the size line it prints is caught.
    testing::internal::CaptureStdout();
    const auto length =
        buildMessage(loopback, loopback, 0, kind.type, kind.id, buffer, payload.size(), wrapping);
    Built built;
    built.printed = testing::internal::GetCapturedStdout();
    // No length means refused; the bytes stay empty and only the flag and the printed text are
    // kept.
    if (!length) {
        EXPECT_EQ(buffer, before) << "a refused message must leave the buffer as it was";
        built.refused = true;
        return built;
    }
    // The buffer can be longer than the frame, so only the returned length is kept.
    built.bytes.assign(buffer.begin(), buffer.begin() + static_cast<long>(*length));
    return built;
}

// The serialized measurement request; the tests below rely on it being 64 bytes.
Bytes configPayload() {
    const auto image = MeasurementConfig::measurementRequest().toBytes();
    return {image.begin(), image.end()};
}

// The fixed values pin the exact polynomial and parameters of each checksum; the empty input gives
// 0.
TEST(Checksums, CheckValues) {
    EXPECT_EQ(crc32(ascii("123456789")), 0x89A1897FU);
    EXPECT_EQ(crc32(ascii("abc")), 0x2C17398CU);
    EXPECT_EQ(crc32({}), 0U);
    EXPECT_EQ(crc8(ascii("123456789")), 0x37);
    EXPECT_EQ(crc16(ascii("123456789")), 0x31C3);
}

// crcText writes upper-case hex without leading zeros, and the three prints follow one another
// with nothing between them, so none ends a line.
TEST(Checksums, PrintedInUpperCaseHexWithoutLeadingZerosOrLineEnd) {
    EXPECT_EQ(crcText(0x0A), "CRC: A");
    testing::internal::CaptureStdout();
    printCrc8(ascii("123456789"));
    printCrc16(ascii("123456789"));
    printCrc16(ascii("\x01"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CRC: 37CRC: 31C3CRC: 1021");
}

// An empty payload gives the 19 header bytes plus the 4-byte CRC, 23 in all; KISS adds one 0xC0 at
// each end for 25, as nothing inside needs escaping.
TEST(MessageFrame, SaveImageRequestBytes) {
    const Bytes frame{0x00, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x16,
                      0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x86, 0x95, 0xA6, 0xC9};
    const Built plain = build(SAVE_IMAGE_REQUEST, {}, Wrapping::none, 4096);
    EXPECT_EQ(plain.bytes, frame);
    EXPECT_EQ(plain.printed, "No wrapper, size is: 23\n");

    Bytes wrapped{0xC0};
    wrapped.insert(wrapped.end(), frame.begin(), frame.end());
    wrapped.push_back(0xC0);
    const Built kiss = build(SAVE_IMAGE_REQUEST, {}, Wrapping::kiss, 4096);
    EXPECT_EQ(kiss.bytes, wrapped);
    EXPECT_EQ(kiss.printed, "KISS wrapper, size is: 25\n");
}

// Sizes traced: 19 + 64 + 4 = 87 bytes plain; wrapped, 87 + 2 end markers + 1 extra byte for the
// one escaped 0xC0 gives 90.
TEST(MessageFrame, MeasurementConfigOfTheRequest) {
    const Bytes payload = configPayload();
    const Built plain = build(MEASUREMENT_CONFIG, payload, Wrapping::none, 4096);
    ASSERT_EQ(plain.bytes.size(), 87U);
    const Bytes header{0x40, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x7F, 0x00, 0x00, 0x01,
                       0x00, 0x18, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Bytes 0 to 18 are the header, 19 to 82 the payload, 83 to 86 the CRC.
    EXPECT_EQ(Bytes(plain.bytes.begin(), plain.bytes.begin() + 19), header);
    EXPECT_EQ(Bytes(plain.bytes.begin() + 19, plain.bytes.begin() + 83), payload);
    EXPECT_EQ(Bytes(plain.bytes.begin() + 83, plain.bytes.end()), (Bytes{0x3C, 0x91, 0x26, 0x22}));

    const Built kiss = build(MEASUREMENT_CONFIG, payload, Wrapping::kiss, 4096);
    ASSERT_EQ(kiss.bytes.size(), 90U);
    // The wrapped frame must equal the plain frame run through kissEncode.
    EXPECT_EQ(kiss.bytes, kissEncode(plain.bytes));
    // The 0xC0 inside 24.0 (payload offset 26) goes out escaped.
    EXPECT_EQ(kiss.bytes[1 + 19 + 26], 0xDB);
    // The index adds 1 for the opening 0xC0 and 19 for the header; the escape's second byte
    // follows its first.
    EXPECT_EQ(kiss.bytes[1 + 19 + 27], 0xDC);
    // The CRC needs no escaping here and the frame closes with its end marker.
    EXPECT_EQ(Bytes(kiss.bytes.end() - 5, kiss.bytes.end()), (Bytes{0x3C, 0x91, 0x26, 0x22, 0xC0}));
    EXPECT_EQ(kiss.printed, "KISS wrapper, size is: 90\n");
}

TEST(MessageFrame, BuildMessageRefusesWhatDoesNotFit) {
    const Bytes largest(maxPayloadSize, 0x11);
    // With no wrapping, the largest payload fills maxFrameSize exactly, so the header and CRC make
    // up the rest.
    const Built fits = build(MEASUREMENT_CONFIG, largest, Wrapping::none, maxFrameSize);
    EXPECT_EQ(fits.bytes.size(), maxFrameSize);

    EXPECT_TRUE(
        build(MEASUREMENT_CONFIG, Bytes(maxPayloadSize + 1, 0x11), Wrapping::none, 8192).refused);
    // One byte short of the exact frame size is enough to refuse.
    EXPECT_TRUE(build(MEASUREMENT_CONFIG, largest, Wrapping::none, maxFrameSize - 1).refused);
    // The payload length claims more than the buffer holds.
    Bytes small(10, 0);
    // The length 11 exceeds the 10-byte buffer, and buildMessage returns no length.
    EXPECT_FALSE(buildMessage(loopback, loopback, 0, 1, 1, small, 11, Wrapping::none));
    // Escapes double every 0xC0: 4092 of them wrap to more than 8000 bytes.
    const Bytes ends(maxPayloadSize, 0xC0);
    // The capacity of 4096 cannot hold the doubled payload.
    EXPECT_TRUE(build(MEASUREMENT_CONFIG, ends, Wrapping::kiss, 4096).refused);

    // Built unwrapped in a large buffer only to measure what the wrapping will need.
    const Built plain = build(MEASUREMENT_CONFIG, ends, Wrapping::none, 8192);
    // The exact wrapped size is the boundary: that capacity succeeds and matches kissEncode, and
    // one byte less is refused.
    const std::size_t wrappedSize = kissEncodedSize(plain.bytes);
    EXPECT_EQ(build(MEASUREMENT_CONFIG, ends, Wrapping::kiss, wrappedSize).bytes,
              kissEncode(plain.bytes));
    EXPECT_TRUE(build(MEASUREMENT_CONFIG, ends, Wrapping::kiss, wrappedSize - 1).refused);
}

// The header fields come back as build set them: loopback at both ends, flag 0, and
// MEASUREMENT_CONFIG's type and id.
TEST(MessageFrame, CheckFrameReadsTheHeaderAndPayloadOfAnIntactFrame) {
    const Bytes payload = configPayload();
    const Bytes frame = build(MEASUREMENT_CONFIG, payload, Wrapping::none, 4096).bytes;
    const auto checked = checkFrame(frame);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->header.payloadLength, 64);
    EXPECT_EQ(checked->header.sourceAddress, loopback);
    EXPECT_EQ(checked->header.destinationAddress, loopback);
    EXPECT_EQ(checked->header.flag, 0);
    EXPECT_EQ(checked->header.messageType, 24);
    EXPECT_EQ(checked->header.messageId, 42);
    EXPECT_EQ(checked->header.reserved, 0U);
    // The payload is read in place after the header and equals the bytes that went in.
    EXPECT_EQ(Bytes(checked->payload.begin(), checked->payload.end()), payload);
}

TEST(MessageFrame, CheckFrameRefusesDamagedFrames) {
    const Bytes frame = build(MEASUREMENT_CONFIG, configPayload(), Wrapping::none, 4096).bytes;
    // Every single-bit flip in header, payload or CRC must be caught; for the 87-byte frame that
    // is 696 cases.
    for (std::size_t bit = 0; bit < frame.size() * 8; ++bit) {
        Bytes damaged = frame;
        damaged[bit / 8] = static_cast<uint8_t>(damaged[bit / 8] ^ (1U << (bit % 8)));
        EXPECT_FALSE(checkFrame(damaged)) << "bit " << bit;
    }
    // Every proper prefix, the empty one included, is refused.
    for (std::size_t length = 0; length < frame.size(); ++length) {
        EXPECT_FALSE(checkFrame(std::span(frame).first(length))) << "length " << length;
    }
    // One trailing byte too many is also refused, so the length must match what the header says
    // exactly.
    Bytes longer = frame;
    longer.push_back(0);
    EXPECT_FALSE(checkFrame(longer));
    // A frame above the largest size is refused even when its own fields agree.
    Bytes huge(maxFrameSize + 1, 0);
    // The payload length field is written low byte first and set one over the limit, so it agrees
    // with the buffer's size of maxFrameSize + 1.
    huge[0] = static_cast<uint8_t>(maxPayloadSize + 1);
    huge[1] = static_cast<uint8_t>((maxPayloadSize + 1) >> 8);
    // The CRC covers all but the last four bytes and is stored most significant byte first, so the
    // size is the only thing left for checkFrame to refuse.
    const uint32_t crc = crc32(std::span(huge).first(huge.size() - 4));
    for (int i = 0; i < 4; ++i) {
        huge[huge.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    EXPECT_FALSE(checkFrame(huge));
}

} // namespace
