/*
 * BenchDatabase writes a Database.Ini naming the embedded engine into a fresh program folder,
 * loads those settings and creates an empty HOTEL database through a new system data module.
 * BenchHotel then runs the delivered creation script on that database and installs the data
 * services.
 */
#include "BenchHotel.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/DataServices.h"
#include "data/SqlScript.h"
#include "session/DatabaseSettings.h"

#include <QDir>
#include <QFile>

BenchDatabase::BenchDatabase()
{
    // The program folder is set before the Ini is written into it and before the settings are
    // loaded.
    kb::setProgramFolder(dir.path());
    kb::IniFile ini(QDir(dir.path()).filePath(QStringLiteral("Database.Ini")));
    ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("(embedded)"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("HOTEL"));
    ini.save();
    sdm = std::make_unique<kb::TFSDM>(QStringList());
    // The settings are loaded after the data module exists and before the database is created
    // through it.
    kb::LoadDatabaseSettings();
    sdm->createDatabase(QStringLiteral("HOTEL"));
}

BenchHotel::BenchHotel()
{
    QFile script(QStringLiteral(KB_SOURCE_DIR "/db/DB/dbscript.sql"));
    script.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(script.readAll());
    // Every occurrence of the name in the script becomes HOTEL, so the batches run against the
    // database made above.
    text.replace(QStringLiteral("OTELADI"), QStringLiteral("HOTEL"));
    const QStringList batches = kb::data::splitSqlBatches(text);
    // Batch 0 is skipped and every later batch runs in script order on the module's connection.
    for (qsizetype at = 1; at < batches.size(); ++at)
        sdm->DB.execute(batches.at(at));
    kb::InstallDataServices();
}
