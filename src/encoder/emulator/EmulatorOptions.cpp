/*
 * Parses the emulator's command line into EmulatorOptions, starting from the struct's defaults;
 * two options are flags and the other four each take the next argument as their value.
 */
#include "encoder/emulator/EmulatorOptions.h"

#include <charconv>

namespace kb::encoder {

const char* const kEmulatorUsage =
    "usage: encoder-emulator [--dir DIR] [--baud N] [--no-card] [--slow MS] [--password P] [--garbage]\n";

namespace {

bool parseCount(const std::string& text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses negatives, empty text and trailing characters: "250" passes, "250ms" and "-1" fail.
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

std::optional<EmulatorOptions> parseEmulatorOptions(const std::vector<std::string>& arguments, std::string& error)
{
    EmulatorOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--no-card") {
            options.noCard = true;
            continue;
        }
        if (option == "--garbage") {
            options.garbage = true;
            continue;
        }
        if (option != "--dir" && option != "--baud" && option != "--slow" && option != "--password") {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value even when it starts with --: "--dir --no-card"
        // names the folder "--no-card".
        const std::string& value = arguments[++i];
        // A repeated option keeps its last value.
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--password") {
            options.password = value;
        } else if (option == "--baud") {
            // Zero is refused for the line speed, though allowed for --slow.
            if (!parseCount(value, options.baud) || options.baud == 0) {
                error = "--baud needs a positive number";
                return std::nullopt;
            }
        } else if (!parseCount(value, options.slowMs)) {
            error = "--slow needs a number of milliseconds";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace kb::encoder
