/*
 * Checks GridFilterSql, which turns a FilterList into the text of a SQL condition for a dialect,
 * using the guests table's fields. Each case compares the exact string produced and then runs it
 * on the embedded engine through idsWhere to compare the ids it selects. Short helpers build the
 * filter trees, and TranslationCase bundles a label, a filter, the expected SQL and the expected
 * ids. Further tests cover quoting of values, wildcards, unknown field names, bracketing of field
 * names and the Jet dialect.
 */
#include "GridTestTable.h"

#include "grid/GridFilterSql.h"

#include <QDate>

using namespace kb;
using namespace kb::grid;

namespace {

using Op = FilterOperator;

// Builds a list of the given criteria joined by op, And by default. Nested lists are built through
// it too.
FilterList all(std::initializer_list<FilterCriterion> criteria, FilterBoolOperator op = FilterBoolOperator::And)
{
    FilterList list{op, {}};
    list.criteria.assign(criteria.begin(), criteria.end());
    return list;
}

// A comparison of one field with one value.
FilterCriterion is(const char* field, Op op, const QVariant& value)
{
    return {FilterItem::single(QString::fromLatin1(field), op, value)};
}

// A comparison with a low and a high bound, for Between and NotBetween.
FilterCriterion range(const char* field, Op op, const QVariant& low, const QVariant& high)
{
    return {FilterItem::range(QString::fromLatin1(field), op, low, high)};
}

// A comparison against a list of values, for InList and NotInList.
FilterCriterion among(const char* field, Op op, const QVariantList& values)
{
    return {FilterItem::list(QString::fromLatin1(field), op, values)};
}

// An item that carries no value, for blank and not-blank tests.
FilterCriterion isNull(const char* field, Op op) { return {FilterItem::null(QString::fromLatin1(field), op)}; }

// Wraps a whole list as one criterion so that it can sit inside another list.
FilterCriterion nested(std::initializer_list<FilterCriterion> criteria, FilterBoolOperator op)
{
    return {all(criteria, op)};
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// All 14 fixture ids. They are expected whenever the SQL comes out empty and therefore filters
// nothing.
QList<int> everyId() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}; }
// Every id except 13, the row whose ADI is null (see the blank case), so a LIKE on ADI never
// selects it.
QList<int> everyNamedId() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}; }

struct TranslationCase {
    const char* what;
    FilterList filter;
    const char* sql;
    QList<int> ids;
};

using GridFilterSqlTest = kb::test::GridTableTest;

