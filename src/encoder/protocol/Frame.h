#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kb::encoder {

// One frame on the line:
//   START | LENGTH | COMMAND | SEQUENCE | PAYLOAD (LENGTH bytes) | CRC high | CRC low | END
// The CRC-16 covers LENGTH through PAYLOAD. A reply carries the request's command
// with kReplyFlag set and the request's sequence number, so a late reply to an
// earlier request is never taken for the answer to the current one.
inline constexpr std::uint8_t kFrameStart = 0x02;
inline constexpr std::uint8_t kFrameEnd = 0x03;
inline constexpr std::size_t kMaxPayload = 255;
inline constexpr std::size_t kFrameOverhead = 7;

struct Frame {
    std::uint8_t command = 0;
    std::uint8_t sequence = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const Frame&) const = default;
};

// Throws std::length_error when the payload exceeds kMaxPayload.
std::vector<std::uint8_t> encodeFrame(const Frame& frame);

enum class DecodeStatus {
    Complete,    // a good frame starts at the first byte
    Incomplete,  // what is there may still become a frame: wait for more bytes
    BadFraming,  // no frame starts at the first byte (no start byte, or no end byte where due)
    BadChecksum, // framed correctly, but the checksum does not match
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Incomplete;
    Frame frame;              // valid when status is Complete
    std::size_t consumed = 0; // bytes to drop before trying again
};

// Decodes the frame that starts at the first byte. On a bad frame only the bytes
// up to the next start byte are consumed, so a good frame that follows garbage
// or a damaged frame is still found.
DecodeResult decodeFrame(std::span<const std::uint8_t> bytes);

// Collects bytes as they arrive and hands out the good frames among them.
class FrameDecoder {
public:
    void feed(std::span<const std::uint8_t> bytes);
    // The next good frame, skipping garbage and damaged frames; empty when none is complete yet.
    bool next(Frame& frame);
    // Bytes thrown away as garbage or damaged frames so far.
    std::size_t discardedBytes() const { return discarded_; }
    // Frames that arrived whole but with a wrong checksum.
    std::size_t damagedFrames() const { return damaged_; }
    // Bytes of a frame that has begun but not yet ended.
    std::size_t pendingBytes() const { return buffer_.size(); }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t discarded_ = 0;
    std::size_t damaged_ = 0;
};

} // namespace kb::encoder
