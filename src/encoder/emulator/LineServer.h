#pragma once

#include "encoder/emulator/EmulatorOptions.h"
#include "encoder/emulator/EncoderDevice.h"
#include "encoder/emulator/PseudoTerminal.h"

namespace kb::encoder {

// Serves requests on the terminal until the stop descriptor becomes readable.
// A reply leaves no sooner than the request and the reply would take on a real
// line at the configured speed, plus the configured extra delay.
class LineServer {
public:
    LineServer(PseudoTerminal& terminal, EncoderDevice& device, const EmulatorOptions& options, int stopFd);

    // False when the terminal failed; true when stopped.
    bool run();

private:
    bool waitUntil(std::chrono::steady_clock::time_point moment) const; // false when stopped meanwhile
    std::vector<std::uint8_t> lineBytes(const Frame& reply) const;
    bool send(const std::vector<std::uint8_t>& bytes) const;

    PseudoTerminal& terminal_;
    EncoderDevice& device_;
    const EmulatorOptions& options_;
    int stopFd_;
};

} // namespace kb::encoder
