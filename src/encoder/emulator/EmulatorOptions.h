#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kb::encoder {

struct EmulatorOptions {
    std::string dir;                      // empty: a new temporary folder
    int baud = 9600;                      // the line speed whose transfer time replies take
    bool noCard = false;                  // start with the card out of the field
    int slowMs = 0;                       // extra delay before every reply
    std::optional<std::string> password;  // the only hotel password accepted
    bool garbage = false;                 // answer with garbled bytes only
};

// Nothing, with the reason in `error`, when the command line is wrong.
std::optional<EmulatorOptions> parseEmulatorOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const kEmulatorUsage;

} // namespace kb::encoder
