// Any settings file: it is read, a known key is written into it and read back
// unchanged, whatever else the file holds.
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = QDir::current().filePath(QStringLiteral("fuzz-ini-%1.Ini").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    kb::IniFile ini(path);
    if (!ini.load())
        return 0;
    ini.value(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
    if (!ini.save())
        std::abort();
    kb::IniFile again(path);
    if (!again.load() || again.value(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")) != QStringLiteral("OTEL"))
        std::abort();
    return 0;
}
