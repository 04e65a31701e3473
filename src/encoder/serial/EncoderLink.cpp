#include "encoder/serial/EncoderLink.h"

#include "encoder/protocol/Frame.h"

#include <array>
#include <atomic>

namespace kb::encoder {

namespace {

using Clock = std::chrono::steady_clock;

// Starts from the clock so that two processes in a row do not begin with the same number.
std::uint8_t nextSequence()
{
    static std::atomic<unsigned> counter {static_cast<unsigned>(Clock::now().time_since_epoch().count())};
    return static_cast<std::uint8_t>(counter.fetch_add(1));
}

} // namespace

EncoderLink::EncoderLink(SerialPort& port, std::chrono::milliseconds replyTimeout)
    : port_(port), replyTimeout_(replyTimeout)
{
}

Exchange EncoderLink::exchange(Command command, const std::vector<std::uint8_t>& payload)
{
    const auto code = static_cast<std::uint8_t>(command);
    const std::uint8_t sequence = nextSequence();
    try {
        port_.discardInput();
        if (!port_.writeAll(encodeFrame(Frame {code, sequence, payload}), replyTimeout_))
            return {ExchangeResult::NoAnswer, {}};
        return awaitReply(code, sequence);
    } catch (const PortIoError&) {
        return {ExchangeResult::NoAnswer, {}};
    }
}

Exchange EncoderLink::exchangeRetryingGarbled(Command command, const std::vector<std::uint8_t>& payload, int attempts)
{
    Exchange result = exchange(command, payload);
    for (int attempt = 1; attempt < attempts && result.result == ExchangeResult::BadReply; ++attempt)
        result = exchange(command, payload);
    return result;
}

Exchange EncoderLink::awaitReply(std::uint8_t command, std::uint8_t sequence)
{
    const auto deadline = Clock::now() + replyTimeout_;
    FrameDecoder decoder;
    std::array<std::uint8_t, 256> buffer {};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        const std::size_t count = port_.readSome(buffer, left);
        decoder.feed(std::span(buffer).first(count));
        Frame frame;
        while (decoder.next(frame)) {
            if (frame.command == (command | kReplyFlag) && frame.sequence == sequence)
                return {ExchangeResult::Answered, std::move(frame.payload)};
        }
        // The line was flushed before the request: a damaged frame now is the
        // reply itself, and no second reply will follow it.
        if (decoder.damagedFrames() > 0 && decoder.pendingBytes() == 0)
            break;
    }
    // Well-formed frames for other requests are not garbage; anything else is.
    const bool garbled = decoder.discardedBytes() + decoder.pendingBytes() > 0;
    return {garbled ? ExchangeResult::BadReply : ExchangeResult::NoAnswer, {}};
}

} // namespace kb::encoder
