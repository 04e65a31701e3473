/*
 * Checks where the serial encoder settings come from: an environment variable first, then the
 * btlock.ini file, then a built-in value. The environment reaches the code as a lookup function,
 * so each case supplies its variables from a map. Each test writes its ini file into a fresh
 * QTemporaryDir. The tests also pin what an unusable value turns into for the device path, the
 * baud rate and the reply timeout.
 */
#include "encoder/serial/PortSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>

namespace kb::encoder {
namespace {

// This is one parameterised case; its name becomes the test name, so it must be unique and usable
// as one.
struct PortCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* ini; // nullptr: no file
    int port;
    std::string device;
};

// The encoder tests run where the emulator runs: on Linux, whose n-th port is /dev/ttyS<n-1>.
class PortMappingTest : public testing::TestWithParam<PortCase> {};

TEST_P(PortMappingTest, EnvironmentBeatsIniBeatsThePlatformPort)
{
    const PortCase& c = GetParam();
    QTemporaryDir folder;
    const std::string iniPath = folder.filePath("btlock.ini").toStdString();
    // Binary mode writes the CRLF line ends exactly as the case gives them.
    if (c.ini != nullptr)
        std::ofstream(iniPath, std::ios::binary) << c.ini;
    const auto environment = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = c.environment.find(name);
        // A name missing from the case's map reads as unset.
        return found == c.environment.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(deviceForPort(c.port, environment, iniPath), c.device);
}

// In this shared ini, the [Serial] entry for port 2 must be ignored, the [ports] entry for port 2
// has spaces around key and value, and port 3 has an empty value.
const char* const kIni = "\xEF\xBB\xBF; encoder ports\r\n[Serial]\r\n2=/dev/wrong\r\n[ports]\r\n 2 = /dev/ttyUSB0 \r\n3=\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PortMappingTest,
    testing::Values(
        PortCase {"EnvironmentFirst", {{"BTLOCK_PORT_2", "/dev/pts/9"}}, kIni, 2, "/dev/pts/9"},
        PortCase {"OtherPortsVariableIgnored", {{"BTLOCK_PORT_1", "/dev/pts/9"}}, kIni, 2, "/dev/ttyUSB0"},
        PortCase {"EmptyVariableCountsAsUnset", {{"BTLOCK_PORT_2", ""}}, kIni, 2, "/dev/ttyUSB0"},
        PortCase {"IniSectionAndKeyWhateverTheCase", {}, kIni, 2, "/dev/ttyUSB0"},
        PortCase {"EmptyIniValueFallsThrough", {}, kIni, 3, "/dev/ttyS2"},
        PortCase {"NoIniFile", {}, nullptr, 1, "/dev/ttyS0"},
        PortCase {"KeyOnlyInAnotherSection", {}, "[Serial]\n4=/dev/wrong\n", 4, "/dev/ttyS3"}),
    [](const testing::TestParamInfo<PortCase>& info) { return info.param.name; });

TEST(BaudRateTest, EnvironmentBeatsIniBeatsTheDefaultAndNonsenseIsRefused)
{
    QTemporaryDir folder;
    const std::string iniPath = folder.filePath("btlock.ini").toStdString();
    const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const auto fast = [](const std::string& name) -> std::optional<std::string> {
        return name == "BTLOCK_BAUD" ? std::optional<std::string>("115200") : std::nullopt;
    };
    // There is no ini file yet, so the default applies.
    EXPECT_EQ(baudRate(none, iniPath), kDefaultBaud);
    // An ofstream opened for output truncates, so each write replaces the whole file.
    std::ofstream(iniPath) << "[Serial]\nBaud=19200\n";
    EXPECT_EQ(baudRate(none, iniPath), 19200);
    EXPECT_EQ(baudRate(fast, iniPath), 115200);
    std::ofstream(iniPath) << "[Serial]\nBaud=fast\n";
    // A value that is not a number gives 0 rather than kDefaultBaud.
    EXPECT_EQ(baudRate(none, iniPath), 0);
}

TEST(ReplyTimeoutTest, IniSettingWithTheDefaultForNonsense)
{
    QTemporaryDir folder;
    const std::string iniPath = folder.filePath("btlock.ini").toStdString();
    const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const auto patient = [](const std::string& name) -> std::optional<std::string> {
        return name == "BTLOCK_REPLY_TIMEOUT" ? std::optional<std::string>("9000") : std::nullopt;
    };
    EXPECT_EQ(replyTimeoutMs(none, iniPath), 2000) << "as before the setting existed";
    // Each ini text is paired with the timeout it must give. A lower-case section and key with
    // spaces still read 250, while text, zero, a negative number and 600000 all fall back to 2000.
    const std::pair<const char*, int> settings[] = {
        {"[Serial]\nReplyTimeout=5000\n", 5000}, {"[serial]\r\n replytimeout = 250 \r\n", 250},
        {"[Serial]\nReplyTimeout=soon\n", 2000}, {"[Serial]\nReplyTimeout=0\n", 2000},
        {"[Serial]\nReplyTimeout=-5\n", 2000},   {"[Serial]\nReplyTimeout=600000\n", 2000}};
    for (const auto& [ini, expected] : settings) {
        std::ofstream(iniPath, std::ios::trunc) << ini;
        EXPECT_EQ(replyTimeoutMs(none, iniPath), expected) << ini;
    }
    // The variable's 9000 is taken although the file still holds 600000.
    EXPECT_EQ(replyTimeoutMs(patient, iniPath), 9000);
}

} // namespace
} // namespace kb::encoder
