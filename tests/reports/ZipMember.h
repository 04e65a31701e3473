#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kb::test {

// One member of a zip file (an .xlsx workbook), inflated; nullopt when the
// file or the member is missing or damaged.
std::optional<QByteArray> ZipMember(const QString& zipPath, const QString& memberName);

} // namespace kb::test
