/*
 * Exercises OdbcEngine through the SQLite ODBC driver and, where it is installed, FreeTDS. A
 * fixture opens a new engine on a database file in a temporary directory for each test. Tests
 * reach the engine only through execute, the cursor in ExecResult, primaryKey, open, close and
 * isOpen. Values go in as positional QVariant parameters and come back through cursor->next() and
 * value(i), with column metadata from columns(). Failures surface as SqlError, whose text() is
 * checked for the driver's own wording and for the absence of any password. A loopback listener,
 * Decoy, shows whether a connection reached a port it was never meant to reach.
 */
#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcEngine.h"

#include "db/odbc/OdbcDrivers.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace kb::db;

// The ODBC code path runs against Debian's SQLite ODBC driver, registered as
// "SQLite3"; the statements keep to what any SQL dialect accepts.
namespace {

// Builds the driver connection string for one database file; the connection-failure test appends
// its own PWD attribute after the trailing semicolon.
QString sqliteOdbcString(const QString& file) { return QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(file); }

// Each test gets its own temporary directory and a new engine on t.db inside it, so no table or
// row outlives a test.
class OdbcEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body instead of
        // running it with a null engine.
        ASSERT_TRUE(dir.isValid());
        engine = std::make_unique<OdbcEngine>(sqliteOdbcString(dir.filePath(QStringLiteral("t.db"))),
                                              QStringLiteral("t"));
        // open() is not checked here; a SqlError thrown by it is reported by GoogleTest as a
        // failure of the test.
        engine->open();
    }

    // Runs a statement and collects the first column of every row in order. When execute yields no
    // cursor it records a non-fatal failure and returns an empty list, so the caller's comparison
    // fails too.
    QVariantList column(const QString& sql, const QVariantList& params = {})
    {
        ExecResult r = engine->execute(sql, params);
        EXPECT_TRUE(r.cursor);
        QVariantList values;
        while (r.cursor && r.cursor->next())
            values << r.cursor->value(0);
        return values;
    }

    // Declared before engine, so it is destroyed after it: the engine goes first, before the
    // directory and its database file are removed.
    QTemporaryDir dir;
    std::unique_ptr<OdbcEngine> engine;
};

// Long enough to need several pieces from the driver.
QString longTurkishText()
{
    QString text;
    // Stops at the first length of 40000 UTF-16 units or more, so the text is a little longer than
    // that and ends on a whole sentence.
    while (text.size() < 40000)
        text += QStringLiteral("Çağrı Şükrü İğdır'a gitti; ödül ılık. ");
    return text;
}

