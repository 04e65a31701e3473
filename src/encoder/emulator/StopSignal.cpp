/*
 * Installs a handler for SIGTERM and SIGINT that writes one byte into a pipe; fd() returns the
 * pipe's read end.
 */
#include "encoder/emulator/StopSignal.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace kb::encoder {

namespace {

// File-scope, so the handler, which gets no object, can reach the write end.
int pipeEnds[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

StopSignal::StopSignal()
{
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot create the stop pipe");
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // A program that closes the port mid-reply must not end the emulator.
    ::signal(SIGPIPE, SIG_IGN);
}

StopSignal::~StopSignal()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

int StopSignal::fd() const
{
    return pipeEnds[0];
}

} // namespace kb::encoder
