#pragma once

#include <QString>

namespace kb {

// The logged-in user's last access in ERISIM (one row per user): the date, the
// time, the branch and the status ("A" after a successful login, "P" when the
// login dialog is shown). SQL Server only, and only while "Sistem" /
// "Erisimleri izle" is "1". Failures are reported by the SQL routines.
void RecordAccess(const QString& status);

} // namespace kb
