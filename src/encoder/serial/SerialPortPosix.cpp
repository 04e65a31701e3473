/*
 * Implements SerialPort on POSIX terminals: the constructor opens the device non-blocking, takes
 * it exclusively with both flock and TIOCEXCL, and sets raw 8N1 mode at the chosen speed. Reads
 * and writes never block in the kernel; each waits with poll for at most its timeout, so all time
 * limits come from poll. Each failure in the constructor closes the descriptor before throwing,
 * and the destructor clears exclusive mode before closing.
 */
#include "encoder/serial/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kb::encoder {

namespace {

speed_t speedFor(int baud)
{
    // Only these eight rates are mapped; any other rate, including the 0 that baudRate gives for
    // unreadable text, throws before the device is opened.
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: throw PortOpenError("unsupported baud rate " + std::to_string(baud));
    }
}

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

void makeRaw(termios& settings)
{
    // Clearing these input flags stops the driver from translating CR and LF, stripping the eighth
    // bit or acting on XON/XOFF bytes, any of which would alter binary frames.
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    // CLOCAL ignores the modem status lines and CREAD turns on the receiver.
    settings.c_cflag |= static_cast<tcflag_t>(CS8 | CLOCAL | CREAD);
    // With both set to zero, a read returns at once with whatever is buffered, which leaves all
    // waiting to poll.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

int toPollTimeout(std::chrono::milliseconds timeout)
{
    // poll waits forever on a negative timeout, so negative values become 0, which is an immediate
    // check.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
}

} // namespace

SerialPort::SerialPort(const std::string& device, int baud)
{
    const speed_t speed = speedFor(baud);
    // O_NONBLOCK keeps open from waiting on modem lines and lets write return EAGAIN instead of
    // stalling; O_NOCTTY keeps the port from becoming the controlling terminal.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == EBUSY)
            throw PortBusyError(systemError("cannot open " + device));
        throw PortOpenError(systemError("cannot open " + device));
    }
    // The lock keeps out every program that locks too, even one run by root;
    // TIOCEXCL keeps out the others that do not.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd_, TIOCEXCL) != 0) {
        // Both the busy test and the message are taken from errno before close, which may
        // overwrite it; EWOULDBLOCK means another holder has the lock.
        const bool busy = errno == EWOULDBLOCK || errno == EBUSY;
        const std::string message = systemError("cannot take " + device);
        ::close(fd_);
        if (busy)
            throw PortBusyError(message);
        throw PortOpenError(message);
    }
    termios settings {};
    if (::tcgetattr(fd_, &settings) != 0) {
        const std::string message = systemError(device + " is not a serial port");
        ::close(fd_);
        throw PortOpenError(message);
    }
    makeRaw(settings);
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
        const std::string message = systemError("cannot set up " + device);
        ::close(fd_);
        throw PortOpenError(message);
    }
}

SerialPort::~SerialPort()
{
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

void SerialPort::discardInput()
{
    ::tcflush(fd_, TCIFLUSH);
}

bool SerialPort::writeAll(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            // A partial write advances the span, and the rest is tried at once.
            bytes = bytes.subspan(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            throw PortIoError(systemError("write to the encoder failed"));
        // The time left is recomputed each round, so a series of partial writes shares one
        // deadline instead of each write getting the full timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waitFor {fd_, POLLOUT, 0};
        ::poll(&waitFor, 1, toPollTimeout(left));
    }
    return true;
}

std::size_t SerialPort::readSome(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout)
{
    pollfd waitFor {fd_, POLLIN, 0};
    const int ready = ::poll(&waitFor, 1, toPollTimeout(timeout));
    if (ready < 0 && errno != EINTR)
        throw PortIoError(systemError("waiting for the encoder failed"));
    // A timeout (0) and a poll interrupted by a signal both report no bytes, and the caller
    // decides whether to wait again.
    if (ready <= 0)
        return 0;
    // A hangup with data still pending is read first; it becomes an error only once nothing is
    // left to read.
    if ((waitFor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (waitFor.revents & POLLIN) == 0)
        throw PortIoError("the encoder's line was closed");
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        throw PortIoError(systemError("read from the encoder failed"));
    }
    return static_cast<std::size_t>(count);
}

} // namespace kb::encoder
