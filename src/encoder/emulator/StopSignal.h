#pragma once

namespace kb::encoder {

// Turns SIGTERM and SIGINT into a readable file descriptor, so that the serving
// loop wakes up and ends cleanly instead of dying halfway through a card write.
class StopSignal {
public:
    StopSignal(); // throws std::runtime_error
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    int fd() const;
};

} // namespace kb::encoder
