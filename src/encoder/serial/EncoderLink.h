#pragma once

#include "encoder/protocol/Messages.h"
#include "encoder/serial/SerialPort.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace kb::encoder {

enum class ExchangeResult {
    Answered,
    NoAnswer, // nothing came back in time, or the line failed
    BadReply, // bytes came back, but no well-formed reply among them
};

struct Exchange {
    ExchangeResult result = ExchangeResult::NoAnswer;
    std::vector<std::uint8_t> reply; // the reply's payload when Answered
};

// One request, one reply, over an open port. Replies are matched by command
// and sequence number; anything else on the line is skipped.
class EncoderLink {
public:
    EncoderLink(SerialPort& port, std::chrono::milliseconds replyTimeout);

    // Sends the request once and waits for its reply.
    Exchange exchange(Command command, const std::vector<std::uint8_t>& payload);
    // For requests that change nothing: sends again while the reply is garbled,
    // at most `attempts` times in all. A silent encoder is not asked again: that
    // only multiplies the wait.
    Exchange exchangeRetryingGarbled(Command command, const std::vector<std::uint8_t>& payload, int attempts);

private:
    Exchange awaitReply(std::uint8_t command, std::uint8_t sequence);

    SerialPort& port_;
    std::chrono::milliseconds replyTimeout_;
};

} // namespace kb::encoder
