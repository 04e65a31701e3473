/*
 * Tests the branch filters. SubeFilterSql turns a comma list of branch codes into a SUBEID
 * condition through SUBELER, or into 1=1 when the list holds no codes. LikeFilterSql matches a
 * comma-wrapped code field against each code and also accepts rows that have no list. The table
 * cases pin the exact text, and the fixture cases run the conditions on real SUBELER and USER
 * rows.
 */
#include "ServicesFixture.h"

#include "data/SqlFilters.h"

using namespace kb;

namespace {

struct FilterCase {
    const char* list;
    const char* expected;
};

TEST(SubeFilterSql, ListsTheBranchCodesOrAcceptsEverything)
{
    // Empty items are dropped, so ",A,B," and "A,B" give the same IN list, and a list of nothing
    // but commas accepts every row.
    const FilterCase cases[] = {
        {",A,B,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) "},
        {"A,B", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) "},
        {",01,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01') )) "},
        {"", " 1=1 "},
        {",", " 1=1 "},
        {",,", " 1=1 "},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(SubeFilterSql(QString::fromUtf8(c.list)), QString::fromUtf8(c.expected)) << c.list;
}

TEST(LikeFilterSql, MatchesEachCodeAndRowsWithoutAList)
{
    // Each code is wrapped in commas, so 01 does not match a field holding ",101,". An empty list
    // gives an empty string, unlike the 1=1 of SubeFilterSql.
    const FilterCase cases[] = {
        {"01,02", "(SKODU LIKE '%,01,%') OR (SKODU LIKE '%,02,%') OR  ISNULL(SKODU,'')=''"},
        {",01,02,", "(SKODU LIKE '%,01,%') OR (SKODU LIKE '%,02,%') OR  ISNULL(SKODU,'')=''"},
        {"01", "(SKODU LIKE '%,01,%') OR  ISNULL(SKODU,'')=''"},
        {",", " ISNULL(SKODU,'')=''"},
        {"", ""},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(LikeFilterSql(QString::fromUtf8(c.list), QStringLiteral("SKODU")), QString::fromUtf8(c.expected))
            << c.list;
}

class BranchFilterOnDatabase : public test::ServicesTest {
protected:
    BranchFilterOnDatabase()
    {
        // Users A and B belong to branches 01 and 02; C belongs to branch 2 and has no SKODU list.
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'01','Merkez')"));
        exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'02','Sahil')"));
        exec(QStringLiteral("INSERT INTO [USER] (KODU,SKODU,SUBEID) VALUES ('A',',01,',1)"));
        exec(QStringLiteral("INSERT INTO [USER] (KODU,SKODU,SUBEID) VALUES ('B',',02,',2)"));
        exec(QStringLiteral("INSERT INTO [USER] (KODU,SKODU,SUBEID) VALUES ('C',NULL,2)"));
    }

    QString usersMatching(const QString& condition)
    {
        QStringList codes;
        const db::ExecResult result =
            sdm().DB.execute(QStringLiteral("SELECT KODU FROM [USER] WHERE ") + condition + QStringLiteral(" ORDER BY KODU"));
        while (result.cursor->next())
            codes.append(result.cursor->value(0).toString());
        return codes.join(QLatin1Char(','));
    }
};

TEST_F(BranchFilterOnDatabase, FiltersSelectTheBranchesNamed)
{
    // ",02," selects SUBEID 2, so B and C; the LIKE filter for 01 picks A by its list and C for
    // having none.
    EXPECT_EQ(usersMatching(SubeFilterSql(QStringLiteral(",02,"))), QStringLiteral("B,C"));
    EXPECT_EQ(usersMatching(SubeFilterSql(QString())), QStringLiteral("A,B,C"));
    EXPECT_EQ(usersMatching(LikeFilterSql(QStringLiteral("01"), QStringLiteral("SKODU"))), QStringLiteral("A,C"));
}

TEST_F(BranchFilterOnDatabase, QuotesInAListStayPartOfTheCodes)
{
    // The comma splits this text into two codes, the first of them full of quotes. Those quotes
    // stay inside the literal, so only code 02 matches.
    const QString hostile = QStringLiteral("x') OR 1=1 OR ('1'='1,02");
    EXPECT_EQ(usersMatching(SubeFilterSql(hostile)), QStringLiteral("B,C"));
    // The whole text is a single code here, so no row's list contains it, and only C, which has no
    // list, matches.
    EXPECT_EQ(usersMatching(LikeFilterSql(QStringLiteral("x%') OR ('1'='1"), QStringLiteral("SKODU"))),
              QStringLiteral("C"));
}

} // namespace
