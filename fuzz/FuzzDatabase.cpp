#include "FuzzDatabase.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/DataServices.h"
#include "data/SqlScript.h"
#include "session/DatabaseSettings.h"
#include "session/TFSDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace kb::fuzz {
namespace {

const QString kDatabase = QStringLiteral("FUZZ");

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz database: %s\n", what);
    std::abort();
}

void writeDatabaseIni(const QString& folder)
{
    IniFile ini(QDir(folder).filePath(QStringLiteral("Database.Ini")));
    ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("(embedded)"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"), QString());
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), kDatabase);
    if (!ini.save())
        fail("cannot write Database.Ini");
}

QString creationScript()
{
    QFile file(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/DB/dbscript.sql")));
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read db/DB/dbscript.sql");
    QString script = QString::fromUtf8(file.readAll());
    script.replace(QStringLiteral("OTELADI"), kDatabase);
    return script;
}

} // namespace

void OpenFuzzDatabase()
{
    // The application and the data module live to the end of the process:
    // destroyed by exit handlers, the application went before the module and
    // after some of Qt's own globals, and crashed.
    static TFSDM* sdm = nullptr;
    if (sdm)
        return;
    // A target that shows widgets has made its own application object.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);

    // A fresh folder per process, so that runs in parallel do not share a database.
    const QString folder = QDir::current().filePath(QStringLiteral("fuzz-program-%1").arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        fail("cannot make the program folder");
    setProgramFolder(folder);
    writeDatabaseIni(folder);
    sdm = new TFSDM(QStringList());
    LoadDatabaseSettings();
    if (!sdm->createDatabase(kDatabase))
        fail("cannot create the database");
    const QStringList batches = data::splitSqlBatches(creationScript());
    for (qsizetype at = 1; at < batches.size(); ++at)
        sdm->DB.execute(batches.at(at));
    InstallDataServices();
}

void ExecOrAbort(const QString& sql)
{
    try {
        FSDM->DB.execute(sql);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz database: %s\n", error.what());
        std::abort();
    }
}

} // namespace kb::fuzz
