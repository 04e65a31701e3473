/*
 * Sets up the system data module and publishes it as FSDM. It names the connections and shared
 * queries so that lookups by name find them, binds every shared query to DB, and makes DB the
 * default connection. It then installs per-connection hooks: DB reloads its settings before each
 * connect, DBSetup is prepared only for SQL Server, DBEnt refuses to open, and ADOdb only gets the
 * engine environment. Statement hooks on DB and DBSetup feed the slow-statement slot and the SQL
 * monitor. HintTimer's timeout hides the balloon.
 */
#include "session/TFSDM.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "db/ConnectionString.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"

#include <QDateTime>

namespace kb {

TFSDM* FSDM = nullptr;

namespace {

// Makes a new, empty database on the configured server.
bool createEmptyDatabase(const QString& name)
{
    try {
        ConnectMaster();
        // Closing brackets are doubled, so a name a]b becomes [a]]b] and stays one quoted
        // identifier.
        FSDM->ADOdb.execute(QStringLiteral("CREATE DATABASE [") + QString(name).replace(QLatin1Char(']'), QLatin1String("]]"))
                          + QLatin1Char(']'));
    } catch (const std::exception&) {
        // The check below decides; the provider's text has been seen by the hooks.
    }
    // The answer comes from the existence test, not from the execute, so a name that already
    // existed also gives true.
    return DatabaseExists(name);
}

} // namespace

TFSDM::TFSDM(QStringList arguments, QObject* parent) : QObject(parent), arguments_(std::move(arguments))
{
    // Published before the rest of the body runs, so everything set up below finds this instance
    // through FSDM.
    FSDM = this;
    setObjectName(QStringLiteral("FSDM"));
    DB.setObjectName(QStringLiteral("DB"));
    DBSetup.setObjectName(QStringLiteral("DBSetup"));
    DBEnt.setObjectName(QStringLiteral("DBEnt"));
    ADOdb.setObjectName(QStringLiteral("ADOdb"));
    const std::pair<data::TDDSet*, const char*> sharedQueries[] = {
        {&q, "q"},           {&q2, "q2"},         {&q3, "q3"},
        {&q6, "q6"},         {&qL, "qL"},         {&qRapor, "qRapor"},
        {&qRapor2, "qRapor2"}, {&qRaporTarih, "qRaporTarih"}, {&qConfig, "qConfig"},
    };
    for (const auto& [query, name] : sharedQueries) {
        query->setObjectName(QString::fromLatin1(name));
        query->setConnection(&DB);
    }
    // Datasets without a connection of their own work on the hotel database.
    TZenvaroDB::setDefaultConnection(&DB);
    // The default creator; the member is a public std::function and can be replaced.
    createDatabase = createEmptyDatabase;
    installConnectionHandlers();
    HintTimer.setObjectName(QStringLiteral("HintTimer"));
    connect(&HintTimer, &QTimer::timeout, this, &TFSDM::HintTimerTimer);
}

TFSDM::~TFSDM()
{
    // DB is closed explicitly before the members are destroyed.
    DB.close();
    // Another instance published since is left in place.
    if (FSDM == this)
        FSDM = nullptr;
}

void TFSDM::installConnectionHandlers()
{
    // Shared by the DB, DBSetup and ADOdb hooks; DBEnt does not use it.
    const auto environment = [](TZenvaroDB& connection) { connection.setEnvironment(CurrentEngineEnvironment()); };

    // Every (re)connection of DB reads Database.Ini again, so a change made by
    // the "Database Operations" dialog takes effect without a restart.
    DB.beforeConnect = [environment](data::Connection&) {
        ApplyConnectionSettings(FSDM->DB);
        environment(FSDM->DB);
    };
    DBSetup.beforeConnect = [environment](data::Connection&) {
        // Off SQL Server nothing is built, and DBSetup connects with whatever settings it already
        // has.
        if (!FSDM->IsSqlServer)
            return;
        BuildConnectionString(FSDM->DBSetup, SetupDatabaseName);
        environment(FSDM->DBSetup);
    };
    DBEnt.beforeConnect = [](data::Connection&) {
        // Every attempt to open DBEnt fails here, before any connection is tried.
        throw db::SqlError(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    };
    ADOdb.beforeConnect = [environment](data::Connection& connection) {
        // The cast relies on this hook being installed only on ADOdb, a TZenvaroDB.
        environment(static_cast<TZenvaroDB&>(connection));
    };

    const auto willExecute = [](data::Connection&, const QString& sql) {
        // Start time and statement are recorded only while logging, for checkSlowStatement to read
        // when the statement completes.
        if (FSDM->LongSqlLogOn) {
            FSDM->SqlStartTime = QDateTime::currentDateTime();
            FSDM->SqlStatement = sql;
        }
        // The SQL monitor, for the highest user levels only.
        if (FSDM->UserLevel > 5) {
            const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            // When the monitor cannot take the line, the statement goes to status panel 0 instead.
            if (!ui().addSqlMonitorLine(QStringLiteral("/* ") + time + QStringLiteral(" */ ") + sql + QLatin1Char('\r')))
                SetStatusText(time + QStringLiteral(" : ") + sql, 0);
        }
    };
    const auto executeComplete = [](data::Connection& connection, const QString& sql, long long recordsAffected) {
        // Recorded on every completion, with or without logging.
        FSDM->LastRecordsAffected = recordsAffected;
        if (FSDM->LongSqlLogOn && FSDM->checkSlowStatement)
            FSDM->checkSlowStatement(connection, sql);
    };
    // ADOdb and DBEnt get no statement hooks, so their statements are neither timed nor monitored.
    for (TZenvaroDB* connection : {&DB, &DBSetup}) {
        connection->onWillExecute = willExecute;
        connection->onExecuteComplete = executeComplete;
    }
}

void TFSDM::HintTimerTimer()
{
    ui().hideBalloon();
    // Stopped so that the timer fires once per balloon.
    HintTimer.stop();
}

} // namespace kb
