// The embedded engine around the translation: databases as files, the
// catalogue, table rebuilds, keys and stations sharing a file.
#include "EmbeddedTestDatabase.h"

#include "db/embedded/TurkishText.h"
#include "db/tsql/Translator.h"

#include <random>

#include <QFile>
#include <gtest/gtest.h>

using namespace kb::db;
using kb::db::testing::EmbeddedTestDatabase;

namespace {

// Returns the SqlError text, or "<no error>" when the statement succeeds, so a comparison with an
// expected message fails visibly instead of throwing. Other exception types pass through.
QString errorOf(Engine& engine, const QString& sql)
{
    try {
        engine.execute(sql);
    } catch (const SqlError& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

TEST(EmbeddedDatabases, MasterOpensWithoutAFileAndCreatesDatabaseFiles)
{
    // The folder starts empty, so master opens here with no file of its own.
    QTemporaryDir dir;
    EmbeddedEngine master(dir.path(), QStringLiteral("master"));
    master.open();
    // The full creation script, with file specs and collation, is accepted. The file lands in the
    // engine's folder as VOSKUSETUP.db, not at the FILENAME path given.
    master.execute(QStringLiteral("CREATE DATABASE [VOSKUSETUP] ON PRIMARY (NAME = N'VOSKUSETUP', FILENAME = N'C:\\DATA\\VOSKUSETUP.mdf', SIZE = 3MB) "
                                  "LOG ON (NAME = N'VOSKUSETUP_log', FILENAME = N'C:\\DATA\\VOSKUSETUP_log.ldf') COLLATE Turkish_CI_AS"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("VOSKUSETUP.db"))));
    // Database names compare regardless of case, so the lower-case name collides with the existing
    // one.
    EXPECT_EQ(errorOf(master, QStringLiteral("CREATE DATABASE voskusetup")),
              QStringLiteral("Database 'voskusetup' already exists. Choose a different database name."));
    // These ALTER DATABASE options are executed without error; only the unknown-database case is
    // checked for its message.
    master.execute(QStringLiteral("ALTER  DATABASE [VOSKUSETUP] SET RECOVERY SIMPLE"));
    master.execute(QStringLiteral("ALTER  DATABASE [VOSKUSETUP] MODIFY FILE (NAME = VOSKUSETUP    , SIZE = 30MB, FILEGROWTH = 10%)"));
    EXPECT_TRUE(errorOf(master, QStringLiteral("ALTER DATABASE [YOK] SET RECOVERY SIMPLE")).contains(QLatin1String("does not exist")));

    // The catalogue query matches "VoskuSetup" against VOSKUSETUP, giving a count of 1.
    ExecResult r = master.execute(QStringLiteral("SELECT COUNT(*) FROM master.dbo.sysdatabases WHERE name = 'VoskuSetup'"));
    ASSERT_TRUE(r.cursor->next());
    EXPECT_EQ(r.cursor->value(0).toInt(), 1);

    EmbeddedEngine setup(dir.path(), QStringLiteral("voskusetup"));
    setup.open();
    // databaseName() reports the name as it was given to the engine, not as it was created.
    EXPECT_EQ(setup.databaseName(), QStringLiteral("voskusetup"));
    // setup is closed before the drop; the drop must also delete the file.
    setup.close();
    master.execute(QStringLiteral("DROP DATABASE VOSKUSETUP"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("VOSKUSETUP.db"))));
}

TEST(EmbeddedDatabases, UseSwitchesToTheNewDatabaseLikeACreationScript)
{
    QTemporaryDir dir;
    EmbeddedEngine master(dir.path(), QStringLiteral("master"));
    master.open();
    master.execute(QStringLiteral("CREATE DATABASE [OTEL1]"));
    // USE moves this engine to the new database, so the CREATE TABLE that follows lands in OTEL1.
    master.execute(QStringLiteral("USE [OTEL1]"));
    EXPECT_EQ(master.databaseName(), QStringLiteral("OTEL1"));
    master.execute(QStringLiteral("CREATE TABLE ODALAR (ODANO nvarchar(10))"));
    master.close();

    // A fresh engine opened on the same file sees the table created through master.
    EmbeddedEngine otel(dir.path(), QStringLiteral("otel1"));
    otel.open();
    EXPECT_EQ(otel.execute(QStringLiteral("SELECT COUNT(*) FROM ODALAR")).cursor->columns().size(), 1);
    // A USE naming a missing database fails with that name in the message and leaves the engine on
    // its current database.
    EXPECT_EQ(errorOf(otel, QStringLiteral("USE YOK")).contains(QLatin1String("YOK")), true);
    EXPECT_EQ(otel.databaseName(), QStringLiteral("otel1"));
}

TEST(EmbeddedDatabases, RefusesMissingDatabasesAndNamesThatLeaveTheFolder)
{
    QTemporaryDir dir;
    // Opening a database with no file fails with SQL Server's login message instead of creating
    // one.
    EmbeddedEngine missing(dir.path(), QStringLiteral("YOK"));
    try {
        missing.open();
        FAIL() << "opened a missing database";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Cannot open database \"YOK\" requested by the login. The login failed."));
    }
    EmbeddedEngine master(dir.path(), QStringLiteral("MASTER"));
    master.open();
    // A name with path parts is refused, so no database file can be made outside the folder.
    EXPECT_EQ(errorOf(master, QStringLiteral("CREATE DATABASE [../disari]")), QStringLiteral("Invalid database name '../disari'."));
    EXPECT_EQ(errorOf(master, QStringLiteral("DROP DATABASE YOK")),
              QStringLiteral("Cannot drop the database 'YOK', because it does not exist or you do not have permission."));
}

