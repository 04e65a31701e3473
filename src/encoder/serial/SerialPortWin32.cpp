/*
 * Implements SerialPort with the Win32 communications API: the constructor opens the device
 * unshared and sets 8N1 without flow control through a DCB. Each transfer sets its own
 * COMMTIMEOUTS before a blocking ReadFile or WriteFile. One COMMTIMEOUTS structure holds both the
 * read and the write limits, so each call rewrites all of them, and reads and writes do not depend
 * on the order they are called in.
 */
#include "encoder/serial/SerialPort.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace kb::encoder {

namespace {

std::string lastErrorText(const std::string& what)
{
    return what + " (Windows error " + std::to_string(::GetLastError()) + ")";
}

HANDLE handleOf(void* handle)
{
    return static_cast<HANDLE>(handle);
}

DWORD toTimeout(std::chrono::milliseconds timeout)
{
    // At least 1 ms, because a zero write total means no write limit at all and the read mode
    // below needs a constant above zero.
    return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(1, timeout.count()));
}

} // namespace

SerialPort::SerialPort(const std::string& device, int baud)
{
    // The \\.\ prefix reaches COM10 and above as well as COM1 to COM9.
    const std::string path = device.rfind("\\\\.\\", 0) == 0 ? device : "\\\\.\\" + device;
    // With no sharing and no overlapped I/O, each call blocks until it completes or its timeout
    // passes.
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Opened without sharing: a port another program holds gives access denied.
    if (handle == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_ACCESS_DENIED || ::GetLastError() == ERROR_SHARING_VIOLATION)
            throw PortBusyError(lastErrorText("cannot open " + device));
        throw PortOpenError(lastErrorText("cannot open " + device));
    }
    handle_ = handle;

    DCB settings {};
    settings.DCBlength = sizeof(settings);
    if (!::GetCommState(handle, &settings)) {
        const std::string message = lastErrorText(device + " is not a serial port");
        ::CloseHandle(handle);
        throw PortOpenError(message);
    }
    // The rate is passed to SetCommState as given; this code does not check it against a list.
    settings.BaudRate = static_cast<DWORD>(baud);
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    // DTR and RTS are raised and held, not used for handshaking.
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    // The handle is closed here because a constructor that throws runs no destructor.
    if (!::SetCommState(handle, &settings)) {
        const std::string message = lastErrorText("cannot set up " + device);
        ::CloseHandle(handle);
        throw PortOpenError(message);
    }
}

SerialPort::~SerialPort()
{
    ::CloseHandle(handleOf(handle_));
}

void SerialPort::discardInput()
{
    ::PurgeComm(handleOf(handle_), PURGE_RXCLEAR);
}

bool SerialPort::writeAll(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout)
{
    COMMTIMEOUTS timeouts {};
    timeouts.WriteTotalTimeoutConstant = toTimeout(timeout);
    ::SetCommTimeouts(handleOf(handle_), &timeouts);
    DWORD written = 0;
    if (!::WriteFile(handleOf(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        throw PortIoError(lastErrorText("write to the encoder failed"));
    // When the write timeout passes, WriteFile succeeds with fewer bytes written, and that shows
    // here as false.
    return written == bytes.size();
}

std::size_t SerialPort::readSome(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout)
{
    // Return as soon as bytes are there, or after the timeout when none come.
    COMMTIMEOUTS timeouts {};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = toTimeout(timeout);
    ::SetCommTimeouts(handleOf(handle_), &timeouts);
    DWORD count = 0;
    if (!::ReadFile(handleOf(handle_), buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr))
        throw PortIoError(lastErrorText("read from the encoder failed"));
    // count is 0 when the timeout passed with nothing received.
    return count;
}

} // namespace kb::encoder
