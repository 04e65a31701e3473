/*
 * Tests the query report filter. ApplyQueryReportFilter writes the filter rows, an extra
 * condition, grouping and sorting into the SQL statement and marks the group field in the
 * template. It also refuses forbidden tables, second statements, comments, bad values and names
 * that are not columns, and each refusal raises TextReportError. Further checks cover the template
 * helpers that offer filter fields, find the title and tell field types apart. Other tests run the
 * filtered report against the database through a host that keeps the screen lines instead of
 * showing them. The last test covers the list rights that CheckQueryReportAccess enforces.
 */
#include "ReportFixture.h"

#include "data/RegionalFormats.h"
#include "data/SqlLiterals.h"
#include "reports/QueryReportFile.h"
#include "reports/QueryReportFilter.h"
#include "reports/QueryReportFilterRun.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace kb::test {
namespace {

using reports::FilterRow;
using reports::QueryReportFilter;

// The ":D" and ":N" tags make TARIH a date and ADET a number, which decides how row values are
// written: dates are reordered to month first, numbers lose their quotes and decimal comma.
const QStringList kTemplate = {
    QStringLiteral("SATIŞ LİSTESİ"),
    QStringLiteral("{[TARIH:D  ] [KODU ] [ADI    ] [~2ADET:N] [#  ]}"),
};

// One filter, with its statement and the exact SQL expected; the dialect is SQL Server unless a
// case says otherwise.
struct BuildCase {
    const char* name;
    QString sql;
    QueryReportFilter filter;
    QString expectedSql;
    SqlDialect dialect = SqlDialect::SqlServer;
};

class QueryReportFilterBuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(QueryReportFilterBuildTest, WritesTheConditionIntoTheStatement)
{
    const BuildCase& c = GetParam();
    // Only the statement is compared; the template lines of the result are checked separately.
    EXPECT_EQ(reports::ApplyQueryReportFilter(c.sql, kTemplate, c.filter, c.dialect).sql, c.expectedSql);
}

const QString kSales = QStringLiteral("SELECT * FROM SATIS WHERE GRUP='A'");

// The conditions go into parentheses right after the first WHERE, and the original condition
// follows after AND. Every WHERE of a subquery gets them, and a statement without WHERE is left as
// it is. Rows flagged true join with OR, empty rows drop out, and an extra condition on its own
// loses its leading OR. Both ' and " become '' inside values, and BUGUN in a text value is split
// as 'BU' + 'GUNKU'. A group field replaces the old ORDER BY and goes first unless the sort
// already names it, and an alias becomes its column expression.
INSTANTIATE_TEST_SUITE_P(
    Filters, QueryReportFilterBuildTest,
    ::testing::Values(
        BuildCase{"DateRowWithFirstValueOnly", kSales, {{{QStringLiteral("TARIH"), QStringLiteral("01.05.2014"), {}}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (TARIH   >= '05.01.2014') AND GRUP='A'")},
        BuildCase{"DateRowOnJet", kSales, {{{QStringLiteral("TARIH"), QStringLiteral("1.5.2014"), QStringLiteral("BUGUN")}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (TARIH   BETWEEN DATEVALUE('") + ShortDateText(QDate(2014, 5, 1))
                      + QStringLiteral("') AND BUGUN) AND GRUP='A'"),
                  SqlDialect::Jet},
        BuildCase{"LastValueAlone", kSales, {{{QStringLiteral("KODU"), {}, QStringLiteral("K5")}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (KODU   <= 'K5') AND GRUP='A'")},
        BuildCase{"RowsJoinedWithVeya", kSales,
                  {{{QStringLiteral("KODU"), QStringLiteral("A"), QStringLiteral("B")},
                    {QStringLiteral("ADI"), QStringLiteral("X"), {}, true}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (KODU   BETWEEN 'A' AND 'B'    OR  ADI   >= 'X') AND GRUP='A'")},
        BuildCase{"RowsJoinedWithVe", kSales,
                  {{{QStringLiteral("KODU"), QStringLiteral("A"), {}}, {}, {QStringLiteral("ADET"), QStringLiteral("2"), QStringLiteral("5,5")}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (KODU   >= 'A'    AND  ADET   BETWEEN 2 AND 5.5) AND GRUP='A'")},
        BuildCase{"EveryWhereOfASubquery",
                  QStringLiteral("SELECT * FROM SATIS WHERE KODU IN (SELECT KODU FROM SATIS WHERE ADET>1)"),
                  {{{QStringLiteral("KODU"), QStringLiteral("K1"), {}}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (KODU   >= 'K1') AND KODU IN (SELECT KODU FROM SATIS WHERE (KODU   >= 'K1') AND ADET>1)")},
        BuildCase{"NoWhereRunsWithoutConditions", QStringLiteral("SELECT * FROM SATIS"),
                  {{{QStringLiteral("KODU"), QStringLiteral("K1"), {}}}}, QStringLiteral("SELECT * FROM SATIS")},
        BuildCase{"AliasGivesTheColumnExpression", QStringLiteral("SELECT TOP 10 S.KODU AS KOD, ADI FROM SATIS S WHERE 1=1"),
                  {{{QStringLiteral("KOD"), QStringLiteral("A"), {}}}},
                  QStringLiteral("SELECT TOP 10 S.KODU AS KOD, ADI FROM SATIS S WHERE (S.KODU   >= 'A') AND 1=1")},
        BuildCase{"QuotesStayInsideTheValue", kSales, {{{QStringLiteral("ADI"), QStringLiteral("O'Ne\"il"), {}}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (ADI   >= 'O''Ne''il') AND GRUP='A'")},
        BuildCase{"ProgramDateWordInsideATextValue", kSales, {{{QStringLiteral("ADI"), QStringLiteral("BUGUNKU"), {}}}},
                  QStringLiteral("SELECT * FROM SATIS WHERE (ADI   >= 'BU' + 'GUNKU') AND GRUP='A'")},
        BuildCase{"ExtraConditionAsTyped", kSales,
                  {{{QStringLiteral("KODU"), QStringLiteral("A"), {}}}, QStringLiteral(" AND ADI LIKE 'AHMET*'")},
                  QStringLiteral("SELECT * FROM SATIS WHERE (KODU   >= 'A'   AND ADI LIKE 'AHMET*') AND GRUP='A'")},
        BuildCase{"ExtraConditionAloneLosesItsJoin", kSales, {{}, QStringLiteral("OR ADET>21")},
                  QStringLiteral("SELECT * FROM SATIS WHERE (ADET>21) AND GRUP='A'")},
        BuildCase{"GroupingWithEmptySortSortsByTheGroup", kSales + QStringLiteral(" ORDER BY SIRA"),
                  {{}, {}, QStringLiteral("KODU"), {}}, kSales + QStringLiteral(" ORDER BY KODU")},
        BuildCase{"GroupingBeforeTheSort", kSales, {{}, {}, QStringLiteral("KODU"), QStringLiteral("ADI")},
                  kSales + QStringLiteral(" ORDER BY KODU,ADI")},
        BuildCase{"SortAlreadyNamingTheGroup", kSales, {{}, {}, QStringLiteral("KODU"), QStringLiteral("ADI,KODU DESC")},
                  kSales + QStringLiteral(" ORDER BY ADI,KODU DESC")},
        BuildCase{"SortThroughItsAlias", QStringLiteral("SELECT S.KODU AS KOD FROM SATIS S ORDER BY 1"),
                  {{}, {}, {}, QStringLiteral("KOD")}, QStringLiteral("SELECT S.KODU AS KOD FROM SATIS S ORDER BY S.KODU")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryReportFilterTemplate, OffersTheDetailFieldsAndFindsTheTitle)
{
    const QStringList lines = {QStringLiteral("   Günlük Satış Listesi   "), QStringLiteral("[UNVAN1   ]"),
                               QStringLiteral("{[^GRUP ] [KODU ] [>ADI ] [~2TUTAR:N ] [#  ] [ &0102+ ] [+ADET] [KODU]}"),
                               QStringLiteral("TOPLAM")};
    // Prefixes and type tags are stripped, "[#  ]" and "[ &0102+ ]" are left out, and KODU, which
    // appears twice, is listed once.
    EXPECT_EQ(reports::FilterFields(lines, false),
              (QStringList{QStringLiteral("GRUP"), QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("ADET")}));
    // With true, header fields are offered as well, ahead of the detail fields.
    EXPECT_EQ(reports::FilterFields(lines, true).first(), QStringLiteral("UNVAN1"));
    // The title is the trimmed first line; it is empty when the first line is itself a detail
    // line.
    EXPECT_EQ(reports::QueryReportTitle(lines), QStringLiteral("Günlük Satış Listesi"));
    EXPECT_EQ(reports::QueryReportTitle({QStringLiteral("{[KODU]}")}), QString());
    EXPECT_TRUE(reports::IsNumberField(lines, QStringLiteral("TUTAR")));
    // A part of a name does not match TARIH.
    EXPECT_FALSE(reports::IsDateField(kTemplate, QStringLiteral("ARIH")));
}

TEST(QueryReportFilterTemplate, GroupingMarksTheGroupFieldInTheLastDetailLine)
{
    const QStringList lines = {QStringLiteral("{[^GRUP ] [KODU ]}"), QStringLiteral("{[^GRUP ] [ADI ] [KODU ]}")};
    QueryReportFilter filter;
    filter.groupField = QStringLiteral("KODU");
    // Only the last detail line changes: ^ moves from GRUP to KODU there, while the first line
    // keeps its ^GRUP.
    EXPECT_EQ(reports::ApplyQueryReportFilter(kSales, lines, filter, SqlDialect::SqlServer).templateLines,
              (QStringList{QStringLiteral("{[^GRUP ] [KODU ]}"), QStringLiteral("{[GRUP ] [ADI ] [^KODU ]}")}));
}

struct RefusalCase {
    const char* name;
    QString sql;
    QueryReportFilter filter;
    QString message;
};

class QueryReportFilterRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(QueryReportFilterRefusalTest, StopsBeforeAnythingRuns)
{
    const RefusalCase& c = GetParam();
    try {
        reports::ApplyQueryReportFilter(c.sql, kTemplate, c.filter, SqlDialect::SqlServer);
        FAIL() << "accepted";
    } catch (const reports::TextReportError& error) {
        // The message is compared exactly, including its Turkish and English parts.
        EXPECT_EQ(error.text(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, QueryReportFilterRefusalTest,
    ::testing::Values(
        RefusalCase{"UserTable", QStringLiteral("SELECT * FROM [USER]"), {}, QStringLiteral("Bu tablolarla rapor alinamaz")},
        RefusalCase{"ConfigTable", QStringLiteral("select * from config"), {}, QStringLiteral("Bu tablolarla rapor alinamaz")},
        RefusalCase{"UserTableInTheExtraCondition", kSales, {{}, QStringLiteral("AND KODU IN (SELECT KODU FROM [USER])")},
                    QStringLiteral("Bu tablolarla rapor alinamaz")},
        RefusalCase{"SecondStatementInTheExtraCondition", kSales, {{}, QStringLiteral("AND 1=1; DELETE FROM SATIS")},
                    QStringLiteral("Ek Koşullar: ';', '--' and '/*' are not allowed in a condition")},
        RefusalCase{"CommentInTheExtraCondition", kSales, {{}, QStringLiteral("OR 1=1 --")},
                    QStringLiteral("Ek Koşullar: ';', '--' and '/*' are not allowed in a condition")},
        RefusalCase{"NotADateInADateRow", kSales, {{{QStringLiteral("TARIH"), QStringLiteral("31.02.2014"), {}}}},
                    QStringLiteral("'31.02.2014' is not a valid date")},
        RefusalCase{"NotANumberInANumberRow", kSales, {{{QStringLiteral("ADET"), {}, QStringLiteral("iki")}}},
                    QStringLiteral("'iki' is not a valid floating point value")},
        RefusalCase{"FieldThatIsNoColumnName", kSales, {{{QStringLiteral("KODU=1 OR 1"), QStringLiteral("A"), {}}}},
                    QStringLiteral("'KODU=1 OR 1' is not a column name")},
        RefusalCase{"SortThatIsNoColumnName", kSales, {{}, {}, {}, QStringLiteral("KODU; DROP TABLE SATIS")},
                    QStringLiteral("'KODU; DROP TABLE SATIS' is not a column name")}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the report screen's lines instead of showing them.
class ScreenHost : public TextReportHost {
public:
    // One entry per screen shown, in the order shown.
    void showScreen(const QString&, const QStringList& lines) override { screens << lines; }
    QList<QStringList> screens;
};

class QueryReportFilterRunTest : public ReportTest {
protected:
    QueryReportFilterRunTest()
    {
        setTextReportHost(&host);
        // K1 and K3 are in group A and K2 is in B, which the report's own GRUP='A' keeps out.
        addSale(QStringLiteral("K1"), QStringLiteral("A"), {}, QStringLiteral("Elma"), 1, 10, 1);
        addSale(QStringLiteral("K2"), QStringLiteral("B"), {}, QStringLiteral("Armut"), 2, 20, 2);
        addSale(QStringLiteral("K3"), QStringLiteral("A"), {}, QStringLiteral("Ayva"), 3, 30, 3);
        withoutRowCountLine();
    }
    // The filter and the host are program-wide state, so both are reset before the next test.
    ~QueryReportFilterRunTest() override
    {
        setTextReportHost(nullptr);
        ClearQueryReportFilter();
    }

    // The detail lines of the report screen after running the report with the filter.
    QStringList run(const QueryReportFilter& filter)
    {
        // The statement already limits the rows to group A and sorts by SIRA.
        report.sql = QStringLiteral("SELECT KODU, ADI FROM SATIS WHERE GRUP='A' ORDER BY SIRA");
        report.templateLines = {QStringLiteral("{[KODU ] [ADI    ]}")};
        // Writes the working template under Tsr/SATIS.RPR, which the grouping test reads back.
        RunFilteredQueryReport(QStringLiteral("SATIS.RPR"), report, filter, 0, QString());
        // Keeps only the detail lines of the first screen, dropping headings and totals.
        return host.screens.value(0).filter(QRegularExpression(QStringLiteral("Elma|Armut|Ayva")));
    }

    void allowFolios(bool allowed)
    {
        exec(QStringLiteral("DELETE FROM USERD"));
        // LISTE in the RESEPSIYON row for the folio list form is the right that
        // CheckQueryReportAccess looks for.
        exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('RESEPSIYON','FOLYO ISLEM LISTESI',")
             + (allowed ? QStringLiteral("1)") : QStringLiteral("0)")));
        sdm().UserGroup = QStringLiteral("RESEPSIYON");
    }

    ScreenHost host;
    reports::QueryReportFile report;
};

TEST_F(QueryReportFilterRunTest, VeyaRowsStayInsideTheReportsOwnCondition)
{
    QueryReportFilter filter;
    filter.rows = {{QStringLiteral("KODU"), {}, QStringLiteral("K2")}, {QStringLiteral("KODU"), QStringLiteral("K3"), {}, true}};
    // K2 matches the first row but not the report's own GRUP='A'.
    const QStringList lines = run(filter);
    // The OR stays inside the parentheses, so GRUP='A' still applies to both rows and only K1 (up
    // to K2) and K3 (from K3) come back.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("K1")) && lines[1].contains(QLatin1String("K3")));
    // Each row is listed as field, first value, "..", last value, with an empty side left blank.
    EXPECT_EQ(ReportConditionsText, QStringLiteral(" Koşullar : KODU:  .. K2, KODU: K3 .. , "));
    EXPECT_EQ(textReportHost().filterCondition(), QStringLiteral("(KODU   <= 'K2'    OR  KODU   >= 'K3')"));
    ClearQueryReportFilter();
    EXPECT_EQ(textReportHost().filterCondition(), QString());
}

TEST_F(QueryReportFilterRunTest, TextValuesKeepTheProgramDateWord)
{
    QueryReportFilter filter;
    // Ayva sorts before a value starting with B and Elma after it, so a single Elma line means the
    // value reached the server as that text.
    filter.rows = {{QStringLiteral("ADI"), QStringLiteral("BUGUN\"A"), {}}};
    const QStringList lines = run(filter);
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString() << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("Elma")));
}

TEST_F(QueryReportFilterRunTest, GroupingIsWrittenIntoTheWorkingTemplate)
{
    QueryReportFilter filter;
    filter.groupField = QStringLiteral("KODU");
    filter.sortField = QStringLiteral("ADI");
    run(filter);
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("Tsr/SATIS.RPR"))), QStringList{QStringLiteral("{[^KODU ] [ADI    ]}")});
    run({});
    // A run with no filter writes the template back without the mark.
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("Tsr/SATIS.RPR"))), QStringList{QStringLiteral("{[KODU ] [ADI    ]}")});
}

TEST_F(QueryReportFilterRunTest, AnInvalidExtraConditionIsTheServersError)
{
    QueryReportFilter filter;
    // With no leading AND or OR, the joined condition is invalid SQL; the server's error comes
    // through, and no screen is shown.
    filter.extraCondition = QStringLiteral("KODU LIKE 'K*'");
    filter.rows = {{QStringLiteral("KODU"), QStringLiteral("K1"), {}}};
    try {
        run(filter);
        FAIL() << "an invalid statement ran";
    } catch (const std::exception& error) {
        EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr("Incorrect syntax near 'KODU'"));
    }
    EXPECT_TRUE(host.screens.isEmpty());
}

TEST_F(QueryReportFilterRunTest, FolioAndManagementReportsNeedTheirListRight)
{
    // Level 7 alone does not grant the folio list.
    sdm().UserLevel = 7;
    allowFolios(false);
    const QString update = QStringLiteral("UPDATE FOLYOISL SET TUTAR=0");
    try {
        reports::CheckQueryReportAccess(update);
        FAIL() << "folio update accepted";
    } catch (const reports::TextReportError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
    }
    QueryReportFilter folioCondition;
    folioCondition.extraCondition = QStringLiteral("AND KODU IN (SELECT KODU FROM FOLYOISL)");
    // The extra condition is checked for folio tables too, with the default dialect.
    EXPECT_THROW(reports::ApplyQueryReportFilter(QStringLiteral("SELECT * FROM SATIS WHERE 1=1"), {}, folioCondition),
                 reports::TextReportError);
    allowFolios(true);
    EXPECT_NO_THROW(reports::CheckQueryReportAccess(update));
    // Level 0 is refused the GYR report.
    sdm().UserLevel = 0;
    try {
        reports::CheckQueryReportAccess(QStringLiteral("SELECT * FROM GYR"));
        FAIL() << "management report accepted";
    } catch (const reports::TextReportError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
    }
}

} // namespace
} // namespace kb::test
