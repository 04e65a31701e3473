/*
 * Pins the output of the SQL literal and date helpers: quoting, SQL Server and Jet date and time
 * literals, locale-independent numbers, Turkish letter folding, month and year bounds,
 * FormatDateTime patterns and file-name-safe texts. Most cases use one fixed moment, 5 March 2026
 * at 14:30:05.007.
 */
#include "ServicesFixture.h"

#include "data/FormatDateTime.h"
#include "data/RegionalFormats.h"
#include "data/SqlLiterals.h"

#include <QLocale>
#include <cmath>

using namespace kb;

namespace {

const QDateTime kMarch5 = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 5, 7));

TEST(QuotedSql, DoublesEveryQuoteAndWrapsInQuotes)
{
    EXPECT_EQ(QuotedSql(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(QuotedSql(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuotedSql(QStringLiteral("''")), QStringLiteral("''''''"));
    EXPECT_EQ(QuotedSql(QStringLiteral("Kapı Kart")), QStringLiteral("'Kapı Kart'"));
}

TEST(DateSql, WritesMonthDayYearForSqlServerAndDatevalueForJet)
{
    // SQL Server literals put the month first, so 5 March gives '03.05.2026'; Jet wraps the
    // regional short date in DATEVALUE.
    EXPECT_EQ(DateSql(kMarch5, SqlDialect::SqlServer), QStringLiteral("'03.05.2026'"));
    EXPECT_EQ(DateSql(kMarch5.date(), SqlDialect::SqlServer), QStringLiteral("'03.05.2026'"));
    EXPECT_EQ(DateSql(kMarch5, SqlDialect::Jet),
              QStringLiteral("DATEVALUE('") + ShortDateText(kMarch5.date()) + QStringLiteral("')"));
}

TEST(TimeSql, FormatsForSqlServerAndUsesTimevalueForJet)
{
    EXPECT_EQ(TimeSql(QStringLiteral("HH:MM:SS"), kMarch5, SqlDialect::SqlServer), QStringLiteral("'14:30:05'"));
    EXPECT_EQ(TimeSql(QStringLiteral("HH:MM:SS"), kMarch5, SqlDialect::Jet),
              QStringLiteral("TIMEVALUE('") + TimeText(kMarch5.time()) + QStringLiteral("')"));
}

TEST(FloatSql, WritesTheShortestNumberWithADecimalPointWhateverTheLocale)
{
    const QLocale previous;
    // The Turkish locale uses a comma as its decimal separator, so locale-dependent formatting
    // would produce 1234,5.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point; rounded to 15 significant digits,
    // it prints as 0.3.
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234.5"}, {100, "100"}, {0.1, "0.1"}, {-2.25, "-2.25"}, {1234567.125, "1234567.125"}, {0, "0"},
        // Never an exponent, at most 15 significant digits.
        {100000, "100000"}, {-2500000, "-2500000"}, {1e-7, "0.0000001"}, {0.1 + 0.2, "0.3"}, {123456789012.5, "123456789012.5"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(FloatSql(number), QString::fromLatin1(text)) << number;
    // The previous default locale is restored for the tests that follow.
    QLocale::setDefault(previous);
}

TEST(FoldTurkishChars, ReplacesEveryTurkishLetter)
{
    EXPECT_EQ(FoldTurkishChars(QStringLiteral("çÇşŞıİğĞüÜöÖ")), QStringLiteral("cCsSiIgGuUoO"));
    EXPECT_EQ(FoldTurkishChars(QStringLiteral("KULLANICI İŞLEMLERİ ödeme")), QStringLiteral("KULLANICI ISLEMLERI odeme"));
}

TEST(MonthAndYearBounds, FollowTheCalendar)
{
    EXPECT_EQ(MonthStart(QDate(2026, 3, 17)), QDate(2026, 3, 1));
    EXPECT_EQ(MonthEnd(QDate(2026, 3, 17)), QDate(2026, 3, 31));
    // 2024 is a leap year, so its February ends on the 29th; 2025's February ends on the 28th.
    EXPECT_EQ(MonthEnd(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(MonthEnd(QDate(2025, 2, 10)), QDate(2025, 2, 28));
    EXPECT_EQ(MonthEnd(QDate(2026, 4, 30)), QDate(2026, 4, 30));
    EXPECT_EQ(YearStart(QDate(2026, 7, 4)), QDate(2026, 1, 1));
    EXPECT_EQ(YearEnd(QDate(2026, 7, 4)), QDate(2026, 12, 31));
}

TEST(FormatDateTime, ReadsMinutesAfterAnHourAndMonthsElsewhere)
{
    // mm means minutes right after an hour field (hh:mm gives 30) and months elsewhere (dd.mm
    // gives 03). Case does not matter, quoted text is copied as it is, and zzz gives milliseconds.
    const std::pair<const char*, const char*> cases[] = {
        {"HH:MM:SS", "14:30:05"},    {"hh:nn", "14:30"},           {"dd.mm.yyyy", "05.03.2026"},
        {"yymmdd", "260305"},        {"d/m/yy", "5/3/26"},         {"dd.mm.yyyy hh:mm", "05.03.2026 14:30"},
        {"'saat' hh", "saat 14"},    {"\"mm\"mm", "mm03"},         {"hh:mm:ss.zzz", "14:30:05.007"},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(format), kMarch5), QString::fromLatin1(text)) << format;
}

TEST(RegionalFormats, FileNamesLoseTheirSeparators)
{
    // Slashes and backslashes both become dots.
    EXPECT_EQ(FileNameSafe(QStringLiteral("3/5/26")), QStringLiteral("3.5.26"));
    EXPECT_EQ(FileNameSafe(QStringLiteral("a\\b")), QStringLiteral("a.b"));
    EXPECT_FALSE(TimeText(QTime(9, 8, 7)).contains(QLatin1Char('t'))) << "no time zone in a log time";
    EXPECT_TRUE(TimeText(QTime(9, 8, 7)).contains(QStringLiteral("07"))) << "seconds are part of the time";
}

} // namespace
