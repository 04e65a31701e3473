/*
 * Tests the spooling helpers without any printer. PaginateReport and PaginateLongBill insert form
 * feeds, repeated headings and the long-bill command into a line list. SpoolBytes turns lines into
 * code-page bytes with CR LF endings. RawPrintSettings::read takes page length and flags from
 * station parameters. numbered() and formFeedLines() let expectations be written as indexes of the
 * lines holding a form feed.
 */
#include "ReportFixture.h"

#include "data/ParameterStore.h"
#include "reports/RawSpool.h"

namespace kb::test {
namespace {

using reports::RawPrintSettings;

const QString kFormFeed(QChar(12));

QStringList numbered(int count)
{
    QStringList lines;
    for (int at = 0; at < count; ++at)
        lines << QStringLiteral("line %1").arg(at);
    return lines;
}

// The indexes count the heading lines that paging inserts, not the original report lines.
QList<qsizetype> formFeedLines(const QStringList& lines)
{
    QList<qsizetype> at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(kFormFeed))
            at << i;
    }
    return at;
}

TEST(PaginateReport, PagesOf55LinesRepeatTheHeading)
{
    const QStringList paged = reports::PaginateReport(numbered(120), QStringLiteral("H1"), QStringLiteral("H2"), {});
    // The default condensed setting appends char 15 to the first line only.
    EXPECT_EQ(paged.first(), QStringLiteral("line 0") + QChar(15));
    EXPECT_EQ(formFeedLines(paged), (QList<qsizetype>{54, 108, 124}));
    EXPECT_EQ(paged.at(54), QStringLiteral("line 54") + kFormFeed);
    EXPECT_EQ(paged.mid(55, 3), (QStringList{"H1", "H2", "line 55"}));
    EXPECT_EQ(paged.at(108), QStringLiteral("line 106") + kFormFeed);
    EXPECT_EQ(paged.mid(109, 2), (QStringList{"H1", "H2"}));
    EXPECT_EQ(paged.size(), 120 + 4 + 1);
    EXPECT_EQ(paged.last(), kFormFeed);
}

TEST(PaginateReport, TheHeadingIsFoundAboveTheDashesOrLeftOut)
{
    QStringList lines = numbered(60);
    lines[5] = QStringLiteral("Oda   Adı");
    lines[6] = QStringLiteral("----- --  --");
    RawPrintSettings settings;
    settings.pageLength = 20;
    settings.condensed = false;
    settings.finalFormFeed = false;
    const QStringList paged = reports::PaginateReport(lines, QString(), QString(), settings);
    EXPECT_EQ(paged.at(19), QStringLiteral("line 19") + kFormFeed);
    EXPECT_EQ(paged.mid(20, 2), (QStringList{"Oda   Adı", "----- --  --"}));
    EXPECT_EQ(paged.first(), QStringLiteral("line 0"));

    // Without a detail line or dashes the pages break bare.
    const QStringList bare = reports::PaginateReport(numbered(60), QString(), QString(), settings);
    // Bare pages break at indexes 19, 38 and 57, and without a final feed the list keeps all 60
    // lines.
    EXPECT_EQ(formFeedLines(bare), (QList<qsizetype>{19, 38, 57}));
    EXPECT_EQ(bare.size(), 60);
}

TEST(PaginateReport, NoPagingForLengthZeroOrOne)
{
    // Page lengths of zero, one and below give no breaks; only the final form feed appended after
    // the last line, at index 120, remains.
    for (const int length : {0, 1, -3}) {
        RawPrintSettings settings;
        settings.pageLength = length;
        const QStringList paged = reports::PaginateReport(numbered(120), QStringLiteral("H1"), QStringLiteral("H2"), settings);
        EXPECT_EQ(formFeedLines(paged), QList<qsizetype>{120}) << length;
    }
}

TEST(PaginateLongBill, TheFirstPageHoldsFortyItemsTheOthersTwentyFive)
{
    RawPrintSettings settings;
    settings.finalFormFeed = false;
    // With a first page of 40, breaks fall at indexes 40, 60, 85 and 110, and each break line
    // carries the form feed followed by the paper command.
    const QStringList paged = reports::PaginateLongBill(numbered(130), QString(), QString(), settings, 40);
    EXPECT_EQ(formFeedLines(paged), (QList<qsizetype>{40, 60, 85, 110}));
    const QString paperCommand = QString(QChar(27)) + QChar(99) + QChar(48) + QChar(4);
    EXPECT_EQ(paged.at(40), QStringLiteral("line 40") + kFormFeed + paperCommand);
    // A first page of 15 items or fewer leaves no room for more breaks.
    EXPECT_EQ(formFeedLines(reports::PaginateLongBill(numbered(130), QString(), QString(), settings, 15)), QList<qsizetype>{15});
}

TEST(SpoolBytes, TurkishLettersInTheOemCodePage)
{
    // Each line is converted and ends in CR LF; the escape sequence in the second line passes
    // through unchanged.
    EXPECT_EQ(reports::SpoolBytes(QStringList{QStringLiteral("Şİıİğüşçö"), QStringLiteral("\x1bG")}),
              QByteArray("\x9e\x98\x8d\x98\xa7\x81\x9f\x87\x94\r\n\x1bG\r\n"));
}

class RawSettingsTest : public ReportTest {};

TEST_F(RawSettingsTest, PageLengthThatIsNoNumberCountsAsZero)
{
    // With no station parameter the page length is 55. A non-numeric value such as "elli" reads as
    // 0, which means no paging. The two 0 flags clear finalFormFeed and condensed.
    EXPECT_EQ(RawPrintSettings::read().pageLength, 55);
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("elli"));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    const RawPrintSettings settings = RawPrintSettings::read();
    EXPECT_EQ(settings.pageLength, 0);
    EXPECT_FALSE(settings.finalFormFeed);
    EXPECT_FALSE(settings.condensed);
}

} // namespace
} // namespace kb::test
