/*
 * Fills the connection settings of the session object FSDM and turns them into connection strings.
 * LoadDatabaseSettings reads them from the command line when there are arguments, else from
 * Database.Ini, where a reachable server without a database may receive a demo database.
 * BuildConnectionString needs those settings in FSDM, and ApplyConnectionSettings runs both steps
 * in that order. Only GetDatabaseIni and RecordFormName check FSDM; the others need it already
 * set.
 */
#include "session/DatabaseSettings.h"

#include "core/CodePage.h"
#include "core/IniSettings.h"
#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "db/ConnectionString.h"
#include "platform/SqlServerInstances.h"
#include "platform/SystemNames.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kb {
namespace {

const QString kDatabaseIni = QStringLiteral("Database");
const QString kServerParams = QStringLiteral("SQL Server Params");
const QString kPasswordKey = QStringLiteral("Numeric Pswd Encrypted");

// The password of the maker's instance is a setting of its own (Defaults.Ini
// beside the executable), not a value built into the program.
QString instanceDefaultPassword()
{
    // Read from the folder of the delivered Defaults.Ini; empty when that file has no such
    // setting.
    const QString file = deliveredFile(QStringLiteral("Defaults.Ini"));
    return GetIniSetting(QFileInfo(file).path() + QLatin1Char('/'), QStringLiteral("Defaults"), kServerParams,
                         QStringLiteral("Instance Password"), QString());
}

bool fileExists(const QString& path) { return QFileInfo::exists(path); }

void loadFromCommandLine(TFSDM& sdm)
{
    const QStringList& args = sdm.arguments();
    const QString first = args.at(0);
    // A first argument containing .MDB in any case selects a file database. It is looked for in
    // the program folder, then as given, then under DB/; when none exists a message is shown and
    // DatabaseName keeps its old value.
    if (first.toUpper().contains(QLatin1String(".MDB"))) {
        sdm.IsSqlServer = false;
        const QString inDbFolder = QStringLiteral("DB/") + first;
        if (fileExists(QDir(programFolder()).filePath(first)) || fileExists(first))
            sdm.DatabaseName = first;
        else if (fileExists(programFolder() + inDbFolder))
            sdm.DatabaseName = inDbFolder;
        else
            ui().showMessage(QStringLiteral("Database db\\zenvaro.mdb seklinde Exe den sonra yazılmalıdır."));
    } else {
        sdm.IsSqlServer = true;
        sdm.DatabaseName = first;
        // Otherwise the arguments are database, server, login and password in that order, and
        // missing ones become empty through value().
        sdm.ServerName = args.value(1);
        sdm.LoginName = args.value(2);
        sdm.LoginPassword = args.value(3);
    }
    sdm.ProgDateFollowsNightAudit = true;
}

void chooseDatabaseOrHalt(TFSDM& sdm)
{
    // Halts both when no dialog callback is set and when the callback returns false.
    if (!sdm.showDatabaseOperations || !sdm.showDatabaseOperations())
        throw HaltRequested();
}

bool serverAnswers()
{
    try {
        ConnectMaster();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void loadFromDatabaseIni(TFSDM& sdm)
{
    // With no entry, the default "1" selects SQL Server.
    sdm.IsSqlServer = GetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                     QStringLiteral("1")) == QLatin1String("1");
    sdm.ServerName = GetDatabaseIni(kServerParams, QStringLiteral("Server Name"), DefaultServerName());
    sdm.LoginPassword = GetDatabaseIni(kServerParams, kPasswordKey,
                                       sdm.ServerName.contains(InstanceName) ? instanceDefaultPassword()
                                                                             : QString());
    sdm.LoginName = GetDatabaseIni(kServerParams, QStringLiteral("Login Name"), QStringLiteral("SA"));
    sdm.ProgDateFollowsNightAudit =
        GetDatabaseIni(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                       QStringLiteral("1")) == QLatin1String("1");

    if (sdm.IsSqlServer) {
        sdm.DatabaseName = GetDatabaseIni(kServerParams, QStringLiteral("Database Name"), QString());
        // The demo database is made only on a server that answers; one that
        // does not is reported once, when the start-up connects.
        if (sdm.DatabaseName.isEmpty() && !sdm.ServerName.isEmpty() && serverAnswers()) {
            const bool mayCreate = sdm.createDatabase && !sdm.demoDatabaseTried;
            sdm.demoDatabaseTried = true;
            const bool exists = DatabaseExists(DemoDatabaseName) || (mayCreate && sdm.createDatabase(DemoDatabaseName));
            if (exists)
                SetDatabaseIni(kServerParams, QStringLiteral("Database Name"), DemoDatabaseName);
            sdm.DatabaseName = GetDatabaseIni(kServerParams, QStringLiteral("Database Name"), QString());
        } else if (sdm.ServerName.isEmpty()) {
            chooseDatabaseOrHalt(sdm);
        }
    } else {
        sdm.DatabaseName = GetDatabaseIni(ProgramSection, QStringLiteral("Veri Tabanı Dosyası"),
                                          QStringLiteral("DB\\ZENVARO.MDB"));
        if (!fileExists(programFolder() + portablePath(sdm.DatabaseName)))
            chooseDatabaseOrHalt(sdm);
    }
}

QString sqlServerConnectionString(const QString& server, const QString& login, const QString& password,
                                  const QString& database)
{
    using db::connectionStringQuote;
    // Persist Security Info is True only with a password; an empty one gives
    // Provider=SQLOLEDB;User ID=<login>;Persist Security Info=False;Initial
    // Catalog=<database>;Data Source=<server>, each value passed through connectionStringQuote.
    QString text = QStringLiteral("Provider=SQLOLEDB;User ID=") + connectionStringQuote(login);
    if (!password.isEmpty())
        text += QStringLiteral(";Password=") + connectionStringQuote(password) + QStringLiteral(";Persist Security Info=True;");
    else
        text += QStringLiteral(";Persist Security Info=False;");
    return text + QStringLiteral("Initial Catalog=") + connectionStringQuote(database) + QStringLiteral(";Data Source=")
        + connectionStringQuote(server);
}

} // namespace

QString GetDatabaseIni(const QString& section, const QString& key, const QString& defaultValue)
{
    // The ini cache is used only when FSDM exists, so this also works before the session object is
    // made.
    return GetIniSetting(programFolder(), kDatabaseIni, section, key, defaultValue, FSDM ? FSDM->iniCache : nullptr);
}

bool SetDatabaseIni(const QString& section, const QString& key, const QString& value)
{
    return SetIniSetting(programFolder(), kDatabaseIni, section, key, value);
}

void LoadDatabaseSettings()
{
    TFSDM& sdm = *FSDM;
    sdm.DB.close();
    if (!sdm.arguments().isEmpty())
        loadFromCommandLine(sdm);
    else
        loadFromDatabaseIni(sdm);
}

db::EngineEnvironment CurrentEngineEnvironment()
{
    db::EngineEnvironment environment;
    environment.programFolder = programFolder();
    environment.dataFolder = AppFolder(QStringLiteral("Data"));
    environment.odbcDriver = GetDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("ODBC Driver"),
#ifdef _WIN32
                                            QStringLiteral("ODBC Driver 17 for SQL Server")
#else
                                            QStringLiteral("FreeTDS")
#endif
    );
    return environment;
}

