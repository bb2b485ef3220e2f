/*
 * Tests KISS framing. kissEncode wraps a payload between FEND bytes and turns each FEND or FESC
 * inside it into a two-byte escape. KissDecoder takes spans of a byte stream and, for each call,
 * reports how many bytes it consumed and, when a frame has completed, that frame's length; the
 * frame itself is read through frame() right after the call. decodeInChunks drives the decoder the
 * way repeated reads would. The tests check that the frames found do not depend on how the stream
 * is cut, and that bad escapes, oversized frames and stray leading bytes are dropped while the
 * next frame still decodes.
 */
#include "link/framing/kiss.h"
#include "link/framing/message_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds the stream to the decoder in pieces of `chunk` bytes, as separate reads would deliver
// it, and collects every frame that completes.
std::vector<Bytes> decodeInChunks(KissDecoder& decoder, const Bytes& stream, std::size_t chunk) {
    std::vector<Bytes> frames;
    // Each outer step stands for one read of at most chunk bytes, and the last read takes the
    // remainder: 10 bytes in chunks of 4 arrive as 4, 4 and 2.
    for (std::size_t start = 0; start < stream.size(); start += chunk) {
        std::span<const uint8_t> read =
            std::span(stream).subspan(start, std::min(chunk, stream.size() - start));
        // One read can hold several frames, or the end of one frame and the start of the next, so
        // the decoder is called until the read is used up. The consumed > 0 check flags a decoder
        // that would otherwise keep this loop from ending.
        while (!read.empty()) {
            const KissDecodeResult result = decoder.kissDecode(read);
            EXPECT_GT(result.consumed, 0U);
            EXPECT_LE(result.consumed, read.size());
            // A frameLength of 0 means the consumed bytes completed no frame, and there is nothing
            // to collect.
            if (result.frameLength > 0) {
                EXPECT_EQ(result.frameLength, decoder.frame().size());
                frames.emplace_back(decoder.frame().begin(), decoder.frame().end());
            }
            read = read.subspan(result.consumed);
        }
    }
    return frames;
}

// Payloads with 0xC0 and 0xDB in every position, runs of them, and frames longer than 255.
std::vector<Bytes> payloadTable() {
    // {0xDB, 0xDC} and {0xDB, 0xDD} are plain data that look like escapes once encoded, so the
    // encoder must escape their FESC to keep them from decoding to FEND or FESC. The 300 FENDs
    // give a frame longer than 255 bytes.
    std::vector<Bytes> payloads{{0xC0},       {0xDB},       {0xC0, 0xDB, 0xC0, 0xDB}, {0xDB, 0xDC},
                                {0xDB, 0xDD}, {0xDC, 0xDD}, Bytes(300, 0xC0)};
    // Each length from 1 to 6 gets a FEND, and then a FESC, at each position in turn among
    // letters. That adds 2 × (1 + 2 + … + 6) = 42 payloads.
    for (std::size_t length = 1; length <= 6; ++length) {
        for (std::size_t position = 0; position < length; ++position) {
            for (const uint8_t special : {FEND, FESC}) {
                Bytes payload;
                for (std::size_t i = 0; i < length; ++i) {
                    payload.push_back(i == position ? special : static_cast<uint8_t>('A' + i));
                }
                payloads.push_back(payload);
            }
        }
    }
    // Because 7 is odd, i * 7 mod 256 runs through all 256 byte values in every 256 steps, so 1000
    // bytes hold each value at least three times.
    Bytes everyByte(1000);
    for (std::size_t i = 0; i < everyByte.size(); ++i) {
        everyByte[i] = static_cast<uint8_t>(i * 7);
    }
    payloads.push_back(everyByte);
    return payloads;
}

TEST(Kiss, RoundTripsEveryPayloadOfTheTable) {
    for (const Bytes& payload : payloadTable()) {
        const Bytes wrapped = kissEncode(payload);
        ASSERT_EQ(wrapped.size(), kissEncodedSize(payload));
        EXPECT_EQ(wrapped.front(), FEND);
        EXPECT_EQ(wrapped.back(), FEND);
        // A FEND inside the encoded frame would end it early, so FEND may appear only as the first
        // and last byte.
        EXPECT_EQ(std::count(wrapped.begin() + 1, wrapped.end() - 1, FEND), 0);

        KissDecoder decoder(maxFrameSize);
        const KissDecodeResult result = decoder.kissDecode(wrapped);
        EXPECT_EQ(result.consumed, wrapped.size());
        ASSERT_EQ(result.frameLength, payload.size());
        EXPECT_EQ(Bytes(decoder.frame().begin(), decoder.frame().end()), payload);
    }
}

TEST(Kiss, EscapesAreTheTwoByteSequences) {
    // 0xC0 becomes 0xDB 0xDC and 0xDB becomes 0xDB 0xDD, while other bytes pass through unchanged.
    EXPECT_EQ(kissEncode(Bytes{0x41, 0xC0, 0xDB, 0x42}),
              (Bytes{0xC0, 0x41, 0xDB, 0xDC, 0xDB, 0xDD, 0x42, 0xC0}));
}

TEST(Kiss, DecodesAfterARunOfFends) {
    KissDecoder decoder(maxFrameSize);
    const Bytes input{0xC0, 0xC0, 0x41, 0xDB, 0xDD, 0x42, 0xC0};
    const KissDecodeResult result = decoder.kissDecode(input);
    // The run of FENDs does not end the call early: all 7 bytes are consumed in one call, and 0xDB
    // 0xDD decodes back to 0xDB.
    EXPECT_EQ(result.consumed, 7U);
    EXPECT_EQ(result.frameLength, 3U);
    EXPECT_EQ(Bytes(decoder.frame().begin(), decoder.frame().end()), (Bytes{0x41, 0xDB, 0x42}));
}

