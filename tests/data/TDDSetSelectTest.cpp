/*
 * Tests how TDDSet builds and finds its SELECT. buildSelect composes the statement from the table
 * name, columns, DISTINCT, TOP, three filters and an order, and eFilterOptions flags switch
 * filters off. TableNameFind reads the table from eTableName or from the command text. A dataset
 * opened on the default connection rebuilds its SQL at each open. SQL given by setCommandText is
 * used unchanged and is cleared on close unless eNotClrCT is set. Expected strings are compared
 * exactly, including doubled spaces.
 */
#include "TestDatabase.h"
#include "data/TDDSet.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

// name labels a failure; setUp sets properties on a fresh TDDSet.
struct SelectCase {
    const char* name;
    std::function<void(TDDSet&)> setUp;
    const char* select;
};

TEST(TDDSetSelect, PropertiesMakeTheSelect)
{
    const QString longFrom = QStringLiteral("ODALAR O LEFT JOIN REZ R ON R.ODANO=O.ODANO");
    // The empty DISTINCT slot leaves two spaces after SELECT. Each non-blank filter is wrapped in
    // parentheses, joined by AND inside outer parentheses, and followed by a trailing blank.
    // Whitespace-only filters are skipped.
    const SelectCase cases[] = {
        {"example",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eFilter = "DURUM='A'";
             d.eOrder = "ODANO";
         },
         "SELECT  * FROM [ODALAR] WHERE ( (DURUM='A') ) ORDER BY ODANO "},
        {"table only", [](TDDSet& d) { d.eTableName = "ODALAR"; }, "SELECT  * FROM [ODALAR]"},
        {"distinct top columns",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eDistinct = true;
             d.eTop = "100";
             d.eColumns = "KAT, TIP";
         },
         "SELECT DISTINCT TOP 100 KAT, TIP FROM [ODALAR]"},
        {"three filters",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eFilter = "A=1";
             d.eFilterUser = "B=2";
             d.eFilterSube = "C=3";
         },
         "SELECT  * FROM [ODALAR] WHERE ( (A=1)  AND  (B=2)  AND  (C=3) )"},
        {"filter switched off",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eFilter = "A=1";
             d.eFilterOptions = TDDSet::foNotUseFilter;
         },
         "SELECT  * FROM [ODALAR]"},
        {"user and branch filters switched off",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eFilter = "A=1";
             d.eFilterUser = "B=2";
             d.eFilterSube = "C=3";
             d.eFilterOptions = TDDSet::foNotUseUserFilter | TDDSet::foNotUseSubeFilter;
         },
         "SELECT  * FROM [ODALAR] WHERE ( (A=1) )"},
        {"blank filters are no filters",
         [](TDDSet& d) {
             d.eTableName = "ODALAR";
             d.eFilter = "   ";
             d.eFilterSube = "C=3";
         },
         "SELECT  * FROM [ODALAR] WHERE ( (C=3) )"},
        {"30 characters are bracketed",
         [](TDDSet& d) { d.eTableName = QString(30, QLatin1Char('T')); },
         "SELECT  * FROM [TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT]"},
        {"31 characters are a FROM clause",
         [&longFrom](TDDSet& d) { d.eTableName = longFrom; },
         "SELECT  * FROM ODALAR O LEFT JOIN REZ R ON R.ODANO=O.ODANO"},
    };
    for (const SelectCase& c : cases) {
        TDDSet d;
        c.setUp(d);
        EXPECT_EQ(d.buildSelect(), QString::fromUtf8(c.select)) << c.name;
    }
}

