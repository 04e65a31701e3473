/*
 * Tests TDDSet behaviour that goes beyond reading rows. It covers NextId drawing numbers from the
 * SAYACLAR counter table, key numbering on append and zero-filling of empty numbers. It also
 * covers branch stamping, refused update kinds, and AddMissingColumns together with
 * missingColumnType. The fixture creates SAYACLAR and an ANAHTAR table holding one row keyed 41,
 * and routes user messages to a scripted interface. openTable returns an opened TDDSet owned by
 * the caller. Several tests end by checking that nothing was shown to the user.
 */
#include "TestDatabase.h"
#include "core/ScriptedUserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"

#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

// The expected start of the message shown when the counter cannot be read; the provider's text
// follows and a closing parenthesis ends it.
const QString kCounterError = QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(");

class TDDSetBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.exec(QStringLiteral("CREATE TABLE SAYACLAR (TABLENAME CHAR(50) NOT NULL PRIMARY KEY, SIRANO INTEGER)"));
        base.exec(QStringLiteral("CREATE TABLE ANAHTAR (KAPIID INTEGER NOT NULL PRIMARY KEY, ODANO INTEGER, "
                                 "SAYISI INTEGER, ODAID INTEGER, TUTAR FLOAT, SUBEID INTEGER, ADI NVARCHAR(20))"));
        base.exec(QStringLiteral("INSERT INTO ANAHTAR (KAPIID,ODANO) VALUES (41,101)"));
    }

    // Uses the test database's connection unless another one is passed.
    std::unique_ptr<TDDSet> openTable(const QString& table, TZenvaroDB* connection = nullptr)
    {
        auto d = std::make_unique<TDDSet>();
        d->setConnection(connection ? connection : &base.db());
        d->eTableName = table;
        d->open();
        return d;
    }

    // Reads the stored next free number for a table. It is an invalid QVariant when the table has
    // no counter row yet.
    QVariant counter(const QString& table)
    {
        return base.scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = ?"), {table});
    }

    TestDatabase base;
    kb::ScriptedUserInterface user;
    kb::ScopedUserInterface scope{user};
};

// No counter row exists at first, so NextId takes the highest KAPIID plus one (41 + 1 = 42) and
// stores 43. The second call returns 43 and stores 44.
TEST_F(TDDSetBehaviourTest, NextIdStartsAboveTheHighestKeyAndKeepsTheNextFreeNumber)
{
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    EXPECT_EQ(keys->NextId(), 42);
    EXPECT_EQ(counter(QStringLiteral("ANAHTAR")).toInt(), 43);
    EXPECT_EQ(keys->NextId(), 43);
    EXPECT_EQ(counter(QStringLiteral("ANAHTAR")).toInt(), 44);
    EXPECT_TRUE(user.texts().isEmpty());
}

// With no rows the highest key counts as 0, so NextId gives 1 and stores 2.
TEST_F(TDDSetBehaviourTest, NextIdOfAnEmptyTableStartsAtOne)
{
    base.exec(QStringLiteral("DELETE FROM ANAHTAR"));
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    EXPECT_EQ(keys->NextId(), 1);
    EXPECT_EQ(counter(QStringLiteral("ANAHTAR")).toInt(), 2);
}

// SAYACLAR is dropped after opening. NextId then returns 0, shows one message and leaves no
// transaction open.
TEST_F(TDDSetBehaviourTest, NextIdFailureIsShownAndGivesZero)
{
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    base.exec(QStringLiteral("DROP TABLE SAYACLAR"));
    EXPECT_EQ(keys->NextId(), 0);
    ASSERT_EQ(user.texts().size(), 1);
    EXPECT_TRUE(user.texts()[0].startsWith(kCounterError)) << user.texts()[0].toStdString();
    EXPECT_TRUE(user.texts()[0].contains(QStringLiteral("SAYACLAR"))) << "the provider's text is included";
    EXPECT_TRUE(user.texts()[0].endsWith(QLatin1Char(')')));
    EXPECT_FALSE(base.db().inTransaction());
}

