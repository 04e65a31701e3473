/*
 * Tests the schema helpers, which create views, tables, fields and fixed table sets on SQL Server
 * and do nothing on Jet. EnsureView, EnsureTable and EnsureField set a marker parameter to 1 in a
 * Guncelleme section. For views, the marker alone decides whether anything happens: repeating a
 * version sends no DDL even after the view was dropped, while a new version creates it again.
 * Failures go to the status line unless the station parameter Teknik Hata Mesajlarini Uyar is 1,
 * in which case they are shown as error messages.
 */
#include "ServicesFixture.h"

#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "data/TDDSet.h"
#include "session/Messages.h"

using namespace kb;

namespace {

class SchemaTest : public test::ServicesTest {
protected:
    // Looks the name up in sysobjects by type (V for views and U for user tables in these tests);
    // exactly one match counts as present.
    bool hasObject(const QString& name, const QString& type)
    {
        return count(QStringLiteral("dbo.sysobjects"),
                     QStringLiteral("name = '%1' AND xtype = '%2'").arg(name, type)) == 1;
    }
    // True when syscolumns has exactly one column of that name under the table's OBJECT_ID.
    bool hasColumn(const QString& table, const QString& column)
    {
        return count(QStringLiteral("syscolumns"),
                     QStringLiteral("id = OBJECT_ID('%1') AND name = '%2'").arg(table, column)) == 1;
    }
};

TEST_F(SchemaTest, ViewIsMadeOncePerVersionAndReplacedByANewVersion)
{
    // The first call with version 1 creates the view and sets the marker keyed by name and
    // version.
    EnsureView(QStringLiteral("1"), QStringLiteral("VWODA"), QStringLiteral("SELECT ODANO FROM ODALAR"), true, false);
    EXPECT_TRUE(hasObject(QStringLiteral("VWODA"), QStringLiteral("V")));
    EXPECT_EQ(GetParam(QStringLiteral("Guncelleme"), QStringLiteral("VWODA 1 Olusturuldu"), QStringLiteral("0")),
              QStringLiteral("1"));

    // With the marker set, nothing is sent even when the view is gone.
    exec(QStringLiteral("DROP VIEW VWODA"));
    recordStatements();
    EnsureView(QStringLiteral("1"), QStringLiteral("VWODA"), QStringLiteral("SELECT ODANO FROM ODALAR"), true, false);
    // No statement mentions VIEW: the set marker stops the work, so the dropped view stays gone.
    EXPECT_FALSE(statements().join(QLatin1Char('\n')).contains(QLatin1String("VIEW")));
    EXPECT_FALSE(hasObject(QStringLiteral("VWODA"), QStringLiteral("V")));

    // Version 2 has no marker yet, so the view is created again with the new select.
    EnsureView(QStringLiteral("2"), QStringLiteral("VWODA"), QStringLiteral("SELECT ODANO, KAT FROM ODALAR"), true, false);
    EXPECT_TRUE(hasObject(QStringLiteral("VWODA"), QStringLiteral("V")));
    // The recorded create text starts with a space and puts CR LF between the header and the
    // select.
    EXPECT_TRUE(statements().contains(QStringLiteral(" CREATE VIEW VWODA AS \r\nSELECT ODANO, KAT FROM ODALAR")));
}

TEST_F(SchemaTest, TableIsMadeWithItsKeyOnce)
{
    // The column text supplies its own closing parenthesis and filegroup clause; the key column is
    // named separately.
    EnsureTable(QStringLiteral("YENITABLO"), QStringLiteral("YENIID"),
                QStringLiteral("[YENIID] [int] NOT NULL , [ADI] [nvarchar] (20) NULL ) ON [PRIMARY]"));
    EXPECT_TRUE(hasObject(QStringLiteral("YENITABLO"), QStringLiteral("U")));
    exec(QStringLiteral("INSERT INTO YENITABLO (YENIID, ADI) VALUES (1, 'a')"));
    // A repeated key value is refused, which shows that the primary key was placed on YENIID.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO YENITABLO (YENIID, ADI) VALUES (1, 'b')")), db::SqlError);

    recordStatements();
    // A second call, even with a different column list, sends no table statement.
    EnsureTable(QStringLiteral("YENITABLO"), QStringLiteral("YENIID"), QStringLiteral("[YENIID] [int] NOT NULL )"));
    EXPECT_TRUE(statements().filter(QStringLiteral("TABLE")).isEmpty()) << statements().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SchemaTest, KeyOnATableThatHasOneOnlyReachesTheStatusLineUnderTheDefaultPolicy)
{
    // ODALAR already has a primary key, so adding one fails. Under the default policy, this
    // reaches only the status line, and the marker is still set.
    EnsureTable(QStringLiteral("ODALAR"), QStringLiteral("ODANO"), QStringLiteral("[ODANO] [nvarchar] (10) NOT NULL )"));
    EXPECT_TRUE(user.events().isEmpty());
    EXPECT_TRUE(user.statusText(0).contains(QLatin1String("already has a primary key")));
    EXPECT_EQ(GetParam(QStringLiteral("Guncelleme YeniTablolar"), QStringLiteral("ODALAR Olusturuldu"), QStringLiteral("0")),
              QStringLiteral("1"));
}

TEST_F(SchemaTest, TheErrorPolicySwitchShowsSchemaFailures)
{
    // The station switch turns the same failure into an Error message.
    SetStationParam(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"), QStringLiteral("1"));
    EnsureTable(QStringLiteral("ODALAR"), QStringLiteral("ODANO"), QStringLiteral("[ODANO] [nvarchar] (10) NOT NULL )"));
    ASSERT_FALSE(user.texts(MessageKind::Error).isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Error).first().contains(QLatin1String("already has a primary key")));
}

TEST_F(SchemaTest, FieldIsAddedOnceWhenTheTableLacksIt)
{
    // A missing column is added, and its marker, keyed by table and column, is set.
    EnsureField(QStringLiteral("ODALAR"), QStringLiteral("MANZARA"), QStringLiteral("NVARCHAR(20)"));
    EXPECT_TRUE(hasColumn(QStringLiteral("ODALAR"), QStringLiteral("MANZARA")));
    EXPECT_EQ(GetParam(QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("ODALAR MANZARA Eklendi"), QStringLiteral("0")),
              QStringLiteral("1"));
    // An existing column is left alone, without an error.
    EnsureField(QStringLiteral("ODALAR"), QStringLiteral("KAT"), QStringLiteral("INT"));
    EXPECT_TRUE(user.statusText(0).isEmpty());
}

TEST_F(SchemaTest, NothingHappensOnJet)
{
    // Clearing IsSqlServer makes each of these helpers return without sending any statement.
    sdm().IsSqlServer = false;
    recordStatements();
    EnsureView(QStringLiteral("1"), QStringLiteral("VWX"), QStringLiteral("SELECT 1 AS A"), false, true);
    EnsureTable(QStringLiteral("TX"), QStringLiteral("TXID"), QStringLiteral("[TXID] int NOT NULL )"));
    EnsureField(QStringLiteral("ODALAR"), QStringLiteral("FX"), QStringLiteral("INT"));
    EnsureAccessTables();
    EXPECT_TRUE(statements().isEmpty());
}

TEST_F(SchemaTest, AccessTablesAreMadeOnce)
{
    // ERISIMID is filled by the database, so the first insert without it gets 1.
    EnsureAccessTables();
    EXPECT_TRUE(hasObject(QStringLiteral("ERISIM"), QStringLiteral("U")));
    EXPECT_TRUE(hasColumn(QStringLiteral("OTEL"), QStringLiteral("OTELADI")));
    exec(QStringLiteral("INSERT INTO ERISIM (USERID, STATU) VALUES (1, 'G')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ERISIMID) FROM ERISIM")).toInt(), 1);