TEST(TDDSetSelect, TableNameFindReadsTheCommandText)
{
    // The word after "FROM " is returned with any brackets or schema prefix. A tab after FROM, or
    // no FROM at all, gives an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM ODALAR WHERE KAT=1", "ODALAR"},
        {"select a from [REZKISI] r", "[REZKISI]"},
        {"SELECT * FROM\tODALAR", ""},
        {"SELECT 1", ""},
        {"SELECT * FROM dbo.LOG", "dbo.LOG"},
    };
    for (const auto& [text, table] : cases) {
        TDDSet d;
        d.setCommandText(QString::fromUtf8(text));
        EXPECT_EQ(d.TableNameFind(), QString::fromUtf8(table)) << text;
    }
    TDDSet named;
    named.eTableName = QStringLiteral("ANAHTAR");
    named.setCommandText(QStringLiteral("SELECT * FROM ODALAR"));
    // A set eTableName wins over the command text.
    EXPECT_EQ(named.TableNameFind(), QStringLiteral("ANAHTAR"));
}

class TDDSetOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.exec(QStringLiteral("CREATE TABLE ODALAR (ODANO INTEGER NOT NULL PRIMARY KEY, DURUM NVARCHAR(1))"));
        base.exec(QStringLiteral("INSERT INTO ODALAR (ODANO,DURUM) VALUES (101,'A'),(102,'P'),(103,'A')"));
        // Datasets without a connection take this default. TearDown resets it to null, since base
        // is destroyed with the fixture.
        TZenvaroDB::setDefaultConnection(&base.db());
    }
    void TearDown() override { TZenvaroDB::setDefaultConnection(nullptr); }

    TestDatabase base;
};

// The SQL is generated at open and cleared at close. ReopenDataSet rebuilds it from the current
// properties, so filter, top and order changes apply. TOP 2 ordered by ODANO descending puts 103
// first.
TEST_F(TDDSetOpenTest, ADataSetWithoutConnectionTakesTheDefaultAndRebuildsAtEachOpen)
{
    TDDSet rooms;
    rooms.eTableName = QStringLiteral("ODALAR");
    rooms.eFilter = QStringLiteral("DURUM='A'");
    rooms.open();
    EXPECT_EQ(rooms.connection(), &base.db());
    EXPECT_EQ(rooms.recordCount(), 2);
    EXPECT_EQ(rooms.commandText(), QStringLiteral("SELECT  * FROM [ODALAR] WHERE ( (DURUM='A') )"));
    rooms.close();
    EXPECT_TRUE(rooms.commandText().isEmpty());

    rooms.eFilter = QStringLiteral("DURUM='P'");
    EXPECT_TRUE(ReopenDataSet(rooms));
    EXPECT_EQ(rooms.recordCount(), 1);
    rooms.eFilter.clear();
    EXPECT_TRUE(ReopenDataSet(rooms));
    EXPECT_EQ(rooms.recordCount(), 3);
    rooms.eTop = QStringLiteral("2");
    rooms.eOrder = QStringLiteral("ODANO DESC");
    EXPECT_TRUE(ReopenDataSet(rooms));
    ASSERT_EQ(rooms.recordCount(), 2);
    EXPECT_EQ(rooms.field(0).asInteger(), 103);
}

// The given SQL ignores the properties and returns 102 and 103. With eNotClrCT it survives the
// reopen, and eFilter is still ignored.
TEST_F(TDDSetOpenTest, ExplicitSqlIsUsedUnchangedAndKeptOnlyWithNotClrCT)
{
    TDDSet query;
    query.eTableName = QStringLiteral("ODALAR");
    query.setCommandText(QStringLiteral("SELECT ODANO FROM ODALAR WHERE ODANO > 101"));
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
    query.close();
    EXPECT_TRUE(query.commandText().isEmpty());

    query.eNotClrCT = true;
    query.eFilter = QStringLiteral("DURUM='P'");
    query.setCommandText(QStringLiteral("SELECT ODANO FROM ODALAR WHERE ODANO > 101"));
    EXPECT_TRUE(ReopenDataSet(query));
    EXPECT_EQ(query.recordCount(), 2) << "the fixed SQL, not the properties";
    EXPECT_EQ(query.commandText(), QStringLiteral("SELECT ODANO FROM ODALAR WHERE ODANO > 101"));
}

} // namespace
