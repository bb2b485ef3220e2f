// loopback-peer PORT_FILE: the instrument's side of the link for the end-to-end scripts. Listens
// for one TCP connection on a free port of 127.0.0.1, writes the port to PORT_FILE (complete when
// the file appears), then unwraps the KISS frames that arrive and prints one line per frame:
// "frame TYPE ID PAYLOAD_LENGTH HEX", HEX being the whole unwrapped frame, or "bad frame HEX"
// when its length or CRC does not check. Ends when the connection ends.
#include "link/framing/kiss.h"
#include "link/framing/message_frame.h"
#include "tests/support/loopback_listener.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>

namespace {

std::string hex(std::span<const uint8_t> bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

void printFrame(std::span<const uint8_t> frame) {
    const auto checked = checkFrame(frame);
    if (!checked) {
        std::cout << "bad frame " << hex(frame) << std::endl;
        return;
    }
    std::cout << "frame " << checked->header.messageType << ' ' << checked->header.messageId << ' '
              << checked->header.payloadLength << ' ' << hex(frame) << std::endl;
}

void writePort(const std::string& file, uint16_t port) {
    const std::string partial = file + ".partial";
    std::ofstream(partial) << port << '\n';
    std::filesystem::rename(partial, file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: loopback-peer PORT_FILE\n";
        return 2;
    }
    try {
        testsupport::LoopbackListener listener(zelvar::Transport::tcp);
        listener.waitWithoutLimit();
        writePort(argv[1], listener.port());
        listener.accept();
        KissDecoder decoder(maxFrameSize);
        for (auto bytes = listener.receiveSome(); !bytes.empty(); bytes = listener.receiveSome()) {
            std::span<const uint8_t> rest(bytes);
            while (!rest.empty()) {
                const KissDecodeResult result = decoder.kissDecode(rest);
                if (result.frameLength > 0) {
                    printFrame(decoder.frame().first(result.frameLength));
                }
                rest = rest.subspan(result.consumed);
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "loopback-peer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
