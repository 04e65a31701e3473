/*
 * Creates a pseudo-terminal pair, opens both ends and makes the terminal raw; both descriptors
 * stay open until destruction.
 */
#include "encoder/emulator/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace kb::encoder {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    // A destructor does not run when a constructor throws, so descriptors opened before the
    // failure are closed here.
    try {
        open();
    } catch (...) {
        closeAll();
        throw;
    }
}

void PseudoTerminal::open()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        fail("cannot open a pseudo-terminal");
    // grantpt and unlockpt must come before opening the slave path that ptsname returns.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        fail("cannot unlock the pseudo-terminal");
    const char* name = ::ptsname(master_);
    if (name == nullptr)
        fail("cannot name the pseudo-terminal");
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        fail("cannot open " + path_);
    // Raw from the start: an echo would send every request straight back.
    termios settings {};
    if (::tcgetattr(slave_, &settings) != 0)
        fail("cannot read the terminal settings");
    // No break handling, parity marking, CR/NL translation or XON/XOFF, so every byte value passes
    // through unchanged.
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG off keeps the byte 0x03, which is kFrameEnd, from being taken as the interrupt
    // character; ICANON off delivers bytes without waiting for a line end.
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    settings.c_cflag |= static_cast<tcflag_t>(CS8 | CLOCAL | CREAD);
    if (::tcsetattr(slave_, TCSANOW, &settings) != 0)
        fail("cannot make the terminal raw");
}

PseudoTerminal::~PseudoTerminal()
{
    closeAll();
}

void PseudoTerminal::closeAll()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

} // namespace kb::encoder
