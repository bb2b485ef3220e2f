/*
 * Wraps frames for the link with KISS byte stuffing and unwraps them with a decoder that keeps its
 * state between reads. kissDecode walks three states, looking for a FEND, just after one, and
 * inside a frame, where an escape flag covers the two-byte sequences that begin with FESC.
 */
#include "link/framing/kiss.h"

#include <algorithm>

void kissEscape(std::vector<uint8_t>& out, uint8_t byte) {
    if (byte == FEND) {
        out.push_back(FESC);
        out.push_back(TFEND);
    } else if (byte == FESC) {
        out.push_back(FESC);
        out.push_back(TFESC);
    } else {
        out.push_back(byte);
    }
}

std::vector<uint8_t> kissEncode(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(kissEncodedSize(data));
    out.push_back(FEND);
    for (const uint8_t byte : data) {
        kissEscape(out, byte);
    }
    out.push_back(FEND);
    return out;
}

std::size_t kissEncodedSize(std::span<const uint8_t> data) {
    const auto escaped = std::count_if(data.begin(), data.end(),
                                       [](uint8_t byte) { return byte == FEND || byte == FESC; });
    // Each FEND or FESC grows by one byte, and the two FENDs around add two: data {0x01, 0xC0}
    // encodes to 5 bytes.
    return data.size() + static_cast<std::size_t>(escaped) + 2;
}

KissDecoder::KissDecoder(std::size_t maxFrameLength) : maxLength(maxFrameLength) {}

void KissDecoder::waitForNextFrame() {
    rxEscape = false;
    rxState = State::waitingForFend;
}

void KissDecoder::append(uint8_t byte) {
    // A frame of exactly maxLength bytes is kept; only a byte beyond it drops the frame and waits
    // for the next FEND.
    if (rxBuffer.size() == maxLength) {
        waitForNextFrame();
    } else {
        rxBuffer.push_back(byte);
    }
}

KissDecodeResult KissDecoder::kissDecode(std::span<const uint8_t> input) {
    std::size_t at = 0;
    while (at < input.size()) {
        const uint8_t byte = input[at];
        switch (rxState) {
        case State::waitingForFend:
            ++at;
            if (byte == FEND) {
                rxState = State::afterFend;
            }
            break;
        case State::afterFend:
            // Looked at, not taken: a run of FENDs is passed over, anything else opens a frame.
            if (byte == FEND) {
                rxState = State::waitingForFend;
            } else {
                rxBuffer.clear();
                rxState = State::inFrame;
            }
            break;
        case State::inFrame:
            if (rxEscape) {
                rxEscape = false;
                if (byte == TFEND || byte == TFESC) {
                    ++at;
                    append(byte == TFEND ? FEND : FESC);
                } else {
                    // After FESC, a FEND is not consumed here, so it opens the next frame at once.
                    waitForNextFrame(); // the byte is examined again while waiting for a FEND
                }
            } else {
                ++at;
                if (byte == FESC) {
                    rxEscape = true;
                } else if (byte == FEND) {
                    waitForNextFrame();
                    // The buffer is left whole for frame(); it is cleared only when a following
                    // frame opens.
                    return {at, rxBuffer.size()};
                } else {
                    append(byte);
                }
            }
            break;
        }
    }
    return {at, 0};
}
