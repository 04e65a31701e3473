/*
 * Serves the encoder protocol over the pseudo-terminal. run() polls the terminal and the stop
 * descriptor together and feeds arriving bytes into a FrameDecoder. It passes each complete
 * request to the EncoderDevice, then holds the reply back for the simulated line time with
 * waitUntil(). lineBytes() may garble the reply, and send() writes it whole. Requests are answered
 * strictly in turn.
 */
#include "encoder/emulator/LineServer.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace kb::encoder {

namespace {

using Clock = std::chrono::steady_clock;

// Ten bits per byte: 20 bytes at 9600 baud give 200000000 / 9600 = 20833 µs, rounded down by the
// integer division.
std::chrono::microseconds transferTime(std::size_t bytes, int baud)
{
    // A byte on the line is a start bit, eight data bits and a stop bit.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1'000'000 / baud);
}

} // namespace

LineServer::LineServer(PseudoTerminal& terminal, EncoderDevice& device, const EmulatorOptions& options, int stopFd)
    : terminal_(terminal), device_(device), options_(options), stopFd_(stopFd)
{
}

bool LineServer::run()
{
    FrameDecoder decoder;
    std::array<std::uint8_t, 512> buffer {};
    for (;;) {
        std::array<pollfd, 2> waitFor {{{terminal_.fd(), POLLIN, 0}, {stopFd_, POLLIN, 0}}};
        if (::poll(waitFor.data(), waitFor.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // The stop descriptor is checked before the terminal, so a pending stop ends the loop even
        // while request bytes wait.
        if (waitFor[1].revents != 0)
            return true;
        if (waitFor[0].revents == 0)
            continue;
        auto arrived = Clock::now();
        const ssize_t count = ::read(terminal_.fd(), buffer.data(), buffer.size());
        // EINTR and EAGAIN are not failures; their negative count is clamped to zero when fed
        // below.
        if (count < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        decoder.feed(std::span(buffer).first(static_cast<std::size_t>(std::max<ssize_t>(count, 0))));
        Frame request;
        while (decoder.next(request)) {
            const Frame reply = device_.handle(request);
            const std::vector<std::uint8_t> bytes = lineBytes(reply);
            // The encoded request and the reply bytes, garbage included, both count toward the
            // wait.
            const auto lineTime = transferTime(encodeFrame(request).size() + bytes.size(), options_.baud);
            if (!waitUntil(arrived + lineTime + std::chrono::milliseconds(options_.slowMs)))
                return true;
            if (!send(bytes))
                return false;
            // Requests queued behind this one only start their turn on the line now.
            arrived = Clock::now();
        }
    }
}

bool LineServer::waitUntil(Clock::time_point moment) const
{
    for (;;) {
        // Rounded up, so the wait never ends early: 0.3 ms left becomes a 1 ms poll rather than a
        // zero timeout that would spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::now());
        if (left.count() <= 0)
            return true;
        pollfd waitFor {stopFd_, POLLIN, 0};
        if (::poll(&waitFor, 1, static_cast<int>(left.count())) > 0)
            return false;
    }
}

std::vector<std::uint8_t> LineServer::lineBytes(const Frame& reply) const
{
    std::vector<std::uint8_t> bytes = encodeFrame(reply);
    if (!options_.garbage)
        return bytes;
    // Noise, then the reply with a damaged checksum: nothing a receiver may accept.
    bytes[bytes.size() - 2] ^= 0x5A;
    bytes.insert(bytes.begin(), {0x55, 0xAA, kFrameStart, 0x00, 0x10, 0x00});
    return bytes;
}

bool LineServer::send(const std::vector<std::uint8_t>& bytes) const
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A partial write resumes from the offset already sent.
        const ssize_t written = ::write(terminal_.fd(), bytes.data() + sent, bytes.size() - sent);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace kb::encoder