// The first call creates the counter row. Before each later SELECT SIRANO, the hook tries to
// increment the same row through tryOnFile. The expected false result and the final 44 show that
// only NextId's own increment landed.
TEST_F(TDDSetBehaviourTest, NoOtherStationCanCountBetweenTheIncrementAndTheRead)
{
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    EXPECT_EQ(keys->NextId(), 42);
    bool intruderCounted = true;
    base.db().onWillExecute = [&](Connection&, const QString& sql) {
        if (sql.startsWith(QLatin1String("SELECT SIRANO")))
            intruderCounted = base.tryOnFile(
                QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = 'ANAHTAR'"));
    };
    EXPECT_EQ(keys->NextId(), 43);
    // Cleared before counter() runs, because its query also begins with SELECT SIRANO.
    base.db().onWillExecute = nullptr;
    EXPECT_FALSE(intruderCounted) << "the counter row is locked until the number is read";
    EXPECT_EQ(counter(QStringLiteral("ANAHTAR")).toInt(), 44);
}

// A null create means the table was made beforehand.
struct KeyCase {
    const char* table;
    const char* create;
    bool counted;
};

// Only KAPI, whose integer key ends in ID, gets number 1 on append. IDNO (ID not at the end), the
// NVARCHAR KODID and the AUTOINCREMENT OTOID stay null. For KIMLIK the database assigns 1 on post,
// and the dataset shows that value.
TEST_F(TDDSetBehaviourTest, NewRecordTakesACounterOnlyForAnIntegerKeyEndingInID)
{
    base.execOnFile(QStringLiteral("CREATE TABLE KIMLIK (OTOID INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(5))"));
    const KeyCase cases[] = {
        {"KAPI", "CREATE TABLE KAPI (KAPIID INTEGER, ADI NVARCHAR(5))", true},
        {"KART", "CREATE TABLE KART (IDNO INTEGER, ADI NVARCHAR(5))", false},
        {"KOD", "CREATE TABLE KOD (KODID NVARCHAR(5), ADI NVARCHAR(5))", false},
        {"KIMLIK", nullptr, false},
    };
    for (const KeyCase& c : cases) {
        if (c.create)
            base.exec(QString::fromUtf8(c.create));
        auto d = openTable(QString::fromUtf8(c.table));
        d->append();
        EXPECT_EQ(d->field(0).isNull(), !c.counted) << c.table;
        if (c.counted) {
            EXPECT_EQ(d->field(0).asInteger(), 1) << c.table;
        }
        d->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("x"));
        d->post();
        if (QLatin1String(c.table) == QLatin1String("KIMLIK")) {
            EXPECT_EQ(d->field(0).asInteger(), 1) << "the database numbered it";
        }
    }
    EXPECT_TRUE(user.texts().isEmpty());
}

// On post, null numeric fields are written as 0 unless their name contains ID. Text fields stay
// NULL. The KAPIID numbered on append locates the row.
TEST_F(TDDSetBehaviourTest, EmptyNumbersBecomeZeroExceptIdFields)
{
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    keys->append();
    keys->post();
    const QVariant id = keys->field(0).value();
    auto stored = [&](const char* column) {
        return base.scalar(QStringLiteral("SELECT %1 FROM ANAHTAR WHERE KAPIID = ?").arg(QLatin1String(column)), {id});
    };
    EXPECT_EQ(stored("SAYISI").toInt(), 0);
    // isValid tells a stored 0 from NULL, since toInt of NULL is also 0.
    EXPECT_TRUE(stored("SAYISI").isValid());
    EXPECT_EQ(stored("TUTAR").toDouble(), 0.0);
    EXPECT_FALSE(stored("ODAID").isValid()) << "names holding ID stay empty";
    EXPECT_FALSE(stored("SUBEID").isValid());
    EXPECT_FALSE(stored("ADI").isValid()) << "texts are not numbers";

    // With eNotSetNumFZero set, empty numbers are stored as NULL.
    keys->eNotSetNumFZero = true;
    keys->append();
    keys->post();
    EXPECT_FALSE(base.scalar(QStringLiteral("SELECT SAYISI FROM ANAHTAR WHERE KAPIID = ?"), {keys->field(0).value()})
                     .isValid());
}

// The branch comes from the connection's eSUBEID. Without eSubeZorunlu, append leaves SUBEID null.
// With it set, append fills 3, a posted 0 is replaced by 3, and a non-zero 7 is kept.
TEST_F(TDDSetBehaviourTest, BranchIsStampedIntoNewAndPostedRows)
{
    base.db().eSUBEID = QStringLiteral("3");
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    keys->append();
    EXPECT_TRUE(keys->fieldByName(QStringLiteral("SUBEID")).isNull()) << "only when the branch is compulsory";
    keys->cancel();

    keys->eSubeZorunlu = true;
    keys->append();
    EXPECT_EQ(keys->fieldByName(QStringLiteral("SUBEID")).asInteger(), 3);
    keys->cancel();
    keys->first();
    keys->edit();
    keys->fieldByName(QStringLiteral("SUBEID")).setValue(0);
    keys->post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT SUBEID FROM ANAHTAR WHERE KAPIID = 41")).toInt(), 3);
    keys->edit();
    keys->fieldByName(QStringLiteral("SUBEID")).setValue(7);
    keys->post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT SUBEID FROM ANAHTAR WHERE KAPIID = 41")).toInt(), 7);
}