// Each filter's exact SQL text, and the rows it selects on the embedded engine.
TEST_F(GridFilterSqlTest, TranslatesEveryKindOfItemAndSelectsTheRowsMeant)
{
    // Expected strings keep their exact spacing. Text comparisons become prefix LIKE. Integers and
    // booleans are quoted, booleans as '1' and '0'. Decimal commas become points. SQL Server dates
    // are written month first, so 5 March 2026 becomes '03.05.2026'. Time columns compare the
    // hh:mm part cut from the converted value. A 00:00 time adds nothing, and a root whose items
    // all add nothing yields an empty string even when negated. The ACENTA lookup column is
    // matched by ACENTAID through a subquery on GRIDACENTA.
    const TranslationCase cases[] = {
        {"filter row text searches by prefix", all({is("ADI", Op::Like, text("AHM"))}), " (ADI  LIKE  'AHM%')", {1, 2}},
        {"equal on a text is a prefix search too", all({is("ADI", Op::Equal, text("MEH"))}), " (ADI  LIKE  'MEH%')", {3}},
        {"not equal on a text leaves the prefix out", all({is("ADI", Op::NotEqual, text("A"))}),
         " (ADI  NOT LIKE  'A%')", {3, 4, 5, 6, 9, 10, 11, 12, 14}},
        {"not like leaves the prefix out", all({is("ADI", Op::NotLike, text("X"))}), " (ADI  NOT LIKE  'X%')",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
        {"float range with decimal commas", all({range("TUTAR", Op::Between, text("1,5"), text("2,5"))}),
         " (TUTAR BETWEEN 1.5 AND 2.5)", {1, 2, 4}},
        {"money is a plain number", all({is("FIYAT", Op::GreaterEqual, 200.0)}), " (FIYAT >= 200)", {2, 3, 5}},
        {"integers are quoted", all({is("ODANO", Op::Equal, 7)}), " (ODANO = '7')", {1, 3}},
        {"integer typed as text", all({is("ODANO", Op::Less, text("9"))}), " (ODANO < '9')", {1, 2, 3}},
        {"decimal with a comma", all({is("ORAN", Op::Equal, text("2,5"))}), " (ORAN = '2.5')", {1, 4}},
        {"boolean true", all({is("AKTIF", Op::Equal, true)}), " (AKTIF = '1')", {1, 3, 5}},
        {"boolean typed as text", all({is("AKTIF", Op::NotEqual, text("True"))}), " (AKTIF <> '1')", {2, 4}},
        {"boolean false", all({is("AKTIF", Op::Equal, false)}), " (AKTIF = '0')", {2, 4}},
        {"date", all({is("GIRIS", Op::Equal, QDate(2026, 3, 5))}), " (GIRIS= '03.05.2026')", {1}},
        {"date typed as text", all({is("GIRIS", Op::Equal, text("20.03.2026"))}), " (GIRIS= '03.20.2026')", {2}},
        {"date after", all({is("GIRIS", Op::Greater, QDate(2026, 3, 20))}), " (GIRIS> '03.20.2026')", {3, 4}},
        {"date range", all({range("GIRIS", Op::Between, QDate(2026, 3, 1), QDate(2026, 3, 31))}),
         " (GIRIS BETWEEN '03.01.2026' AND '03.31.2026')", {1, 2, 4}},
        {"time of day", all({is("SAAT", Op::Equal, text("14:30"))}),
         " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '14:30')", {1, 4}},
        {"time of day range", all({range("SAAT", Op::Between, text("08:00"), text("14:30"))}),
         " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5) BETWEEN '08:00' AND '14:30')", {1, 3, 4}},
        {"midnight is an empty time and adds nothing", all({is("SAAT", Op::Equal, text("00:00")), is("ODANO", Op::Equal, 7)}),
         " (ODANO = '7')", {1, 3}},
        {"midnight alone filters nothing", all({is("SAAT", Op::Equal, text("00:00"))}), "", everyId()},
        {"two columns joined by and", all({is("ADI", Op::Like, text("AHM")), is("ODANO", Op::Equal, 7)}),
         " (ADI  LIKE  'AHM%') AND  (ODANO = '7')", {1}},
        {"a nested or list", all({is("ADI", Op::Like, text("A")), nested({is("ODANO", Op::Equal, 7), is("ODANO", Op::Equal, 8)}, FilterBoolOperator::Or)}),
         " (ADI  LIKE  'A%') AND  ( (ODANO = '7') OR  (ODANO = '8'))", {1, 2}},
        {"not-and on the root", all({is("ODANO", Op::Equal, 7)}, FilterBoolOperator::NotAnd), "NOT ( (ODANO = '7'))",
         {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"not-or on the root", all({is("ODANO", Op::Equal, 7), is("ODANO", Op::Equal, 8)}, FilterBoolOperator::NotOr),
         "NOT ( (ODANO = '7') OR  (ODANO = '8'))", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"not on a root that adds nothing", all({is("SAAT", Op::Equal, text("00:00"))}, FilterBoolOperator::NotAnd), "", everyId()},
        {"blank", all({isNull("ADI", Op::Equal)}), " (ADI IS NULL)", {13}},
        {"not blank", all({isNull("AKTIF", Op::IsNotNull)}), " (AKTIF IS NOT NULL)", {1, 2, 3, 4, 5}},
        {"null test operator", all({isNull("TUTAR", Op::IsNull), is("ODANO", Op::Greater, 15)}),
         " (TUTAR IS NULL) AND  (ODANO > '15')", {11, 12, 13, 14}},
        {"null with another operator adds nothing", all({is("TUTAR", Op::Less, QVariant())}), "", everyId()},
        {"lookup column", all({is("ACENTA", Op::Like, text("TUR"))}),
         "(ACENTAID IN (SELECT ACENTAID FROM GRIDACENTA WHERE  (ACENTAADI  LIKE  'TUR%') )) ", {1, 4}},
        {"blank lookup", all({isNull("ACENTA", Op::Equal)}), " (ACENTAID IS NULL)", {3, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"in list", all({among("ODANO", Op::InList, {7, 9})}), " (ODANO IN ('7','9'))", {1, 3, 4}},
        {"not in list of texts, no wildcards", all({among("ADI", Op::NotInList, {text("AHMET"), text("500")})}),
         " (ADI NOT IN ('AHMET','500'))", {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14}},
        {"not between", all({range("ODANO", Op::NotBetween, 7, 10)}), " (ODANO NOT BETWEEN '7' AND '10')",
         {6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"text range compares the texts as typed", all({range("ADI", Op::Between, text("AHMET"), text("Ahmet Can"))}),
         " (ADI BETWEEN 'AHMET' AND 'Ahmet Can')", {1, 2}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is checked first and then run, so a string that reads right but selects the
        // wrong rows also fails.
        const QString sql = GridFilterSql(c.filter, *guests, SqlDialect::SqlServer);
        EXPECT_EQ(sql, text(c.sql));
        EXPECT_EQ(idsWhere(sql), c.ids);
    }
}

// Whatever a value holds, it stays a value: it finds the rows holding those
// characters and never changes the statement.
TEST_F(GridFilterSqlTest, ValuesNeverChangeTheStatement)
{
    // Quotes are doubled. An opening bracket becomes [[] so that LIKE takes it literally, while a
    // closing bracket is left as typed. Text that cannot be read as the column's date, number or
    // time drops the item, leaving an empty condition that selects every row.
    const TranslationCase cases[] = {
        {"quote", all({is("ADI", Op::Like, text("O'Neil"))}), " (ADI  LIKE  'O''Neil%')", {6}},
        {"brackets", all({is("ADI", Op::Like, text("[x]"))}), " (ADI  LIKE  '[[]x]%')", {9}},
        {"closing bracket", all({is("ADI", Op::Like, text("]y"))}), " (ADI  LIKE  ']y%')", {10}},
        {"SQL words after a quote", all({is("ADI", Op::Like, text("x'; DROP TABLE GRIDTEST --"))}),
         " (ADI  LIKE  'x''; DROP TABLE GRIDTEST --%')", {11}},
        {"the word True in a text stays", all({is("ADI", Op::Like, text("True S"))}), " (ADI  LIKE  'True S%')", {12}},
        {"a lone wildcard lists every value", all({is("ADI", Op::Like, text("%"))}), " (ADI  LIKE  '%')", everyNamedId()},
        {"a date filter that is no date", all({is("GIRIS", Op::Equal, text("1' OR '1'='1"))}), "", everyId()},
        {"a number filter that is no number", all({is("ODANO", Op::Equal, text("7 OR 1=1"))}), "", everyId()},
        {"a float filter that is no number", all({is("TUTAR", Op::Equal, text("1); DELETE FROM GRIDTEST --"))}), "", everyId()},
        {"a time filter that is no time", all({is("SAAT", Op::Equal, text("14:30') OR ('1'='1"))}), "", everyId()},
        {"a quote in a lookup value", all({is("ACENTA", Op::Like, text("T'--"))}),
         "(ACENTAID IN (SELECT ACENTAID FROM GRIDACENTA WHERE  (ACENTAADI  LIKE  'T''--%') )) ", {}},
        {"a quote in a list", all({among("ADI", Op::InList, {text("O'Neil")})}), " (ADI IN ('O''Neil'))", {6}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = GridFilterSql(c.filter, *guests, SqlDialect::SqlServer);
        EXPECT_EQ(sql, text(c.sql));
        EXPECT_EQ(idsWhere(sql), c.ids);
    }
    // After every statement has run, the table still holds its 14 rows.
    EXPECT_EQ(count(QStringLiteral("GRIDTEST")), 14);
}

// The user's % and _ are the wildcards of the hint under the list; a value
// ending in % gets no second one.
TEST_F(GridFilterSqlTest, PercentAndUnderscoreAreWildcards)
{
    // A % the user typed stays a wildcard, and a value that already ends in % gets no added prefix
    // %. An underscore stays a one-character wildcard. Equal on text is a prefix LIKE here too.
    const TranslationCase cases[] = {
        {"a leading percent searches inside", all({is("ADI", Op::Like, text("%met"))}), " (ADI  LIKE  '%met%')",
         {1, 2, 3}},
        {"a percent inside the value", all({is("ADI", Op::Equal, text("A%n"))}), " (ADI  LIKE  'A%n%')", {2}},
        {"a trailing percent is not doubled", all({is("ADI", Op::Like, text("50%"))}), " (ADI  LIKE  '50%')", {4, 5}},
        {"an underscore is any one character", all({is("ADI", Op::Equal, text("a_b"))}), " (ADI  LIKE  'a_b%')",
         {7, 8}},
        {"not like keeps the wildcards", all({is("ADI", Op::NotLike, text("%e%"))}), " (ADI  NOT LIKE  '%e%')",
         {4, 5, 7, 8, 9, 10}},
        {"in a lookup value", all({is("ACENTA", Op::Like, text("%LAS"))}),
         "(ACENTAID IN (SELECT ACENTAID FROM GRIDACENTA WHERE  (ACENTAADI  LIKE  '%LAS%') )) ", {2, 5}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sql = GridFilterSql(c.filter, *guests, SqlDialect::SqlServer);
        EXPECT_EQ(sql, text(c.sql));
        EXPECT_EQ(idsWhere(sql), c.ids);
    }
}

TEST_F(GridFilterSqlTest, RefusesNamesThatAreNotColumnsOfTheTable)
{
    // A name containing SQL punctuation, an unknown name, and GECE, which is not a column of the
    // table, must each throw GridSqlError.
    const char* const refused[] = {"ADI) OR (1=1", "NOSUCH", "GECE"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(GridFilterSql(all({is(name, Op::Equal, 1)}), *guests, SqlDialect::SqlServer), GridSqlError);
    }
    // The error's text ends with the refused name.
    try {
        GridFilterSql(all({is("NOSUCH", Op::Equal, 1)}), *guests, SqlDialect::SqlServer);
    } catch (const GridSqlError& error) {
        EXPECT_TRUE(error.text().endsWith(QStringLiteral("NOSUCH")));
    }
}

TEST_F(GridFilterSqlTest, OddFieldNamesAreBracketed)
{
    // Letters, non-ASCII ones included, digits and underscores pass unchanged. A name holding any
    // other character is put in brackets, with each ] inside it doubled.
    EXPECT_EQ(SqlFieldName(QStringLiteral("ODANO")), QStringLiteral("ODANO"));
    EXPECT_EQ(SqlFieldName(QStringLiteral("MÜŞTERİ_2")), QStringLiteral("MÜŞTERİ_2"));
    EXPECT_EQ(SqlFieldName(QStringLiteral("ODA NO")), QStringLiteral("[ODA NO]"));
    EXPECT_EQ(SqlFieldName(QStringLiteral("A]B")), QStringLiteral("[A]]B]"));
}

TEST_F(GridFilterSqlTest, JetGetsItsOwnDatesAndTrueAsMinusOne)
{
    // The Jet date is whatever DateSql returns, so this test does not fix its format. As with SQL
    // Server, the date comparison has no space before the =.
    const QString date = GridFilterSql(all({is("GIRIS", Op::Equal, QDate(2026, 3, 5))}), *guests, SqlDialect::Jet);
    EXPECT_EQ(date, QStringLiteral(" (GIRIS= ") + DateSql(QDate(2026, 3, 5), SqlDialect::Jet) + QLatin1Char(')'));
    // Jet writes true as '-1' and false as '0'.
    const QString flags = GridFilterSql(all({is("AKTIF", Op::Equal, true), is("AKTIF", Op::NotEqual, false)}, FilterBoolOperator::Or),
                                        *guests, SqlDialect::Jet);
    EXPECT_EQ(flags, QStringLiteral(" (AKTIF = '-1') OR  (AKTIF <> '0')"));
}

} // namespace
