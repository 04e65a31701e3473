#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace kb::encoder {

// The device is missing, busy or not a serial port.
class PortOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another program holds the port.
class PortBusyError : public PortOpenError {
public:
    using PortOpenError::PortOpenError;
};

// The line failed while in use (the device went away, a driver error).
class PortIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A serial port opened raw, 8 data bits, no parity, one stop bit, no flow
// control, held exclusively: a second open of the same port, from this
// program or another, fails with PortBusyError until this one is closed.
// Every transfer is bounded by a timeout: nothing here waits forever.
class SerialPort {
public:
    SerialPort(const std::string& device, int baud);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Drops whatever arrived before the request, such as a late reply to an earlier one.
    void discardInput();
    // False when the bytes could not all be handed to the driver within the timeout.
    bool writeAll(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout);
    // Waits at most the timeout for bytes; returns how many were read, 0 when none came.
    std::size_t readSome(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace kb::encoder