TEST(EmbeddedDatabases, TheOpenDatabaseCannotBeDropped)
{
    EmbeddedTestDatabase db;
    EXPECT_EQ(errorOf(*db.engine, QStringLiteral("DROP DATABASE OTEL")),
              QStringLiteral("Cannot drop database \"OTEL\" because it is currently in use."));
}

TEST(EmbeddedTables, IdentityAddedToAFilledTableNumbersRowsInClusteredKeyOrder)
{
    EmbeddedTestDatabase db;
    // Rows go in as C, A, B, out of key order.
    db.engine->execute(QStringLiteral("CREATE TABLE [USER] (KODU nvarchar(10) NOT NULL, ADI nvarchar(20), CONSTRAINT PK_USER PRIMARY KEY CLUSTERED (KODU)) "
                                      "INSERT INTO [USER] (KODU, ADI) VALUES ('C', 'üç') INSERT INTO [USER] (KODU, ADI) VALUES ('A', 'bir') "
                                      "INSERT INTO [USER] (KODU, ADI) VALUES ('B', 'iki')"));
    db.engine->execute(QStringLiteral("ALTER TABLE dbo.[USER] ADD USERID int NOT NULL IDENTITY (1, 1)"));
    // The identity added afterwards numbers rows in KODU order: A=1, B=2, C=3.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT KODU, USERID FROM [USER] ORDER BY USERID")), QStringLiteral("A|1;B|2;C|3"));
    // The declared key stays the key, and still refuses duplicates.
    EXPECT_EQ(db.engine->primaryKey(QStringLiteral("user")), QStringList{QStringLiteral("KODU")});
    EXPECT_FALSE(errorOf(*db.engine, QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('a')")).isEmpty());
    db.engine->execute(QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('D')"));
    // The identity continues after the three existing rows, so the next insert gets 4.
    EXPECT_EQ(db.engine->lastIdentity().toLongLong(), 4);
}

TEST(EmbeddedTables, IdentityAddedToAKeylessTableNumbersRowsInInsertionOrder)
{
    EmbeddedTestDatabase db;
    // The rows go in as z, a, m, and this table has no key.
    db.engine->execute(QStringLiteral("CREATE TABLE K (AD nvarchar(5)) INSERT INTO K VALUES ('z') INSERT INTO K VALUES ('a') INSERT INTO K VALUES ('m')"));
    db.engine->execute(QStringLiteral("CREATE INDEX IX_K_AD ON K (AD)"));
    db.engine->execute(QStringLiteral("ALTER TABLE K ADD KID int IDENTITY(10,1)"));
    // With seed 10 and step 1, the rows are numbered in insertion order rather than by AD: z=10,
    // a=11, m=12.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT AD, KID FROM K ORDER BY KID")), QStringLiteral("z|10;a|11;m|12"));
    // The index made before the rebuild still exists afterwards, as a catalogue lookup shows.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_K_AD'")), QStringLiteral("1"));
    EXPECT_TRUE(db.engine->primaryKey(QStringLiteral("K")).isEmpty());
}

TEST(EmbeddedTables, PrimaryKeysFollowSqlServerRules)
{
    EmbeddedTestDatabase db;
    // An identity column alone does not make a primary key.
    db.engine->execute(QStringLiteral("CREATE TABLE ERISIM (ERISIMID int identity(1,1) not null, USERID int, STATU nvarchar(1))"));
    EXPECT_TRUE(db.engine->primaryKey(QStringLiteral("ERISIM")).isEmpty());
    db.engine->execute(QStringLiteral("INSERT INTO ERISIM (USERID) VALUES (5)"));
    db.engine->execute(QStringLiteral("ALTER TABLE ERISIM ADD CONSTRAINT PK_ERISIM PRIMARY KEY CLUSTERED (ERISIMID)"));
    EXPECT_EQ(db.engine->primaryKey(QStringLiteral("ERISIM")), QStringList{QStringLiteral("ERISIMID")});
    EXPECT_EQ(errorOf(*db.engine, QStringLiteral("ALTER TABLE ERISIM ADD CONSTRAINT PK_2 PRIMARY KEY (USERID)")),
              QStringLiteral("Table 'ERISIM' already has a primary key defined on it."));
    db.engine->execute(QStringLiteral("INSERT INTO ERISIM (USERID) VALUES (6)"));
    // The key was added to a table that already had a row, and the identity numbering runs on
    // across it: 1, then 2.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ERISIMID FROM ERISIM ORDER BY 1")), QStringLiteral("1;2"));

    db.engine->execute(QStringLiteral("CREATE TABLE T ([TID] [int] NULL)"));
    // TID is declared NULL, so it cannot carry a primary key.
    EXPECT_EQ(errorOf(*db.engine, QStringLiteral("ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (TID)")),
              QStringLiteral("Cannot define PRIMARY KEY constraint on nullable column in table 'T'."));
    // Dropping the constraint by name leaves the table without a key.
    db.engine->execute(QStringLiteral("ALTER TABLE ERISIM DROP CONSTRAINT PK_ERISIM"));
    EXPECT_TRUE(db.engine->primaryKey(QStringLiteral("ERISIM")).isEmpty());
}

TEST(EmbeddedTables, AlterColumnAndDefaultsRebuildKeepingTheRows)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QStringLiteral("CREATE TABLE KAPI (ODANO nvarchar(5) NOT NULL, DAINO int, CONSTRAINT PK_KAPI PRIMARY KEY (ODANO)) "
                                      "INSERT INTO KAPI VALUES ('101', 7)"));
    db.engine->execute(QStringLiteral("ALTER TABLE KAPI ALTER COLUMN ODANO nvarchar(15) NOT NULL"));
    // The default is added after row 101 exists, so 101 keeps DAINO 7 and only the new row 102
    // gets 0.
    db.engine->execute(QStringLiteral("ALTER TABLE KAPI ADD CONSTRAINT DF_KAPI_DAINO DEFAULT (0) FOR DAINO"));
    db.engine->execute(QStringLiteral("INSERT INTO KAPI (ODANO) VALUES ('102')"));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ODANO, DAINO FROM KAPI ORDER BY ODANO")), QStringLiteral("101|7;102|0"));
    ExecResult r = db.engine->execute(QStringLiteral("SELECT ODANO FROM KAPI"));
    // The widened column reports its new size of 15.
    EXPECT_EQ(r.cursor->columns().first().size, 15);
    EXPECT_EQ(db.engine->primaryKey(QStringLiteral("KAPI")), QStringList{QStringLiteral("ODANO")});
    // The table holds rows, so a NOT NULL column without a default is refused with SQL Server's
    // message.
    EXPECT_TRUE(errorOf(*db.engine, QStringLiteral("ALTER TABLE KAPI ADD ZORUNLU int NOT NULL")).startsWith(QLatin1String("ALTER TABLE only allows columns to be added")));
}

TEST(EmbeddedTables, ReadersSeeServerTypes)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QStringLiteral("CREATE TABLE T (ID int IDENTITY(1,1), AD nvarchar(30), NOTU ntext, AKTIF bit, TUTAR money, TARIH datetime, RESIM image)"));
    db.engine->execute(QStringLiteral("INSERT INTO T (AD, AKTIF, TARIH) VALUES (N'Ayşe', 1, '03.05.2026 14:30')"));
    ExecResult r = db.engine->execute(QStringLiteral("SELECT * FROM T"));
    const auto& c = r.cursor->columns();
    EXPECT_EQ(c[0].type, FieldType::AutoInc);
    EXPECT_EQ(c[1].type, FieldType::String);
    EXPECT_EQ(c[1].size, 30);
    EXPECT_EQ(c[2].type, FieldType::Memo);
    EXPECT_EQ(c[3].type, FieldType::Boolean);
    EXPECT_EQ(c[4].type, FieldType::Currency);
    EXPECT_EQ(c[5].type, FieldType::DateTime);
    EXPECT_EQ(c[6].type, FieldType::Blob);
    ASSERT_TRUE(r.cursor->next());
    // The text '03.05.2026 14:30' is read month first, giving 5 March 2026 at 14:30.
    EXPECT_EQ(r.cursor->value(5).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    // The bit column reads back as a bool.
    EXPECT_EQ(r.cursor->value(3).toBool(), true);
}

