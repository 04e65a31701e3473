/*
 * Resolves which device an encoder's serial line is on, and at what speed and reply timeout, by
 * checking the environment first, then the ini file, then a built-in default for each setting. The
 * environment is passed in as a lookup function, so callers can supply processEnvironment or
 * another source. An empty value from either source counts as unset and falls through to the next.
 */
#include "encoder/serial/PortSettings.h"

#include "encoder/serial/IniLookup.h"

#include <charconv>
#include <cstdlib>

namespace kb::encoder {

namespace {

std::string platformDevice(int port)
{
#ifdef _WIN32
    return "COM" + std::to_string(port);
#else
    // Port numbers start at 1 while the device numbers start at 0, so port 1 gives /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port - 1);
#endif
}

std::optional<std::string> nonEmpty(std::optional<std::string> value)
{
    if (value && value->empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // An empty variable counts as unset, just as nonEmpty treats an empty ini value.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::string deviceForPort(int port, const EnvironmentLookup& environment, const std::string& iniPath)
{
    const std::string number = std::to_string(port);
    if (auto device = nonEmpty(environment("BTLOCK_PORT_" + number)))
        return *device;
    if (auto device = nonEmpty(readIniValue(iniPath, "Ports", number)))
        return *device;
    return platformDevice(port);
}

namespace {

// The variable, else the key of section [Serial]; nullopt when neither is set.
std::optional<std::string> serialSetting(const EnvironmentLookup& environment, const std::string& variable,
                                         const std::string& iniPath, const std::string& key)
{
    if (auto text = nonEmpty(environment(variable)))
        return text;
    return nonEmpty(readIniValue(iniPath, "Serial", key));
}

std::optional<int> wholeNumber(const std::string& text)
{
    int value = 0;
    // from_chars accepts no leading blank or plus sign, and the end check rejects trailing text:
    // "9600" gives 9600, while "9600 baud" and " 9600" give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

int baudRate(const EnvironmentLookup& environment, const std::string& iniPath)
{
    const auto text = serialSetting(environment, "BTLOCK_BAUD", iniPath, "Baud");
    if (!text)
        return kDefaultBaud;
    // A set but unreadable value yields 0 rather than the default; on POSIX, speedFor then throws
    // for that rate when the port is opened.
    return wholeNumber(*text).value_or(0);
}

int replyTimeoutMs(const EnvironmentLookup& environment, const std::string& iniPath)
{
    const auto text = serialSetting(environment, "BTLOCK_REPLY_TIMEOUT", iniPath, "ReplyTimeout");
    const std::optional<int> value = text ? wholeNumber(*text) : std::nullopt;
    // "0", "90000" or "2s" all give the 2000 ms default, while "500" gives 500.
    if (!value || *value < 1 || *value > 60000)
        return kDefaultReplyTimeoutMs;
    return *value;
}

} // namespace kb::encoder