QString MasterConnectionString(const QString& server, const QString& login, const QString& password)
{
    return sqlServerConnectionString(server, login, password, QStringLiteral("master"));
}

void BuildConnectionString(TZenvaroDB& connection, const QString& databaseName)
{
    const TFSDM& sdm = *FSDM;
    connection.close();
    // The file path is appended directly to the program folder, as the existence check in
    // loadFromDatabaseIni does, so the relative default database path resolves there.
    QDir::setCurrent(programFolder());
    if (sdm.IsSqlServer)
        connection.setConnectionString(
            sqlServerConnectionString(sdm.ServerName, sdm.LoginName, sdm.LoginPassword, databaseName));
    else
        connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                       + programFolder() + databaseName
                                       + QStringLiteral(";Persist Security Info=False"));
}

void ApplyConnectionSettings(TZenvaroDB& connection)
{
    LoadDatabaseSettings();
    BuildConnectionString(connection, FSDM->DatabaseName);
}

QString DefaultServerNameFor(const std::optional<QStringList>& installedInstances, const QString& computerName)
{
    if (!installedInstances)
        return db::kEmbeddedServerName;
    if (installedInstances->contains(InstanceName))
        return computerName + QLatin1Char('\\') + InstanceName;
    return {};
}

QString DefaultServerName()
{
    return DefaultServerNameFor(platform::installedSqlServerInstances(), platform::computerName());
}

