/*
 * Builds the environment declared in ServicesFixture.h for each test: a temporary program folder
 * with a Database.Ini, an embedded HOTEL database created from the source tree's dbscript.sql, and
 * a TFSDM data module with the data services installed. A QApplication lives for the whole test
 * run. The query helpers exec, scalar and count go through the module's DB connection, while
 * onFile opens the database file with SQLite directly. recordStatements and ageStatements wrap the
 * connection's onWillExecute handler and keep the previous handler in the chain.
 */
#include "ServicesFixture.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/DataServices.h"
#include "data/SqlScript.h"
#include "session/DatabaseSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace kb::test {
namespace {

const QString kDatabase = QStringLiteral("HOTEL");

// Reads the creation script from the source directory given at build time by KB_SOURCE_DIR; if it
// cannot be read, the fixture throws.
QString creationScript()
{
    QFile file(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/DB/dbscript.sql")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read db/DB/dbscript.sql");
    return QString::fromUtf8(file.readAll());
}

// Writes the settings that LoadDatabaseSettings reads: the SQL Server flag, an embedded server
// name, an empty password entry, the login and the database name.
void writeDatabaseIni(const QString& folder)
{
    IniFile ini(QDir(folder).filePath(QStringLiteral("Database.Ini")));
    ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("(embedded)"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"), QString());
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QStringLiteral("SA"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), kDatabase);
    if (!ini.save())
        throw std::runtime_error("cannot write Database.Ini");
}

// Widgets and the executable's path need the application object.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // argc and argv are static because QApplication keeps references to them for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "services_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

// Registering during static initialization makes gtest run SetUp before the first test and
// TearDown after the last; gtest takes ownership of the environment.
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

ServicesTest::ServicesTest()
{
    // The program folder is set first, so that later lookups of program files land in the
    // temporary directory.
    setProgramFolder(dir.path());
    writeDatabaseIni(dir.path());
    sdm_ = std::make_unique<TFSDM>(QStringList());
    LoadDatabaseSettings();
    if (!sdm_->createDatabase(kDatabase))
        throw std::runtime_error("cannot create the test database");
    QString script = creationScript();
    // Every OTELADI in the script is replaced with HOTEL before it is split.
    script.replace(QStringLiteral("OTELADI"), kDatabase);
    const QStringList batches = data::splitSqlBatches(script);
    // Batch 0 is skipped; the remaining batches run in order on the new database.
    for (qsizetype at = 1; at < batches.size(); ++at)
        sdm_->DB.execute(batches.at(at));
    InstallDataServices();
}

ServicesTest::~ServicesTest() { sdm_.reset(); }

void ServicesTest::exec(const QString& sql) { sdm_->DB.execute(sql); }

// Gives the first column of the first row, or an empty QVariant when the statement returns no
// cursor or no rows.
QVariant ServicesTest::scalar(const QString& sql)
{
    const db::ExecResult result = sdm_->DB.execute(sql);
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

// With an empty condition, no WHERE is added; count("CONFIG", "PROGNAME='X'") sends SELECT
// COUNT(*) FROM CONFIG WHERE PROGNAME='X'.
int ServicesTest::count(const QString& table, const QString& condition)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                  + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
        .toInt();
}

bool ServicesTest::onFile(const QString& sql)
{
    // The database file is Data/HOTEL.db under the program folder.
    const QByteArray path = programFile(QStringLiteral("Data/") + kDatabase + QStringLiteral(".db")).toUtf8();
    sqlite3* file = nullptr;
    const bool done = sqlite3_open(path.constData(), &file) == SQLITE_OK
                   && sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Close runs even when open failed, because sqlite3_open can still return a handle that must
    // be freed; closing a null handle does nothing.
    sqlite3_close(file);
    return done;
}

std::unique_ptr<TZenvaroDB> ServicesTest::anotherStation()
{
    auto other = std::make_unique<TZenvaroDB>();
    // The module's connection is opened so that its environment and connection string can be
    // copied; the returned connection is left unopened.
    sdm_->DB.open();
    other->setEnvironment(sdm_->DB.environment());
    other->setConnectionString(sdm_->DB.connectionString());
    return other;
}

void ServicesTest::recordStatements()
{
    statements_.clear();
    // The previous handler is captured by value and called after the statement is appended, so the
    // module's own handling still takes place.
    auto systemHandler = sdm_->DB.onWillExecute;
    sdm_->DB.onWillExecute = [this, systemHandler](data::Connection& connection, const QString& sql) {
        statements_.append(sql);
        systemHandler(connection, sql);
    };
}

QStringList ServicesTest::statements() const { return statements_; }

// The previous handler runs first, and then SqlStartTime is moved back by the given seconds, so
// anything measured from it sees a statement that ran that much longer.
void ServicesTest::ageStatements(int seconds)
{
    auto systemHandler = sdm_->DB.onWillExecute;
    sdm_->DB.onWillExecute = [this, systemHandler, seconds](data::Connection& connection, const QString& sql) {
        systemHandler(connection, sql);
        sdm_->SqlStartTime = sdm_->SqlStartTime.addSecs(-seconds);
    };
}

QString ServicesTest::programFile(const QString& relativePath) const { return QDir(dir.path()).filePath(relativePath); }

} // namespace kb::test
