/*
 * Turns frames into bytes and back. decodeFrame examines only the front of a byte run and reports
 * how many bytes to drop. FrameDecoder keeps unconsumed bytes between feeds and loops over
 * decodeFrame until it reaches a good frame or an incomplete tail.
 */
#include "encoder/protocol/Frame.h"

#include "encoder/protocol/Crc16.h"

#include <algorithm>
#include <stdexcept>

namespace kb::encoder {

namespace {

constexpr std::size_t kHeaderSize = 4; // start, length, command, sequence

std::size_t bytesUpToNextStart(std::span<const std::uint8_t> bytes)
{
    // The search starts after the first byte, so the start byte there is not found again; with no
    // later start byte, every byte is consumed.
    const auto next = std::find(bytes.begin() + 1, bytes.end(), kFrameStart);
    return static_cast<std::size_t>(next - bytes.begin());
}

} // namespace

std::vector<std::uint8_t> encodeFrame(const Frame& frame)
{
    if (frame.payload.size() > kMaxPayload)
        throw std::length_error("frame payload too long");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(frame.payload.size() + kFrameOverhead);
    bytes.push_back(kFrameStart);
    // One byte suffices because kMaxPayload is 255.
    bytes.push_back(static_cast<std::uint8_t>(frame.payload.size()));
    bytes.push_back(frame.command);
    bytes.push_back(frame.sequence);
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
    // The start byte is left out of the CRC, which is stored high byte first.
    const std::uint16_t crc = crc16(std::span(bytes).subspan(1));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(kFrameEnd);
    return bytes;
}

DecodeResult decodeFrame(std::span<const std::uint8_t> bytes)
{
    DecodeResult result;
    if (bytes.empty())
        return result;
    if (bytes[0] != kFrameStart) {
        result.status = DecodeStatus::BadFraming;
        result.consumed = bytes.size() == 1 ? 1 : bytesUpToNextStart(bytes);
        return result;
    }
    if (bytes.size() < 2)
        return result;
    const std::size_t payloadSize = bytes[1];
    // A 3-byte payload gives a 10-byte frame: CRC at indexes 7 and 8, END at 9.
    const std::size_t frameSize = payloadSize + kFrameOverhead;
    if (bytes.size() < frameSize)
        return result;

    if (bytes[frameSize - 1] != kFrameEnd) {
        result.status = DecodeStatus::BadFraming;
        result.consumed = bytesUpToNextStart(bytes);
        return result;
    }
    const std::size_t crcAt = kHeaderSize + payloadSize;
    const auto expected = static_cast<std::uint16_t>((bytes[crcAt] << 8) | bytes[crcAt + 1]);
    // subspan(1, crcAt - 1) is LENGTH through PAYLOAD, 6 bytes for that 3-byte payload.
    if (crc16(bytes.subspan(1, crcAt - 1)) != expected) {
        result.status = DecodeStatus::BadChecksum;
        // Dropping only up to the next start byte lets a start byte inside the damaged frame begin
        // a retry.
        result.consumed = bytesUpToNextStart(bytes);
        return result;
    }
    result.status = DecodeStatus::Complete;
    result.frame.command = bytes[2];
    result.frame.sequence = bytes[3];
    result.frame.payload.assign(bytes.begin() + kHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(crcAt));
    result.consumed = frameSize;
    return result;
}

void FrameDecoder::feed(std::span<const std::uint8_t> bytes)
{
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

bool FrameDecoder::next(Frame& frame)
{
    for (;;) {
        DecodeResult result = decodeFrame(buffer_);
        if (result.status == DecodeStatus::Incomplete)
            return false;
        // Incomplete consumes nothing and every other result shrinks the buffer, so the loop ends.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(result.consumed));
        if (result.status == DecodeStatus::Complete) {
            frame = std::move(result.frame);
            return true;
        }
        discarded_ += result.consumed;
        if (result.status == DecodeStatus::BadChecksum)
            ++damaged_;
    }
}

} // namespace kb::encoder