TEST(Kiss, BadEscapeDropsTheFrameUntilTheNextFend) {
    KissDecoder decoder(maxFrameSize);
    // 0x41 arrives before any FEND and goes into no frame. The frame opened by 0xC0 is broken by
    // 0xDB followed by 0x43, which is neither 0xDC nor 0xDD.
    EXPECT_EQ(decoder.kissDecode(Bytes{0x41, 0xC0, 0x42, 0xDB, 0x43, 0x44}).frameLength, 0U);
    // The dropped frame's closing FEND only starts the wait for a new one.
    EXPECT_EQ(decoder.kissDecode(Bytes{0x45, 0xC0}).frameLength, 0U);
    // The decoder is reused, so its dropped state carries over between calls. Only after the FEND
    // that ends the drop does the next frame, 0x46, decode.
    EXPECT_EQ(decodeInChunks(decoder, Bytes{0xC0, 0x46, 0xC0}, 3), std::vector<Bytes>{{0x46}});
}

TEST(Kiss, KeepsTheBytesAfterTheClosingFendForTheNextCall) {
    const Bytes first = kissEncode(Bytes{1, 2, 3});
    const Bytes second = kissEncode(Bytes{4, 5});
    Bytes stream = first;
    stream.insert(stream.end(), second.begin(), second.end());

    KissDecoder decoder(maxFrameSize);
    // Decoding stops at the first frame's closing FEND. The caller must pass the unconsumed rest
    // back in, otherwise the second frame is lost.
    const KissDecodeResult one = decoder.kissDecode(stream);
    EXPECT_EQ(one.consumed, first.size());
    EXPECT_EQ(Bytes(decoder.frame().begin(), decoder.frame().end()), (Bytes{1, 2, 3}));
    const KissDecodeResult two = decoder.kissDecode(std::span(stream).subspan(one.consumed));
    EXPECT_EQ(two.consumed, second.size());
    EXPECT_EQ(Bytes(decoder.frame().begin(), decoder.frame().end()), (Bytes{4, 5}));
}

TEST(Kiss, TwoMessagesDecodeAlikeInChunksOfEverySize) {
    // The measurement request's two messages, with line noise before them.
    Bytes save(4096, 0);
    // This is the value parseIpAddress gives for 127.0.0.1.
    const uint32_t address = 0x0100007F;
    const std::size_t saveLength = *buildMessage(address, address, 0, SAVE_IMAGE_REQUEST.type,
                                                 SAVE_IMAGE_REQUEST.id, save, 0, Wrapping::kiss);
    Bytes config(4096, 0);
    // The first 64 config bytes cycle through FEND, FESC and a plain byte, so the encoded payload
    // is dense with escapes.
    for (std::size_t i = 0; i < 64; ++i) {
        config[i] = static_cast<uint8_t>(i % 3 == 0 ? 0xC0 : i % 3 == 1 ? 0xDB : i);
    }
    const std::size_t configLength =
        *buildMessage(address, address, 0, MEASUREMENT_CONFIG.type, MEASUREMENT_CONFIG.id, config,
                      64, Wrapping::kiss);
    // The leading noise includes a stray FESC and ends with no FEND. The decoder must discard it
    // without harming the first frame.
    Bytes stream{0x13, 0xDB, 0x37};
    stream.insert(stream.end(), save.begin(), save.begin() + static_cast<long>(saveLength));
    stream.insert(stream.end(), config.begin(), config.begin() + static_cast<long>(configLength));

    KissDecoder reference(maxFrameSize);
    // The reference decode receives the whole stream as one read, and its frames become the
    // expected result for every other chunk size.
    const std::vector<Bytes> expected = decodeInChunks(reference, stream, stream.size());
    ASSERT_EQ(expected.size(), 2U);
    EXPECT_EQ(checkFrame(expected[0])->header.messageId, SAVE_IMAGE_REQUEST.id);
    EXPECT_EQ(checkFrame(expected[1])->payload.size(), 64U);
    // Chunk sizes run from 1 byte to the whole stream, so some reads split a frame between a FESC
    // and the byte after it.
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        KissDecoder decoder(maxFrameSize);
        EXPECT_EQ(decodeInChunks(decoder, stream, chunk), expected) << "chunks of " << chunk;
    }
}

TEST(Kiss, FramesAboveTheLimitAreDroppedAndTheNextOneDecodes) {
    // Each 0xDB is escaped to two bytes, so this frame is about twice maxFrameSize on the wire and
    // must still be accepted: the limit applies to decoded bytes. The frame before it is one byte
    // over the limit and must be dropped.
    const Bytes largest(maxFrameSize, 0xDB);
    Bytes stream = kissEncode(Bytes(maxFrameSize + 1, 0x20));
    for (const Bytes& frame : {largest, Bytes{7}}) {
        const Bytes wrapped = kissEncode(frame);
        stream.insert(stream.end(), wrapped.begin(), wrapped.end());
    }
    KissDecoder decoder(maxFrameSize);
    EXPECT_EQ(decodeInChunks(decoder, stream, 1000), (std::vector<Bytes>{largest, Bytes{7}}));
}

} // namespace
