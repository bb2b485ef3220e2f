// KISS byte stuffing of the instrument link (without the protocol's command byte): a frame is
// sent between two FEND bytes, and FEND and FESC inside it are sent as two-byte escapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr uint8_t FEND = 0xC0;
inline constexpr uint8_t FESC = 0xDB;
inline constexpr uint8_t TFEND = 0xDC;
inline constexpr uint8_t TFESC = 0xDD;

// Appends the byte, or its escape, to `out`.
void kissEscape(std::vector<uint8_t>& out, uint8_t byte);

// The wrapped frame: FEND, the escaped data, FEND.
std::vector<uint8_t> kissEncode(std::span<const uint8_t> data);

// Length of kissEncode(data), worked out without encoding.
std::size_t kissEncodedSize(std::span<const uint8_t> data);

struct KissDecodeResult {
    // Input bytes examined: up to and including the FEND that closed a frame, else all of them.
    std::size_t consumed = 0;
    // Length of the frame this call completed, 0 when none did.
    std::size_t frameLength = 0;
};

// Unwraps a stream of wrapped frames however it is split into reads. The state survives between
// calls, so a frame split over several calls decodes as in one; a call returns as soon as a
// frame completes, and the caller passes the rest of its input to the next call.
class KissDecoder {
  public:
    // Frames longer than this are not messages of the link; they are dropped like a bad escape.
    explicit KissDecoder(std::size_t maxFrameLength);

    KissDecodeResult kissDecode(std::span<const uint8_t> input);

    // The decoded bytes of the frame that the last call completed; meaningful only after a call
    // that returned a frame length, and until the next call.
    std::span<const uint8_t> frame() const { return rxBuffer; }

  private:
    enum class State { waitingForFend, afterFend, inFrame };

    void waitForNextFrame();
    // Appends a decoded byte; a frame that grows past the limit is dropped.
    void append(uint8_t byte);

    std::size_t maxLength;
    State rxState = State::waitingForFend;
    bool rxEscape = false;
    std::vector<uint8_t> rxBuffer;
};