// Allowing only inserts makes edit and delete throw SilentAbort. The state stays Browse and the
// row remains. Allowing only changes makes append throw before any number is taken. No message is
// shown in any case.
TEST_F(TDDSetBehaviourTest, RefusedUpdateKindsAbortSilently)
{
    auto keys = openTable(QStringLiteral("ANAHTAR"));
    keys->eAllowedUpdateKinds = TDDSet::ukInsert;
    EXPECT_THROW(keys->edit(), SilentAbort);
    EXPECT_THROW(keys->deleteRecord(), SilentAbort);
    EXPECT_EQ(keys->state(), DataSetState::Browse);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM ANAHTAR")).toInt(), 1);
    keys->eAllowedUpdateKinds = TDDSet::ukModify;
    EXPECT_THROW(keys->append(), SilentAbort);
    EXPECT_EQ(keys->state(), DataSetState::Browse);
    EXPECT_TRUE(user.texts().isEmpty());
    // The counter row was never created, so the value is invalid.
    EXPECT_EQ(counter(QStringLiteral("ANAHTAR")), QVariant()) << "no number was taken";
}

// Two declared fields have no column, so open throws. AddMissingColumns adds them with ALTER TABLE
// in the SQL Server form and leaves the dataset open, while returning false here.
TEST_F(TDDSetBehaviourTest, MissingColumnsAreAddedAndTheDataSetOpened)
{
    QStringList statements;
    base.db().onWillExecute = [&](Connection&, const QString& sql) { statements << sql; };
    TDDSet keys;
    keys.setConnection(&base.db());
    keys.eTableName = QStringLiteral("ANAHTAR");
    keys.addField(QStringLiteral("KAPIID"), kb::db::FieldType::Integer);
    keys.addField(QStringLiteral("ACIKLAMA"), kb::db::FieldType::String, 40);
    keys.addField(QStringLiteral("YEDEK"), kb::db::FieldType::Boolean);
    EXPECT_THROW(keys.open(), DataSetError);

    EXPECT_FALSE(AddMissingColumns(keys));
    EXPECT_TRUE(keys.active());
    EXPECT_TRUE(statements.contains(QStringLiteral("ALTER TABLE [ANAHTAR] ADD ACIKLAMA NVarChar (40)")));
    EXPECT_TRUE(statements.contains(QStringLiteral("ALTER TABLE [ANAHTAR] ADD YEDEK BIT")));
    EXPECT_EQ(keys.fieldByName(QStringLiteral("KAPIID")).asInteger(), 41);
    EXPECT_TRUE(user.texts().isEmpty());
}

// Currency has no column type, so it is reported by name and skipped, and the final open still
// throws. NOTU is added; COUNT(NOTU) only succeeds when that column exists.
TEST_F(TDDSetBehaviourTest, AFieldWithoutAColumnTypeIsReportedAndSkipped)
{
    TDDSet keys;
    keys.setConnection(&base.db());
    keys.eTableName = QStringLiteral("ANAHTAR");
    keys.addField(QStringLiteral("KAPIID"), kb::db::FieldType::Integer);
    keys.addField(QStringLiteral("BAKIYE"), kb::db::FieldType::Currency);
    keys.addField(QStringLiteral("NOTU"), kb::db::FieldType::Memo);
    EXPECT_THROW(AddMissingColumns(keys), DataSetError) << "the open still lacks BAKIYE";
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :BAKIYE")});
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(NOTU) FROM ANAHTAR")).toInt(), 0) << "NOTU was added";
}

// The second argument picks the SQL Server form (true) or the Jet form (false). Blob maps to Text
// under Jet. AutoInc has only the Jet form COUNTER, and Currency has neither. Fields are numbered
// F0, F1 and so on, so each name is unique on the shared owner.
TEST(TDDSetColumnTypes, SqlServerAndJetFormsOfMissingColumns)
{
    TDDSet owner;
    struct Case {
        kb::db::FieldType type;
        int size;
        const char* sqlServer;
        const char* jet;
    } cases[] = {
        {kb::db::FieldType::String, 25, "NVarChar (25)", "Text (25)"},
        {kb::db::FieldType::Memo, 0, "NText", "Text"},
        {kb::db::FieldType::Blob, 0, "IMAGE", "Text"},
        {kb::db::FieldType::Integer, 0, "INTEGER", "INTEGER"},
        {kb::db::FieldType::Smallint, 0, "SMALLINT", "SMALLINT"},
        {kb::db::FieldType::Float, 0, "FLOAT", "FLOAT"},
        {kb::db::FieldType::DateTime, 0, "DATETIME", "DATETIME"},
        {kb::db::FieldType::Boolean, 0, "BIT", "BIT"},
        {kb::db::FieldType::AutoInc, 0, "", "COUNTER"},
        {kb::db::FieldType::Currency, 0, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Field& f = owner.addField(QStringLiteral("F%1").arg(n++), c.type, c.size);
        EXPECT_EQ(missingColumnType(f, true), QString::fromUtf8(c.sqlServer)) << c.sqlServer;
        EXPECT_EQ(missingColumnType(f, false), QString::fromUtf8(c.jet)) << c.jet;
    }
}

} // namespace