// Fills 100000 bytes with (i*7 + i/256) & 0xFF. Byte 1 is 7, and byte 256 is (1792 + 1) & 0xFF,
// which is 1. The i/256 term shifts each 256-byte block, so the pattern does not repeat every 256
// bytes, and byte 0 is a zero byte. A piece read out of order, or a cut at a NUL, would change the
// result.
QByteArray largeBlob()
{
    QByteArray bytes(100000, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    return bytes;
}

TEST_F(OdbcEngineTest, EveryColumnTypeRoundTripsThroughBoundParameters)
{
    engine->execute(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(40) NOT NULL, NOTU TEXT, "
        "SAYI INTEGER, BUYUK BIGINT, KISA SMALLINT, ORAN DOUBLE, TARIH TIMESTAMP, AKTIF BIT, "
        "RESIM LONGVARBINARY, BOS VARCHAR(10))"));
    // The 250 milliseconds check that the fraction of a timestamp survives the round trip.
    const QDateTime when(QDate(2026, 12, 13), QTime(14, 30, 15, 250));
    // values[i] fills column i + 1, because ID is left to AUTOINCREMENT; the last entry, an
    // invalid QVariant, binds NULL into BOS.
    const QVariantList values{QStringLiteral("Ayşe Çığ İÖÜĞ"),
                              longTurkishText(),
                              42,
                              qlonglong(9000000000LL),
                              short(-7),
                              0.125,
                              when,
                              true,
                              largeBlob(),
                              QVariant()};
    const ExecResult insert = engine->execute(
        QStringLiteral("INSERT INTO T (ADI,NOTU,SAYI,BUYUK,KISA,ORAN,TARIH,AKTIF,RESIM,BOS) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        values);
    EXPECT_EQ(insert.rowsAffected, 1);

    ExecResult r = engine->execute(QStringLiteral("SELECT * FROM T"));
    ASSERT_TRUE(r.cursor);
    const QList<ColumnInfo>& cols = r.cursor->columns();
    // TEXT reads as Memo while VARCHAR reads as String, and INTEGER PRIMARY KEY AUTOINCREMENT
    // reads as AutoInc rather than Integer.
    const FieldType expectedTypes[] = {FieldType::AutoInc, FieldType::String,   FieldType::Memo,
                                       FieldType::Integer, FieldType::Largeint, FieldType::Smallint,
                                       FieldType::Float,   FieldType::DateTime, FieldType::Boolean,
                                       FieldType::Blob,    FieldType::String};
    ASSERT_EQ(cols.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(cols[i].type, expectedTypes[i]) << cols[i].name.toStdString();
    EXPECT_EQ(cols[1].name, QStringLiteral("ADI"));
    // The declared length of VARCHAR(40) comes back as the column size.
    EXPECT_EQ(cols[1].size, 40);
    EXPECT_EQ(cols[0].baseTable, QStringLiteral("T"));
    EXPECT_EQ(cols[0].baseColumn, QStringLiteral("ID"));

    ASSERT_TRUE(r.cursor->next());
    // The first AUTOINCREMENT value is 1, returned as a qlonglong.
    EXPECT_EQ(r.cursor->value(0), QVariant(qlonglong(1)));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant got = r.cursor->value(i + 1);
        // A NULL must read as an invalid QVariant, not as an empty or default value, so it is
        // checked apart from the equality below.
        if (!values[i].isValid()) {
            EXPECT_FALSE(got.isValid()) << cols[i + 1].name.toStdString();
            continue;
        }
        EXPECT_EQ(got, values[i]) << cols[i + 1].name.toStdString();
    }
    // Beyond equal values, these pin the metatype the cursor hands out. SAYI was bound as an int
    // yet reads as LongLong, TARIH reads as QDateTime, AKTIF as Bool and RESIM as QByteArray.
    EXPECT_EQ(r.cursor->value(1).typeId(), QMetaType::QString);
    EXPECT_EQ(r.cursor->value(3).typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.cursor->value(6).typeId(), QMetaType::Double);
    EXPECT_EQ(r.cursor->value(7).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(r.cursor->value(8).typeId(), QMetaType::Bool);
    EXPECT_EQ(r.cursor->value(9).typeId(), QMetaType::QByteArray);
    // Only one row was inserted, so a second next() returns false.
    EXPECT_FALSE(r.cursor->next());
}

// An empty string and an empty byte array must stay non-NULL values. C, given a variant that
// carries only the int type, must be stored as NULL and read back as an invalid variant.
TEST_F(OdbcEngineTest, EmptyValuesAreNotNulls)
{
    engine->execute(QStringLiteral("CREATE TABLE E (A VARCHAR(10), B LONGVARBINARY, C INTEGER)"));
    engine->execute(QStringLiteral("INSERT INTO E VALUES (?,?,?)"),
                    {QString(""), QByteArray(""), QVariant(QMetaType::fromType<int>())});
    ExecResult r = engine->execute(QStringLiteral("SELECT A, B, C FROM E"));
    ASSERT_TRUE(r.cursor->next());
    EXPECT_EQ(r.cursor->value(0), QVariant(QString("")));
    EXPECT_EQ(r.cursor->value(1), QVariant(QByteArray("")));
    EXPECT_FALSE(r.cursor->value(2).isValid());
}

TEST_F(OdbcEngineTest, RowsAffectedAndParametersThatLookLikeSql)
{
    engine->execute(QStringLiteral("CREATE TABLE R (ID INTEGER PRIMARY KEY, ADI VARCHAR(40))"));
    // One name holds a lone quote and one holds text that would widen a WHERE clause if spliced
    // into the statement. Bound as parameters, each must match only its own row.
    const QString names[] = {QStringLiteral("O'Brien"), QStringLiteral("x' OR '1'='1"), QStringLiteral("Işık")};
    // Rows get IDs 1 to 3 from i + 1, with 5 passed as the third execute argument on every insert.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine->execute(QStringLiteral("INSERT INTO R VALUES (?, ?)"), {i + 1, names[i]}, 5).rowsAffected, 1);

    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM R WHERE ADI = ?"), {names[1]}), QVariantList{qlonglong(2)});
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM R WHERE ADI = ?"), {names[2]}), QVariantList{qlonglong(3)});
    // With no WHERE, all three rows change, so the count is 3.
    EXPECT_EQ(engine->execute(QStringLiteral("UPDATE R SET ADI = ADI || '!'")).rowsAffected, 3);
    // No row has an ID above 100, so the reported count is 0.
    EXPECT_EQ(engine->execute(QStringLiteral("UPDATE R SET ADI = 'x' WHERE ID > ?"), {100}).rowsAffected, 0);
    EXPECT_EQ(engine->execute(QStringLiteral("DELETE FROM R WHERE ID = ?"), {1}).rowsAffected, 1);
}

// A cursor that is already open must keep yielding rows after a DELETE on its table and after
// close() on the engine. Row 4 is deleted mid-read and is still read, so the cursor reads the
// table as it stood when it was opened.
TEST_F(OdbcEngineTest, OpenCursorSurvivesLaterStatementsAndClose)
{
    engine->execute(QStringLiteral("CREATE TABLE C (ID INTEGER)"));
    for (int i = 1; i <= 4; ++i)
        engine->execute(QStringLiteral("INSERT INTO C VALUES (?)"), {i});

    ExecResult reading = engine->execute(QStringLiteral("SELECT ID FROM C ORDER BY ID"));
    ASSERT_TRUE(reading.cursor->next());
    EXPECT_EQ(reading.cursor->value(0).toInt(), 1);
    EXPECT_EQ(engine->execute(QStringLiteral("DELETE FROM C WHERE ID = 4")).rowsAffected, 1);
    ASSERT_TRUE(reading.cursor->next());
    EXPECT_EQ(reading.cursor->value(0).toInt(), 2);
    // close() runs while the cursor still has rows 3 and 4 to give, and the loop below must still
    // see both.
    engine->close();
    QList<int> rest;
    while (reading.cursor->next())
        rest << reading.cursor->value(0).toInt();
    EXPECT_EQ(rest, (QList<int>{3, 4})) << "rows read before the delete stay as they were";
}

TEST_F(OdbcEngineTest, PrimaryKeyColumns)
{
    // This driver numbers key columns in table order, so the key is declared in that order.
    engine->execute(QStringLiteral("CREATE TABLE K (A INTEGER, B VARCHAR(5), C INTEGER, PRIMARY KEY (A, B))"));
    engine->execute(QStringLiteral("CREATE TABLE N (A INTEGER)"));
    // The two key columns come back in key order.
    EXPECT_EQ(engine->primaryKey(QStringLiteral("K")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Square brackets around the table name are accepted and give the same columns.
    EXPECT_EQ(engine->primaryKey(QStringLiteral("[K]")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // A table without a key gives an empty list, not an error.
    EXPECT_TRUE(engine->primaryKey(QStringLiteral("N")).isEmpty());
}

TEST_F(OdbcEngineTest, ErrorsCarryTheDriversText)
{
    try {
        engine->execute(QStringLiteral("SELECT * FROM MISSING_TABLE"));
        FAIL() << "no error";
    } catch (const SqlError& e) {
        // e.what() is printed only on failure, to show the whole message.
        EXPECT_TRUE(e.text().contains(QLatin1String("MISSING_TABLE"))) << e.what();
    }
    // The connection stays usable.
    EXPECT_EQ(column(QStringLiteral("SELECT 1")), QVariantList{qlonglong(1)});
}

// The engine is built outside the fixture. The exact-match check proves the message names the
// driver from the DRIVER attribute and repeats nothing else from the string.
TEST(OdbcEngineConnect, UnknownDriverIsNamedClearly)
{
    OdbcEngine engine(QStringLiteral("DRIVER={No Such Driver};SERVER=x;PWD=Gizli123;"), QString());
    try {
        engine.open();
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The ODBC driver \"No Such Driver\" is not installed on this computer."));
    }
    // A failed open() leaves the engine closed.
    EXPECT_FALSE(engine.isOpen());
}

// Two connections that cannot succeed both carry a password holding ';' and '}', the characters
// that end an attribute or close a braced value. The error text must be non-empty and must not
// contain the password's first word.
TEST(OdbcEngineConnect, FailedConnectionNeverShowsThePassword)
{
    const QString password = QStringLiteral("Gizli;Şifre}123");
    ConnectionString unreachable;
    unreachable.provider = Provider::SqlServer;
    unreachable.dataSource = QStringLiteral("127.0.0.1,1");   // nothing listens on port 1
    unreachable.initialCatalog = QStringLiteral("HOTELDB");
    unreachable.userId = QStringLiteral("sa");
    unreachable.password = password;
    QTemporaryDir dir;
    // The first string comes from odbcConnectionString for FreeTDS. The second puts the password
    // in braces by hand, doubling the '}' inside it, and points at a folder that does not exist,
    // so the SQLite driver fails.
    const QString attempts[] = {
        odbcConnectionString(unreachable, QStringLiteral("FreeTDS")),
        sqliteOdbcString(dir.filePath(QStringLiteral("no such folder/x.db"))) + QStringLiteral("PWD={Gizli;Şifre}}123};"),
    };
    for (const QString& attempt : attempts) {
        OdbcEngine engine(attempt, QString());
        try {
            engine.open();
            // ADD_FAILURE rather than FAIL, so the loop still tries the second string after an
            // unexpected connect.
            ADD_FAILURE() << "connected: " << attempt.toStdString();
        } catch (const SqlError& e) {
            EXPECT_FALSE(e.text().isEmpty());
            EXPECT_FALSE(e.text().contains(QLatin1String("Gizli"))) << e.what();
        }
    }
}

// A listener on a loopback port that notes which phase of a test its first
// caller came in, and hangs up on it.
class Decoy {
public:
    // The server is created and listened on inside the thread that waits on it. The promise
    // carries back the port picked for port 0, and get() blocks until it arrives, so a Decoy is
    // already listening when its constructor returns.
    Decoy()
    {
        std::promise<quint16> port;
        std::future<quint16> portReady = port.get_future();
        // port is captured by reference and used only up to set_value, which happens before get()
        // lets the constructor return.
        thread_ = std::thread([this, &port] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            // Waits up to 30 seconds for one caller; with none, phaseOfFirstCaller_ stays -1.
            if (server.waitForNewConnection(30000)) {
                phaseOfFirstCaller_ = phase.load();
                // Deleting the accepted socket closes it at once, so the caller's login fails and
                // its open() throws.
                delete server.nextPendingConnection();
            }
        });
        port_ = portReady.get();
    }
    // Joins only if phaseOfFirstCaller has not done so already; until a caller comes or the 30
    // seconds pass, this blocks.
    ~Decoy()
    {
        if (thread_.joinable())
            thread_.join();
    }

    quint16 port() const { return port_; }
    // Gives host and port as one value joined by a comma, the form the tests put in dataSource.
    QString serverName() const { return QStringLiteral("127.0.0.1,%1").arg(port_); }
    // join() waits for the listening thread to end, after which its write to phaseOfFirstCaller_
    // is visible here. Call it once only, since joining a thread that was already joined throws.
    int phaseOfFirstCaller()
    {
        thread_.join();
        return phaseOfFirstCaller_;
    }

    // Written by the test thread and read by the listening thread, hence atomic. It is 0 during
    // the attempts that must not reach the decoy and 1 during the control connection.
    std::atomic<int> phase{0};

private:
    std::thread thread_;
    quint16 port_ = 0;
    int phaseOfFirstCaller_ = -1;
};

// Each of three passwords ends in a Port attribute pointing at the decoy. FreeTDS would use that
// port if the connection string let the attribute out of the password's braces, and the decoy
// would then record phase 0. Only the control connection, made in phase 1, names the decoy as its
// server. A first caller in phase 1 therefore shows that none of the three reached it.
TEST(OdbcEngineConnect, FreeTdsReadsBracedValuesWithoutTakingAttributesFromThem)
{
    if (!isOdbcDriverInstalled(QStringLiteral("FreeTDS")))
        GTEST_SKIP() << "FreeTDS is not installed";
    Decoy decoy;
    // FreeTDS takes the last Port it is given.
    const QString injected = QStringLiteral(";Port=%1").arg(decoy.port());
    // The three shapes are plain text, an opening brace first, and a closing brace inside: the
    // characters that brace quoting must pass through or escape.
    const QString passwords[] = {QStringLiteral("a") + injected, QStringLiteral("{a") + injected,
                                 QStringLiteral("a}b") + injected};
    ConnectionString cs;
    cs.provider = Provider::SqlServer;
    cs.dataSource = QStringLiteral("127.0.0.1,1");   // nothing listens on port 1
    cs.userId = QStringLiteral("sa");
    for (const QString& password : passwords) {
        cs.password = password;
        OdbcEngine engine(odbcConnectionString(cs, QStringLiteral("FreeTDS")), QString());
        // Each attempt aims at port 1, where nothing listens, so open() throws either way; the
        // decoy, not the throw, tells whether the Port got out.
        EXPECT_THROW(engine.open(), SqlError) << password.toStdString();
    }

    decoy.phase = 1;
    cs.dataSource = decoy.serverName();
    cs.password = QStringLiteral("x");
    OdbcEngine control(odbcConnectionString(cs, QStringLiteral("FreeTDS")), QString());
    // The decoy accepts and hangs up, so this open() throws too, but only after reaching it.
    EXPECT_THROW(control.open(), SqlError);
    EXPECT_EQ(decoy.phaseOfFirstCaller(), 1) << "only the connection meant for the decoy may reach it";
}

} // namespace
