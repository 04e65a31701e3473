/*
 * Checks the serial frame layer: the CRC against a fixed check value, the byte layout encodeFrame
 * produces, what decodeFrame reports for one buffer, and how FrameDecoder recovers when fed one
 * byte at a time. Two shared frames are encoded once into kWriteBytes and kEmptyBytes, and the
 * cases then join or damage them with concat and withByteChanged.
 */
#include "encoder/protocol/Crc16.h"
#include "encoder/protocol/Frame.h"

#include <gtest/gtest.h>

#include <string>

namespace kb::encoder {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The payload holds kFrameStart and kFrameEnd, so the Good case shows that frames are bounded by
// the length byte and not by scanning for the end byte.
const Frame kWrite {0x10, 7, {'0', '1', '2', '0', '5', 'S', kFrameStart, kFrameEnd}};
// An empty payload, with 255, the largest byte value, in the second field.
const Frame kEmpty {0x91, 255, {}};

Bytes withByteChanged(Bytes bytes, std::size_t at, std::uint8_t mask)
{
    // XOR flips exactly the bits set in mask.
    bytes[at] ^= mask;
    return bytes;
}

TEST(Crc16Test, MatchesTheStandardCheckValue)
{
    const std::string check = "123456789";
    EXPECT_EQ(crc16(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0x29B1);
}

TEST(FrameTest, EncodesTheLayoutOfTheLine)
{
    // With a two-byte payload the layout is the start byte, length 2, the two field values, the
    // payload at indexes 4 and 5, the CRC over indexes 1 to 5 (high byte first), then the end
    // byte.
    const Bytes bytes = encodeFrame(Frame {0x12, 3, {4, 1}});
    ASSERT_EQ(bytes.size(), 2 + kFrameOverhead);
    EXPECT_EQ(bytes.front(), kFrameStart);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 0x12);
    EXPECT_EQ(bytes[3], 3);
    EXPECT_EQ(bytes.back(), kFrameEnd);
    const std::uint16_t crc = crc16(std::span(bytes).subspan(1, 5));
    EXPECT_EQ(bytes[6], crc >> 8);
    EXPECT_EQ(bytes[7], crc & 0xFF);
}

TEST(FrameTest, RefusesAPayloadTooLongForTheLengthByte)
{
    // A payload of kMaxPayload bytes still fits the length byte; one byte more throws
    // std::length_error.
    EXPECT_NO_THROW(encodeFrame(Frame {1, 1, Bytes(kMaxPayload, 'x')}));
    EXPECT_THROW(encodeFrame(Frame {1, 1, Bytes(kMaxPayload + 1, 'x')}), std::length_error);
}

struct DecodeCase {
    const char* name;
    Bytes input;
    DecodeStatus status;
    // How many leading bytes decodeFrame says to drop; this is 0 while a frame is incomplete.
    std::size_t consumed;
    Frame frame; // checked when Complete
};

class FrameDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(FrameDecodeTest, DecodesOneFrameAtTheStart)
{
    const DecodeCase& c = GetParam();
    const DecodeResult result = decodeFrame(c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.consumed, c.consumed);
    if (c.status == DecodeStatus::Complete) {
        EXPECT_EQ(result.frame, c.frame);
    }
}

const Bytes kWriteBytes = encodeFrame(kWrite);
const Bytes kEmptyBytes = encodeFrame(kEmpty);

// In BadChecksum the payload starts at index 4, so its seventh byte, kFrameStart, sits at index
// 10, where decoding resumes. FlippedPayloadBit changes the byte after the length, turning 0x91
// into 0xD1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDecodeTest,
    testing::Values(
        DecodeCase {"Good", kWriteBytes, DecodeStatus::Complete, kWriteBytes.size(), kWrite},
        DecodeCase {"EmptyPayload", kEmptyBytes, DecodeStatus::Complete, kEmptyBytes.size(), kEmpty},
        DecodeCase {"GoodWithMoreBehind", concat({kEmptyBytes, kWriteBytes}), DecodeStatus::Complete,
                    kEmptyBytes.size(), kEmpty},
        DecodeCase {"Nothing", {}, DecodeStatus::Incomplete, 0, {}},
        DecodeCase {"OnlyTheStart", {kFrameStart}, DecodeStatus::Incomplete, 0, {}},
        DecodeCase {"Truncated", Bytes(kWriteBytes.begin(), kWriteBytes.end() - 1), DecodeStatus::Incomplete, 0, {}},
        DecodeCase {"BadChecksum", withByteChanged(kWriteBytes, kWriteBytes.size() - 2, 0x01),
                    DecodeStatus::BadChecksum, 10, {}}, // up to the start byte inside the payload
        DecodeCase {"FlippedPayloadBit", withByteChanged(kEmptyBytes, 2, 0x40), DecodeStatus::BadChecksum,
                    kEmptyBytes.size(), {}},
        DecodeCase {"NoEndByte", withByteChanged(kEmptyBytes, kEmptyBytes.size() - 1, 0xFF),
                    DecodeStatus::BadFraming, kEmptyBytes.size(), {}},
        DecodeCase {"GarbageBeforeAFrame", concat({{0x55, 0xAA, 0x00}, kEmptyBytes}), DecodeStatus::BadFraming, 3,
                    {}},
        DecodeCase {"GarbageWithoutStart", {0x41, 0x42, 0x43}, DecodeStatus::BadFraming, 3, {}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct StreamCase {
    const char* name;
    Bytes input;
    std::vector<Frame> frames;
    std::size_t discarded;
};

class FrameStreamTest : public testing::TestWithParam<StreamCase> {};

// The stream is fed one byte at a time, the worst a slow line can do.
TEST_P(FrameStreamTest, FindsEveryGoodFrameAndSkipsTheRest)
{
    const StreamCase& c = GetParam();
    FrameDecoder decoder;
    std::vector<Frame> found;
    for (const std::uint8_t byte : c.input) {
        decoder.feed(std::span(&byte, 1));
        Frame frame;
        // The decoder is drained after every byte, so a frame is taken as soon as its last byte
        // arrives.
        while (decoder.next(frame))
            found.push_back(frame);
    }
    EXPECT_EQ(found, c.frames);
    // discardedBytes counts garbage and damaged frames alike.
    EXPECT_EQ(decoder.discardedBytes(), c.discarded);
}

// In StartBytesInTheGarbage both stray start bytes begin false frames, yet all five leading bytes
// are counted. CutOffFrameThenAGoodOne feeds the first five bytes of kWriteBytes before a whole
// copy; those five are discarded and the whole copy still decodes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameStreamTest,
    testing::Values(
        StreamCase {"TwoFramesBackToBack", concat({kWriteBytes, kEmptyBytes}), {kWrite, kEmpty}, 0},
        StreamCase {"GarbageBeforeAGoodFrame", concat({{0xFF, 0x00, 0x7E}, kWriteBytes}), {kWrite}, 3},
        StreamCase {"StartBytesInTheGarbage", concat({{kFrameStart, 0x00, kFrameStart, 0x01, 0x09}, kEmptyBytes}),
                    {kEmpty}, 5},
        StreamCase {"DamagedFrameThenAGoodOne",
                    concat({withByteChanged(kEmptyBytes, 3, 0x10), kWriteBytes}), {kWrite}, kEmptyBytes.size()},
        StreamCase {"CutOffFrameThenAGoodOne",
                    concat({Bytes(kWriteBytes.begin(), kWriteBytes.begin() + 5), kWriteBytes}), {kWrite}, 5}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(FrameStreamTest, CountsDamagedFramesButNotGarbage)
{
    FrameDecoder decoder;
    // Two garbage bytes come before a damaged kEmpty. One next() call works through both, counts
    // one damaged frame but not the garbage, and leaves nothing pending.
    decoder.feed(concat({{0x10, 0x20}, withByteChanged(kEmptyBytes, 3, 0x10)}));
    Frame frame;
    EXPECT_FALSE(decoder.next(frame));
    EXPECT_EQ(decoder.damagedFrames(), 1U);
    EXPECT_EQ(decoder.pendingBytes(), 0U);
}

} // namespace
} // namespace kb::encoder
