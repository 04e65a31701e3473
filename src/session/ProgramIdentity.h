#pragma once

#include <QString>

namespace kb {

// The identity of this program within the framework's family of programs.
inline const QString ProgramSection = QStringLiteral("Hotel");
inline const QString RawDatabaseFile = QStringLiteral("RawHotel.MDB");
inline const QString ProgramName = QStringLiteral("HOTEL");
inline constexpr int ProgramKind = 1;
inline const QString ApplicationTitle = QStringLiteral("Zenvaro Kapı Kart Bas");
// The maker's own SQL Server instance, looked for when no server is configured.
inline const QString InstanceName = QStringLiteral("VOSKUSQL");
// The database made on the first start when none is configured.
inline const QString DemoDatabaseName = QStringLiteral("VOSKUDEMO");
inline const QString SetupDatabaseName = QStringLiteral("VOSKUSETUP");

} // namespace kb