TEST(EmbeddedStations, TwoConnectionsShareOneFile)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QStringLiteral("CREATE TABLE SAYACLAR (TABLENAME char(50) NOT NULL, SIRANO int)"));
    // A second engine on the same folder opens the same database, named in lower case.
    EmbeddedEngine other(db.folder(), QStringLiteral("otel"));
    other.open();
    other.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES('LOG',2)"));
    // The UPDATE matches 'log' against 'LOG' regardless of case and computes 2 + 1. The batch's
    // result is the SELECT's single row, 3.
    EXPECT_EQ(db.rows(QStringLiteral("UPDATE SAYACLAR SET SIRANO = ISNULL(SIRANO,0) + 1 WHERE [TABLENAME] = 'log' SELECT SIRANO FROM SAYACLAR")), QStringLiteral("3"));
}

TEST(EmbeddedBatches, RowsAffectedCountsOnlyDataChanges)
{
    EmbeddedTestDatabase db;
    // DDL statements report -1, two inserts in one batch add up to 2, and an update matching
    // nothing reports 0.
    EXPECT_EQ(db.engine->execute(QStringLiteral("CREATE TABLE A (X int)")).rowsAffected, -1);
    EXPECT_EQ(db.engine->execute(QStringLiteral("INSERT INTO A VALUES (1); INSERT INTO A VALUES (2)")).rowsAffected, 2);
    EXPECT_EQ(db.engine->execute(QStringLiteral("UPDATE A SET X = 3 WHERE X = 9")).rowsAffected, 0);
    EXPECT_EQ(db.engine->execute(QStringLiteral("CREATE VIEW V AS SELECT X FROM A")).rowsAffected, -1);
}

