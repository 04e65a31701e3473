// Any bytes from the serial line, arriving in any pieces: the decoder hands
// out only frames that encode back to bytes decoding to the same frame, and
// never consumes more than it was given.
#include "encoder/protocol/Frame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace kb::encoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const DecodeResult whole = decodeFrame(bytes);
    if (whole.consumed > bytes.size() || (whole.status != DecodeStatus::Incomplete && whole.consumed == 0))
        std::abort();

    // The first byte sets the size of the pieces the line delivers.
    const std::size_t piece = std::size_t(data[0] % 16) + 1;
    FrameDecoder decoder;
    Frame frame;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        decoder.feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
        while (decoder.next(frame)) {
            const std::vector<std::uint8_t> encoded = encodeFrame(frame);
            const DecodeResult again = decodeFrame(encoded);
            if (again.status != DecodeStatus::Complete || !(again.frame == frame) || again.consumed != encoded.size())
                std::abort();
        }
    }
    if (decoder.pendingBytes() > bytes.size())
        std::abort();
    return 0;
}
