// Feeds arbitrary bytes to the link's KISS decoder and frame check. The first byte picks the
// size of the reads the stream is split into; the rest is the stream. Besides the sanitizers it
// checks that a split stream decodes as a whole one, that every decoded frame re-encodes to the
// same bytes, and that every frame that passes the check is rebuilt byte for byte from its
// header and payload.
#include "link/framing/kiss.h"
#include "link/framing/message_frame.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using fuzzing::require;

std::vector<Bytes> decode(std::span<const uint8_t> stream, std::size_t chunk) {
    KissDecoder decoder(maxFrameSize);
    std::vector<Bytes> frames;
    for (std::size_t start = 0; start < stream.size(); start += chunk) {
        auto read = stream.subspan(start, std::min(chunk, stream.size() - start));
        while (!read.empty()) {
            const KissDecodeResult result = decoder.kissDecode(read);
            require(result.consumed > 0 && result.consumed <= read.size());
            if (result.frameLength > 0) {
                require(result.frameLength == decoder.frame().size());
                require(result.frameLength <= maxFrameSize);
                frames.emplace_back(decoder.frame().begin(), decoder.frame().end());
            }
            read = read.subspan(result.consumed);
        }
    }
    return frames;
}

void checkRebuild(const Bytes& frame) {
    const auto checked = checkFrame(frame);
    if (!checked) {
        return;
    }
    require(checked->payload.size() == checked->header.payloadLength);
    require(checked->payload.data() == frame.data() + messageHeaderSize);
    if (checked->header.reserved != 0) {
        return; // the builder always writes zero there
    }
    Bytes buffer(checked->payload.begin(), checked->payload.end());
    buffer.resize(frame.size());
    const auto& header = checked->header;
    const auto length = buildMessage(header.sourceAddress, header.destinationAddress, header.flag,
                                     header.messageType, header.messageId, buffer,
                                     header.payloadLength, Wrapping::none);
    require(length == frame.size());
    require(std::equal(frame.begin(), frame.end(), buffer.begin()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceStandardOutput(); // the builder's size lines would only slow the run down
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 64;
    const std::span<const uint8_t> stream(data + 1, size - 1);

    const std::vector<Bytes> frames = decode(stream, stream.size() + 1);
    require(decode(stream, chunk) == frames);
    for (const Bytes& frame : frames) {
        require(!frame.empty());
        const Bytes wrapped = kissEncode(frame);
        require(wrapped.size() == kissEncodedSize(frame));
        require(decode(wrapped, wrapped.size()) == std::vector<Bytes>{frame});
        checkRebuild(frame);
    }
    checkRebuild(Bytes(stream.begin(), stream.end())); // the check on its own, unwrapped
    return 0;
}
