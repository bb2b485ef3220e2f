/*
 * Builds message frames of the link and checks frames received. A frame is the header with its
 * fields little-endian, then the payload, then the CRC-32 of both written big-endian; buildMessage
 * can wrap it with KISS, and checkFrame takes a frame already unwrapped. The header is written and
 * read field by field, so its layout does not depend on the struct's layout in memory.
 */
#include "link/framing/message_frame.h"

#include "link/framing/checksums.h"
#include "link/framing/kiss.h"
#include "platform/log_line.h"

#include <algorithm>
#include <array>

namespace {

// The pointer is taken by reference and advances, so writeHeader's calls lay the fields one after
// another; a uint16_t 0x1234 goes out as 34 12.
template <typename Value> void putLittleEndian(uint8_t*& out, Value value) {
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
        *out++ = static_cast<uint8_t>(value >> (8 * i));
    }
}

template <typename Value> Value takeLittleEndian(const uint8_t*& in) {
    Value value = 0;
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
        value = static_cast<Value>(value | (Value{*in++} << (8 * i)));
    }
    return value;
}

void writeHeader(const MessageHeader& header, uint8_t* out) {
    putLittleEndian(out, header.payloadLength);
    putLittleEndian(out, header.sourceAddress);
    putLittleEndian(out, header.destinationAddress);
    putLittleEndian(out, header.flag);
    putLittleEndian(out, header.messageType);
    putLittleEndian(out, header.messageId);
    putLittleEndian(out, header.reserved);
}

// Reads 19 bytes, 2, 4, 4, 1, 2, 2 and 4 for the fields in order; checkFrame checks the length
// before calling it.
MessageHeader readHeader(const uint8_t* in) {
    MessageHeader header;
    header.payloadLength = takeLittleEndian<uint16_t>(in);
    header.sourceAddress = takeLittleEndian<uint32_t>(in);
    header.destinationAddress = takeLittleEndian<uint32_t>(in);
    header.flag = takeLittleEndian<uint8_t>(in);
    header.messageType = takeLittleEndian<uint16_t>(in);
    header.messageId = takeLittleEndian<uint16_t>(in);
    header.reserved = takeLittleEndian<uint32_t>(in);
    return header;
}

uint32_t takeBigEndian32(const uint8_t* in) {
    return uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | in[3];
}

} // namespace

std::optional<std::size_t> buildMessage(uint32_t sourceAddress, uint32_t destinationAddress,
                                        uint8_t flag, uint16_t messageType, uint16_t messageId,
                                        std::span<uint8_t> buffer, std::size_t payloadLength,
                                        Wrapping wrapping) {
    // The payload is read from the front of buffer, so it must lie inside buffer as well as within
    // maxPayloadSize.
    if (payloadLength > maxPayloadSize || payloadLength > buffer.size()) {
        logLine("Message refused: a payload of ", payloadLength, " bytes does not fit a frame.");
        return std::nullopt;
    }
    // The frame is built apart from buffer because the result is copied back over the payload it
    // was built from.
    std::array<uint8_t, maxFrameSize> frameBuffer;
    const std::size_t frameSize = messageHeaderSize + payloadLength + messageCrcSize;
    const std::span<uint8_t> frame(frameBuffer.data(), frameSize);

    const MessageHeader header{static_cast<uint16_t>(payloadLength),
                               sourceAddress,
                               destinationAddress,
                               flag,
                               messageType,
                               messageId,
                               0};
    writeHeader(header, frame.data());
    std::copy_n(buffer.begin(), payloadLength, frame.begin() + messageHeaderSize);
    const uint32_t crc = crc32(frame.first(messageHeaderSize + payloadLength));
    uint8_t* crcBytes = frame.data() + messageHeaderSize + payloadLength;
    for (int i = 0; i < 4; ++i) {
        // Most significant byte first: a CRC of 0x11223344 is stored as 11 22 33 44, as
        // takeBigEndian32 reads it in checkFrame.
        crcBytes[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }

    if (wrapping == Wrapping::none) {
        if (frameSize > buffer.size()) {
            logLine("Message refused: ", frameSize, " bytes do not fit the buffer.");
            return std::nullopt;
        }
        std::copy(frame.begin(), frame.end(), buffer.begin());
        logLine("No wrapper, size is: ", frameSize);
        return frameSize;
    }
    // Escaping adds one byte for each FEND or FESC in the frame, so the wrapped size is checked
    // again against buffer.
    const std::vector<uint8_t> wrapped = kissEncode(frame);
    if (wrapped.size() > buffer.size()) {
        logLine("Message refused: ", wrapped.size(), " bytes do not fit the buffer.");
        return std::nullopt;
    }
    std::copy(wrapped.begin(), wrapped.end(), buffer.begin());
    logLine("KISS wrapper, size is: ", wrapped.size());
    return wrapped.size();
}

std::optional<CheckedFrame> checkFrame(std::span<const uint8_t> frame) {
    if (frame.size() < messageHeaderSize + messageCrcSize || frame.size() > maxFrameSize) {
        return std::nullopt;
    }
    const MessageHeader header = readHeader(frame.data());
    // The length field must match the bytes between header and CRC exactly; the size check above
    // keeps this subtraction from going below zero.
    if (header.payloadLength != frame.size() - messageHeaderSize - messageCrcSize) {
        return std::nullopt;
    }
    const std::size_t checked = frame.size() - messageCrcSize;
    if (crc32(frame.first(checked)) != takeBigEndian32(frame.data() + checked)) {
        return std::nullopt;
    }
    // The payload is a view into the caller's frame and is valid only while those bytes are.
    return CheckedFrame{header, frame.subspan(messageHeaderSize, header.payloadLength)};
}
