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

int baudRate(const EnvironmentLookup& environment, const std::string& iniPath)
{
    auto text = nonEmpty(environment("BTLOCK_BAUD"));
    if (!text)
        text = nonEmpty(readIniValue(iniPath, "Serial", "Baud"));
    if (!text)
        return kDefaultBaud;
    int baud = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), baud);
    if (error != std::errc() || end != text->data() + text->size())
        return 0;
    return baud;
}

} // namespace kb::encoder
