#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kb::encoder {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment; an empty variable counts as unset.
std::optional<std::string> processEnvironment(const std::string& name);

inline constexpr int kDefaultBaud = 9600;

// Where the encoder of port number `port` is attached: the variable
// BTLOCK_PORT_<port> when set, else key <port> of section [Ports] of the ini file,
// else the platform's port of that number (COM<port>, or /dev/ttyS<port-1>).
std::string deviceForPort(int port, const EnvironmentLookup& environment, const std::string& iniPath);

// The line speed: the variable BTLOCK_BAUD, else [Serial] Baud of the ini file,
// else kDefaultBaud. A text that is not a number gives 0, which no port accepts.
int baudRate(const EnvironmentLookup& environment, const std::string& iniPath);

inline constexpr int kDefaultReplyTimeoutMs = 2000;

// How long to wait for each reply, in milliseconds: the variable
// BTLOCK_REPLY_TIMEOUT, else [Serial] ReplyTimeout of the ini file, else
// kDefaultReplyTimeoutMs. A text that is not a number from 1 to 60000 gives the default.
int replyTimeoutMs(const EnvironmentLookup& environment, const std::string& iniPath);

} // namespace kb::encoder
