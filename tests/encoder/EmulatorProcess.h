#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace kb::encoder::test {

// A real encoder-emulator process on a real pseudo-terminal. Starting waits
// (bounded) for its PORT and DIR lines; destruction stops it.
class EmulatorProcess {
public:
    // Throws std::runtime_error when the emulator does not come up.
    explicit EmulatorProcess(const std::vector<std::string>& arguments);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    const std::string& device() const { return device_; }
    const std::string& dir() const { return dir_; }

    void pause();  // SIGSTOP: the port stays, nobody answers
    void resume(); // SIGCONT
    void kill();   // SIGKILL, as when the encoder is pulled out
    // SIGTERM and wait; the exit status, or -1 when it did not end normally.
    int stop();

private:
    std::string readLine();

    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::string device_;
    std::string dir_;
};

// Runs the emulator with the arguments until it ends (bounded); its exit status.
int runEmulatorToEnd(const std::vector<std::string>& arguments);

} // namespace kb::encoder::test