void ConnectMaster()
{
    TFSDM& sdm = *FSDM;
    sdm.ADOdb.close();
    // The server comes from Database.Ini with default SERVER, while login and password come from
    // FSDM, so settings should be loaded first; a failed open throws.
    sdm.ADOdb.setConnectionString(MasterConnectionString(
        GetDatabaseIni(kServerParams, QStringLiteral("Server Name"), QStringLiteral("SERVER")), sdm.LoginName,
        sdm.LoginPassword));
    sdm.ADOdb.open();
}

bool DatabaseExists(const QString& name)
{
    TFSDM& sdm = *FSDM;
    try {
        ConnectMaster();
        // The name is bound as a parameter and the rows are counted, and only exactly one counts
        // as existing. Any error yields false; on success ADOdb stays connected to master.
        auto result = sdm.ADOdb.execute(QStringLiteral("SELECT name FROM sysdatabases WHERE name = ?"), {name});
        int count = 0;
        while (result.cursor && result.cursor->next())
            ++count;
        return count == 1;
    } catch (const std::exception&) {
        return false;
    }
}

QString ConnectedDatabaseName()
{
    // Example: ...;Data Source=srv1;... gives srv1; when Data Source is the last part, the rest of
    // the text is taken.
    const QString text = FSDM->DB.connectionString();
    const int start = text.indexOf(QLatin1String("Data Source="));
    if (text.isEmpty() || start < 0)
        return QStringLiteral("No Database Selected");
    const int from = start + int(qstrlen("Data Source="));
    const int end = text.indexOf(QLatin1Char(';'), from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

QString CurrentDatabaseFileName(const TZenvaroDB& connection)
{
    const QString text = connection.connectionString();
    if (text.isEmpty())
        return {};
    const db::ConnectionString parts = db::ConnectionString::parse(text);
    // A server connection names its database in Initial Catalog; a file connection has none, so
    // its data source path is cut down to the file name.
    if (!parts.initialCatalog.isEmpty())
        return parts.initialCatalog;
    return QFileInfo(portablePath(parts.dataSource)).fileName();
}

void RecordFormName(const QString& formName)
{
    if (!FSDM || !FSDM->SaveFormNameMode)
        return;
    QFile file(programFolder() + QStringLiteral("Users.Cfg"));
    // ReadWrite also creates a missing file; reading it all leaves the position at the end, so the
    // write appends.
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QString known = CodePage::decode(file.readAll(), CodePage::Id::Windows1254);
    // Lines are split on CRLF or LF and must match exactly, case included, for the name to count
    // as known.
    if (known.split(QRegularExpression(QStringLiteral("\r?\n"))).contains(formName))
        return;
    QByteArray line = CodePage::encode(formName, CodePage::Id::Windows1254) + "\r\n";
    // A last line without a line break gets one first, so the new name starts a line of its own.
    if (file.size() > 0 && !known.endsWith(QLatin1Char('\n')))
        line.prepend("\r\n");
    file.write(line);
}

} // namespace kb
