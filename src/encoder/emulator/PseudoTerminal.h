#pragma once

#include <string>

namespace kb::encoder {

// The emulator's end of a pseudo-terminal; programs open devicePath() as a serial port.
// The emulator keeps the other end open as well, so the terminal lives, raw, between
// the programs that come and go on it.
class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::runtime_error
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int fd() const { return master_; }
    const std::string& devicePath() const { return path_; }

private:
    void open();
    void closeAll();

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace kb::encoder
