#pragma once

#include <QString>

namespace kb::platform {

// The computer's name (Windows: the NetBIOS computer name; elsewhere the host
// name up to its first dot); empty when the system does not tell.
QString computerName();
// The network host name.
QString hostName();
// The name the user logged on to the system with; empty when unknown.
QString logonUserName();

} // namespace kb::platform