// Texts of digits and plain letters skip the collator; they must still sort
// exactly as it sorts them.
TEST(TurkishCollation, PlainTextsOrderAsTheCollatorOrdersThem)
{
    namespace turkish = embedded::turkish;
    // Only the sign is compared, since the two functions may return different magnitudes for the
    // same order.
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    // The alphabet holds digits and upper/lower pairs of letters, so case ordering is compared as
    // well.
    const std::string alphabet = "0123456789AaBbCcGgHhIiJjOoSsUuZzQqWwXx";
    // The fixed seed makes every run test the same 20000 pairs, so a failure can be reproduced.
    std::mt19937 random(7);
    const auto text = [&] {
        // Lengths run from 0 to 5, so empty texts are compared too.
        std::string s(random() % 6, ' ');
        for (char& c : s)
            c = alphabet[random() % alphabet.size()];
        return s;
    };
    for (int n = 0; n < 20000; ++n) {
        const std::string a = text(), b = text();
        // ASSERT stops at the first disagreement and prints the pair.
        ASSERT_EQ(sign(turkish::compare(a.data(), int(a.size()), b.data(), int(b.size()))),
                  sign(turkish::compareWithCollator(a.data(), int(a.size()), b.data(), int(b.size()))))
            << a << " / " << b;
    }
}

TEST(TSqlTranslator, CachesRepeatedTextsAndForgetsTheOldest)
{
    // The cache here holds two texts.
    tsql::Translator translator(QStringLiteral("OTEL"), nullptr, 2);
    const auto first = translator.translate(QStringLiteral("SELECT 1"));
    // A repeated text returns the cached result, so the two results compare equal.
    EXPECT_EQ(translator.translate(QStringLiteral("SELECT 1")), first);
    translator.translate(QStringLiteral("SELECT 2"));
    translator.translate(QStringLiteral("SELECT 3"));
    // After "SELECT 2" and "SELECT 3" fill the cache, "SELECT 1" is the oldest entry and has been
    // dropped. Its new translation no longer equals the first.
    EXPECT_NE(translator.translate(QStringLiteral("SELECT 1")), first);
}

} // namespace
