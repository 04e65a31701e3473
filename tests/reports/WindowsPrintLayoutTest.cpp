/*
 * Tests that turn report text into printed lines for Windows printing and that answer the related
 * toolbar and settings questions. OrientationQuestion offers a change of paper orientation from
 * the measured width of the report's first sixteen lines. LayoutWindowsPrint pages a report once
 * its dashed heading underline is found: it repeats the heading, fills short pages and adds a
 * numbered footer. FirstPageLength, LineCountText and WindowsPrintSettings::read cover the page
 * length, the line-count label and the typed boxes. The settings test also reads a station
 * parameter through the services fixture.
 */
#include "../services/ServicesFixture.h"

#include "data/ParameterStore.h"
#include "reports/WindowsPrintLayout.h"

namespace kb::reports {

// GoogleTest finds this printer through argument-dependent lookup, so it has to sit in
// PrintedLine's own namespace; failure messages then show the text quoted, followed by " bold" and
// " FF" for the two flags.
inline void PrintTo(const PrintedLine& line, std::ostream* out)
{
    *out << '"' << line.text.toStdString() << '"' << (line.bold ? " bold" : "") << (line.pageEnd ? " FF" : "");
}

} // namespace kb::reports

namespace kb::test {
namespace {

using reports::PrintedLine;

// Builds count identical lines of width 'x' characters, so a test sets the measured report width
// directly.
QStringList linesOf(int count, int width)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString(width, QLatin1Char('x'));
    return lines;
}

// name becomes the test's suffix, and a null question means no question is expected.
struct OrientationCase {
    const char* name;
    int width;
    bool landscape;
    int fontSize;
    const char* question;  // null: none
};

class OrientationQuestionTest : public ::testing::TestWithParam<OrientationCase> {};

// The 300-character line sits at index 20, beyond the first sixteen lines; each case would give
// another answer if it were measured. A width of 130 in portrait at font 9 asks for landscape, and
// 105 does not. A width of 80 in landscape asks to go back to portrait at font 9 but not at font
// 10.
TEST_P(OrientationQuestionTest, FollowsTheWidthOfTheFirstSixteenLines)
{
    const OrientationCase& c = GetParam();
    reports::WindowsPrintSettings settings;
    settings.fontSize = c.fontSize;
    QStringList lines = linesOf(20, c.width);
    lines << QString(300, QLatin1Char('y'));  // below the first 16 lines: never measured
    const std::optional<QString> question = reports::OrientationQuestion(lines, c.landscape, settings);
    if (c.question)
        EXPECT_EQ(question, QString::fromUtf8(c.question));
    else
        EXPECT_EQ(question, std::nullopt);
}

// The lambda turns each case's name into the generated test name, so a failure names its case
// rather than an index.
INSTANTIATE_TEST_SUITE_P(
    Widths, OrientationQuestionTest,
    ::testing::Values(
        OrientationCase{"WidePortrait", 130, false, 9, "130 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"},
        OrientationCase{"AtTheLimitPortrait", 105, false, 9, nullptr},
        OrientationCase{"NarrowLandscape", 80, true, 9,
                        "80 : Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "},
        OrientationCase{"NarrowLandscapeLargeFont", 80, true, 10, nullptr},
        OrientationCase{"WideLandscape", 130, true, 9, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// With six lines a page, the first page holds the title, the heading, the dashes and three rows.
// An empty line and the bold two-line footer follow, and the footer's last line carries the page
// end. Three empty lines then open the next page, where only the heading and its dashes are
// repeated, not the title above them. The lines from the "==" total rule onward print bold.
TEST(WindowsPrintLayout, PagesBreakAfterTheHeadingIsKnownAndRepeatIt)
{
    const QStringList report = {QStringLiteral("Rapor"),    QStringLiteral("Ad Tutar"), QStringLiteral("-- -----"),
                                QStringLiteral("a 1"),      QStringLiteral("b 2"),      QStringLiteral("c 3"),
                                QStringLiteral("d 4"),      QStringLiteral("e 5"),      QStringLiteral("== ====="),
                                QStringLiteral("  15")};
    const QList<PrintedLine> expected = {
        {QStringLiteral("Rapor"), true},       {QStringLiteral("Ad Tutar"), true}, {QStringLiteral("-- -----")},
        {QStringLiteral("a 1")},               {QStringLiteral("b 2")},            {QStringLiteral("c 3")},
        {QString()},                           {QStringLiteral(" ___________"), true},
        {QStringLiteral(" Sayfa : 1 "), true, true},
        {},                                    {},                                 {},
        {QStringLiteral("Ad Tutar")},          {QStringLiteral("-- -----")},       {QStringLiteral("d 4")},
        {QStringLiteral("e 5")},               {QStringLiteral("== ====="), true}, {QStringLiteral("  15"), true}};
    EXPECT_EQ(reports::LayoutWindowsPrint(report, 6, 1), expected);
}

// 3 report lines + 5 fill lines + 2 footer lines make exactly the page length of 10; the last
// footer has no trailing space and no page end.
TEST(WindowsPrintLayout, AShortLastPageIsFilledUpToItsFooter)
{
    const QStringList report = {QStringLiteral("Ad"), QStringLiteral("-- --"), QStringLiteral("a")};
    const QList<PrintedLine> printed = reports::LayoutWindowsPrint(report, 10, 1);
    // 3 lines on a page of 10: 10 - 3 - 2 empty lines, then the footer.
    ASSERT_EQ(printed.size(), 3 + 5 + 2);
    for (int at = 3; at < 8; ++at)
        EXPECT_EQ(printed.at(at), PrintedLine{}) << at;
    EXPECT_EQ(printed.at(8), (PrintedLine{QStringLiteral(" ___________"), true}));
    EXPECT_EQ(printed.at(9), (PrintedLine{QStringLiteral(" Sayfa : 1"), true}));
}

// Without a dashed underline no heading is recognised, so the 200 lines pass through unpaged, all
// bold and with no page end.
TEST(WindowsPrintLayout, WithoutAHeadingNothingIsPagedAndAllIsBold)
{
    const QList<PrintedLine> printed = reports::LayoutWindowsPrint(linesOf(200, 10), 20, 1);
    ASSERT_EQ(printed.size(), 200);
    EXPECT_TRUE(std::all_of(printed.begin(), printed.end(), [](const PrintedLine& line) { return line.bold && !line.pageEnd; }));
}

// A 60-line landscape page shrinks to 42 lines. The 130 report lines then split into 42, 39, 39
// and 10, with each later page also carrying the 2 heading lines, which gives 4 pages.
TEST(WindowsPrintLayout, SixtyLinesInLandscapeGivePagesOf42ThenOf39)
{
    EXPECT_EQ(reports::FirstPageLength(60, true), 42);
    EXPECT_EQ(reports::FirstPageLength(60, false), 60);
    QStringList report = {QStringLiteral("Ad"), QStringLiteral("-- --")};
    for (int i = 2; i < 130; ++i)
        report << QStringLiteral("row %1").arg(i);
    const QList<PrintedLine> printed = reports::LayoutWindowsPrint(report, 42, 1);
    QList<int> reportLinesPerPage = {0};
    for (const PrintedLine& line : printed) {
        // Each page end starts a new counter, so the counts follow the page breaks.
        if (line.pageEnd)
            reportLinesPerPage << 0;
        else if (line.text.startsWith(QLatin1String("row")) || line.text == QLatin1String("Ad")
                 || line.text == QLatin1String("-- --"))
            ++reportLinesPerPage.last();
    }
    // Later pages also carry the two heading lines.
    EXPECT_EQ(reportLinesPerPage, (QList<int>{42, 39 + 2, 39 + 2, 10 + 2}));
    EXPECT_EQ(printed.last(), (PrintedLine{QStringLiteral(" Sayfa : 4"), true}));
}

// With program 64, only the line with a three-digit code that does not start with zero and is
// followed by a space prints bold. A leading-zero code and a four-digit code do not, and with
// program 1 the first line is not bold either.
TEST(WindowsPrintLayout, AccountLinesOfTheAccountingProgramPrintBold)
{
    const QStringList report = {QStringLiteral("Ad"), QStringLiteral("-- --"), QStringLiteral(" 120 Alicilar"),
                                QStringLiteral(" 099 Diger"), QStringLiteral(" 1200Bitisik")};
    const QList<PrintedLine> accounting = reports::LayoutWindowsPrint(report, 100, 64);
    EXPECT_TRUE(accounting.at(2).bold);
    EXPECT_FALSE(accounting.at(3).bold);
    EXPECT_FALSE(accounting.at(4).bold);
    EXPECT_FALSE(reports::LayoutWindowsPrint(report, 100, 1).at(2).bold);
}

// 106 lines at 55 per page come out as 2 pages; with 0 lines per page the page count is the line
// count itself.
TEST(WindowsPrintLayout, LineCountOfTheToolBar)
{
    EXPECT_EQ(reports::LineCountText(106, 55), QStringLiteral("Satir Sayisi:106  Yaklaşık Sayfa Sayısı:2"));
    EXPECT_EQ(reports::LineCountText(7, 0), QStringLiteral("Satir Sayisi:7  Yaklaşık Sayfa Sayısı:7"));
}

class WindowsPrintSettingsTest : public ServicesTest {};

// Numeric boxes are taken as typed and the landscape limit comes from the station parameter. A
// non-numeric line box falls back to 75 and an empty font box to 9.
TEST_F(WindowsPrintSettingsTest, BoxesThatAreNoNumbersCountAsTheDefaults)
{
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"),
                    QStringLiteral("90"));
    const auto typed = reports::WindowsPrintSettings::read(QStringLiteral("60"), QStringLiteral("11"));
    EXPECT_EQ(typed.linesPerPage, 60);
    EXPECT_EQ(typed.fontSize, 11);
    EXPECT_EQ(typed.landscapeLimit, 90);
    EXPECT_EQ(typed.fontName, QStringLiteral("Courier New"));
    const auto garbled = reports::WindowsPrintSettings::read(QStringLiteral("altmış"), QString());
    EXPECT_EQ(garbled.linesPerPage, 75);
    EXPECT_EQ(garbled.fontSize, 9);
}

} // namespace
} // namespace kb::test
