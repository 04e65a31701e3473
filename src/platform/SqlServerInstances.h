#pragma once

#include <QStringList>
#include <optional>

namespace kb::platform {

// The SQL Server instances registered on this computer (Windows registry,
// "InstalledInstances"), or nullopt when no SQL Server client tools are
// installed at all. On systems without a registry: nullopt.
std::optional<QStringList> installedSqlServerInstances();

// Splits a registry multi-string (names ended by a zero, the list by an empty name).
QStringList splitMultiString(const QByteArray& utf16Bytes);

} // namespace kb::platform
