#pragma once

#include "core/UserError.h"

#include <QDir>
#include <QString>

namespace kb {

// The error of a file the program could not write: its path and why.
inline UserError FileWriteError(const QString& path, const QString& reason)
{
    return UserError(QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") + reason
                     + QLatin1Char(')'));
}

} // namespace kb