    recordStatements();
    EnsureAccessTables();
    // A second call creates no table.
    EXPECT_TRUE(statements().filter(QStringLiteral("TABLE")).isEmpty()) << statements().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SchemaTest, FrameworkTablesHaveTheirKeys)
{
    EnsureFrameworkTables();
    for (const char* table : {"FORMLAR", "FORMDETAY", "TDMENU", "TDCONNSTR"})
        EXPECT_TRUE(hasObject(QString::fromLatin1(table), QStringLiteral("U"))) << table;
    EXPECT_TRUE(user.statusText(0).isEmpty()) << user.statusText(0).toStdString();
    // The key follows the Turkish case-insensitive collation.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, MAXKAYIT) VALUES ('FODALAR', 100)"));
    // The lowercase name collides with the stored uppercase one, so the second insert is refused.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI) VALUES ('fodalar')")), db::SqlError);
}

TEST_F(SchemaTest, DataSetTableIsMadeWithItsKeyAndMissingColumns)
{
    data::TDDSet dataSet;
    dataSet.eTableName = QStringLiteral("NOTLAR");
    dataSet.addField(QStringLiteral("NOTLARID"), db::FieldType::Integer);
    dataSet.addField(QStringLiteral("METIN"), db::FieldType::String, 40);
    dataSet.addField(QStringLiteral("TARIH"), db::FieldType::DateTime);
    // NOTLARID, the table name followed by ID, ends up as the only primary key column, and the two
    // other fields become columns.
    EnsureDataSetTable(dataSet);
    EXPECT_TRUE(dataSet.active());
    EXPECT_TRUE(hasColumn(QStringLiteral("NOTLAR"), QStringLiteral("METIN")));
    EXPECT_TRUE(hasColumn(QStringLiteral("NOTLAR"), QStringLiteral("TARIH")));
    EXPECT_EQ(sdm().DB.primaryKey(QStringLiteral("NOTLAR")), QStringList{QStringLiteral("NOTLARID")});
}

// The sentence store keeps one row for the message, whatever the field.
TEST_F(SchemaTest, AnUnknownFieldTypeIsReportedWithAKeyWithoutTheFieldName)
{
    QStringList asked;
    // Translation is switched on with a translator that records each text it is asked for and
    // returns it unchanged.
    sdm().TranslationOn = true;
    setTranslator([&asked](const QString& text) {
        asked << text;
        return text;
    });
    data::TDDSet dataSet;
    dataSet.eTableName = QStringLiteral("GARIPLER");
    dataSet.addField(QStringLiteral("GARIPLERID"), db::FieldType::Integer);
    dataSet.addField(QStringLiteral("GARIP"), db::FieldType::Unknown);
    // The field has no column, so the dataset cannot open afterwards.
    EXPECT_THROW(EnsureDataSetTable(dataSet), std::exception);
    setTranslator({});
    sdm().TranslationOn = false;
    // The translator saw only the fixed sentence ending in "Field Name :", and the user got that
    // text followed by GARIP.
    EXPECT_TRUE(asked.contains(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :"))) << asked.join(u'|').toStdString();
    EXPECT_TRUE(user.texts().contains(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :GARIP"))) << user.texts().join(u'|').toStdString();
}

} // namespace
