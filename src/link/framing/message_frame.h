// Messages of the instrument link: a 19-byte header, the payload and a big-endian CRC-32 of both,
// optionally KISS-wrapped. The link has no authentication and the header's source address is
// whatever the sender wrote, so a frame that checks out proves only that it arrived intact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Header fields in wire order; multi-byte fields go little-endian, addresses as parseIpAddress
// returns them.
struct MessageHeader {
    uint16_t payloadLength = 0;
    uint32_t sourceAddress = 0;
    uint32_t destinationAddress = 0;
    uint8_t flag = 0;
    uint16_t messageType = 0;
    uint16_t messageId = 0;
    uint32_t reserved = 0;
};

inline constexpr std::size_t messageHeaderSize = 19;
inline constexpr std::size_t messageCrcSize = 4;
// The largest frame the link carries, and so the largest payload.
inline constexpr std::size_t maxFrameSize = 4115;
inline constexpr std::size_t maxPayloadSize = maxFrameSize - messageHeaderSize - messageCrcSize;

struct MessageKind {
    uint16_t type;
    uint16_t id;
};
// Asks the instrument to save its images; no payload.
inline constexpr MessageKind SAVE_IMAGE_REQUEST{22, 35};
// Carries a MeasurementConfig's 64-byte image.
inline constexpr MessageKind MEASUREMENT_CONFIG{24, 42};

enum class Wrapping { none, kiss };

// Builds the message around the payload that the first payloadLength bytes of `buffer` hold and
// writes it over them. Returns the message's length; refuses, leaving the buffer as it was, a
// payload longer than maxPayloadSize or than the buffer, and a message the buffer cannot hold.
std::optional<std::size_t> buildMessage(uint32_t sourceAddress, uint32_t destinationAddress,
                                        uint8_t flag, uint16_t messageType, uint16_t messageId,
                                        std::span<uint8_t> buffer, std::size_t payloadLength,
                                        Wrapping wrapping);

struct CheckedFrame {
    MessageHeader header;
    std::span<const uint8_t> payload; // within the checked bytes
};

// An unwrapped frame whose length agrees with its header and whose CRC matches; nothing else.
std::optional<CheckedFrame> checkFrame(std::span<const uint8_t> frame);
