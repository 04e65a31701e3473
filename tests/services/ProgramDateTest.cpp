/*
 * Tests ProgramDate, which reads the PTARIH row on every call; when the table is empty, it stores
 * today's date once and writes one SETPROGDATE log row.
 */
#include "ServicesFixture.h"

#include "data/ProgramDate.h"
#include "data/SqlLiterals.h"

using namespace kb;

namespace {

using ProgramDateTest = test::ServicesTest;

TEST_F(ProgramDateTest, AnEmptyPtarihGetsTodayOnceWithOneLogRow)
{
    EXPECT_EQ(ProgramDate(), QDate::currentDate());
    EXPECT_EQ(count(QStringLiteral("PTARIH")), 1);
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ISLEM='SETPROGDATE' AND [TABLE]='PTARIH' AND KAYITNO='0'")), 1);
    // The log text is the SQL Server date literal without its quotes, followed by Interface.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEGISIKLIK FROM LOG")).toString(),
              DateSql(QDate::currentDate(), SqlDialect::SqlServer).remove(QLatin1Char('\'')) + QStringLiteral(" Interface"));

    recordStatements();
    EXPECT_EQ(ProgramDate(), QDate::currentDate());
    EXPECT_EQ(statements(), QStringList{QStringLiteral("SELECT TARIH FROM PTARIH WITH (NOLOCK)")}) << "only read";
    EXPECT_EQ(count(QStringLiteral("LOG")), 1);
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(ProgramDateTest, TheNightAuditsDateIsReadAtEveryCall)
{
    // The stored text is month first, so 01.15.2026 is 15 January 2026.
    exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('01.15.2026')"));
    EXPECT_EQ(ProgramDate(), QDate(2026, 1, 15));
    // The time part is dropped, and the changed row is seen on the next call with no cache in
    // between.
    exec(QStringLiteral("UPDATE PTARIH SET TARIH='01.16.2026 02:10'"));
    EXPECT_EQ(ProgramDate(), QDate(2026, 1, 16)) << "another station's night audit is seen at once";
    EXPECT_EQ(ProgDateSql(), QStringLiteral("'01.16.2026'"));
    EXPECT_EQ(count(QStringLiteral("LOG")), 0);
}

} // namespace
