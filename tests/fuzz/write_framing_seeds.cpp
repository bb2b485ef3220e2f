// Prepares the framing fuzzer's folder: seeds/ with the measurement request's two messages as a
// stream, split into reads of several sizes, and streams with bad escapes, runs of FENDs and a
// damaged frame; empty corpus/ and artifacts/ folders.
#include "data/records/measurement_config.h"
#include "link/framing/kiss.h"
#include "link/framing/message_frame.h"
#include "tests/fuzz/fuzz_folder.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Places the payload at the start of a 4096-byte buffer, builds one message with the same address
// for source and destination, then cuts the buffer to the reported length, or to nothing when
// buildMessage reports none.
Bytes message(MessageKind kind, const Bytes& payload, Wrapping wrapping) {
    Bytes buffer(4096, 0);
    std::copy(payload.begin(), payload.end(), buffer.begin());
    const auto length = buildMessage(0x0100007F, 0x0100007F, 0, kind.type, kind.id, buffer,
                                     payload.size(), wrapping);
    buffer.resize(length.value_or(0));
    return buffer;
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Each seed starts with the byte the fuzzer turns into its read size (1 + byte mod 64), followed
// by the stream.
std::vector<Bytes> seeds() {
    const auto image = MeasurementConfig::measurementRequest().toBytes();
    const Bytes config(image.begin(), image.end());
    const Bytes save = message(SAVE_IMAGE_REQUEST, {}, Wrapping::kiss);
    const Bytes wrappedConfig = message(MEASUREMENT_CONFIG, config, Wrapping::kiss);
    Bytes damaged = message(MEASUREMENT_CONFIG, config, Wrapping::none);
    // Flipping one bit at offset 30 gives a damaged copy of the configuration message, which is
    // wrapped and placed before a good message.
    damaged[30] ^= 0x10;

    std::vector<Bytes> all;
    for (const uint8_t chunk : {0, 6, 24, 63}) { // reads of 1, 7, 25 and 64 bytes
        all.push_back(joined({{chunk}, save, wrappedConfig}));
    }
    // The configuration message without KISS wrapping, given as raw stream bytes.
    all.push_back(joined({{0}, message(MEASUREMENT_CONFIG, config, Wrapping::none)}));
    all.push_back(joined({{3}, kissEncode(damaged), save}));
    // Two hand-made streams for the bad escapes and FEND runs named above, each with its own
    // read-size byte.
    all.push_back(joined({{9}, {0xC0, 0xC0, 0x41, 0xDB, 0xDD, 0x42, 0xC0}}));
    all.push_back(joined({{1}, {0x41, 0xC0, 0x42, 0xDB, 0x43, 0xC0, 0xC0, 0x44, 0xC0}}));
    return all;
}

} // namespace

int main(int argc, char** argv) {
    return fuzzsupport::seedWriterMain(argc, argv, [](const std::filesystem::path& folder) {
        const auto all = seeds();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Each seed is written byte for byte to seed-N; the count returned is the one
            // seedWriterMain prints.
            std::ofstream(folder / ("seed-" + std::to_string(i)), std::ios::binary)
                .write(reinterpret_cast<const char*>(all[i].data()),
                       static_cast<std::streamsize>(all[i].size()));
        }
        return all.size();
    });
}
