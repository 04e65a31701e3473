/*
 * Tests FillPlainLine, which replaces each bracketed field in a plain report line with a value
 * from a data row, or from a special name, cut or padded to the width of the brackets. The fixture
 * adds one sale and sets the user code, hotel name and second report title, which the special
 * names read. The cases cover formatting prefixes, dates, times, the database heading, time
 * columns, brackets inside values, the error for an unclosed field, and a run without any
 * database.
 */
#include "ReportFixture.h"

#include "data/ParameterStore.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "reports/PlainLine.h"
#include "reports/TextReportError.h"

#include <QRegularExpression>

namespace kb::test {
namespace {

class PlainLineTest : public ReportTest {
protected:
    PlainLineTest()
    {
        // Count 7, amount 1234567.5 and price 12.5 are the values the cases below format.
        addSale(QStringLiteral("100"), QStringLiteral("A"), QString(), QStringLiteral("Ayşe"), 7, 1234567.5, 0, 12.5);
        sdm().UserCode = QStringLiteral("ALI");
        sdm().HotelName = QStringLiteral("Otel Ada");
        sdm().ReportTitle2 = QStringLiteral("Merkez");
    }
};

TEST_F(PlainLineTest, FieldsTakeTheWidthOfTheirSpan)
{
    const data::DataSet& header = rows();
    struct Case {
        const char* line;
        const char* filled;
    };
    // Width counts both brackets: "[ADI  ]" is 7 wide, so Ayşe gets three blanks; "[$TUTAR]" is 8
    // wide and keeps only "1.234.56". /M divides by a million (1,23) and *M multiplies
    // (12.500.000,00). A field without a value prints UNDEFINED, cut to its width, so "[A]" gives
    // "UND".
    const Case cases[] = {
        {"Adı: [ADI  ] |", "Adı: Ayşe    |"},
        {"[$TUTAR       ]", "   1.234.567,50"},
        {"[$TUTAR]", "1.234.56"},                     // a long number loses its end
        {"[>FIYAT  ]", "     12,50"},                 // a currency field shows two decimals
        {"[TUTAR  ]", "1.234.568"},                   // no decimals chosen
        {"[~3TUTAR       ]", "   1.234.567,500"},
        {"[~ TUTAR       ]", "    1.234.567,50"},  // "~" without a digit: two decimals
        {"[$TUTAR/M  ]", "        1,23"},
        {"[$FIYAT*M      ]", "   12.500.000,00"},
        {"[:ADI      ]", "    Ayşe    "},
        {"[.4  ]", "Ayşe  "},
        {"[ADET]", "7     "},                          // whole numbers are text in plain lines
        {"[TUTAR:N  ]", "1.234.568  "},               // the filter dialog's type tag is no part of the name
        {"[NOSUCH   ]", "UNDEFINED  "},
        {"[.99 ]", "UNDEFI"},
        {"[%TUTAR                                                     ]",
         "BirMilyonİkiYüzOtuzDörtBinBeşYüzAltmışYediTL-ElliKR          "},
        {"[PYETKILI]", "ALI       "},
        {"[unvan1  ]", "Otel Ada  "},
        {"[UNVAN2 ]", "Merkez   "},
        {"[FILITRE]", "         "},
        {"[A][B]x[ADI ]", "UNDUNDxAyşe  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlainLine(QString::fromUtf8(c.line), &header), QString::fromUtf8(c.filled)) << c.line;
}

TEST_F(PlainLineTest, SpecialNamesOfDatesTimesAndTheDatabaseHeading)
{
    // BUGUN follows the program date while GTARIH follows the computer's date; the two can differ.
    const QDate today = ProgramDate();
    EXPECT_EQ(FillPlainLine(QStringLiteral("[BUGUN             ]"), nullptr).trimmed(), ShortDateText(today));
    EXPECT_EQ(FillPlainLine(QStringLiteral("[BUGUN+3           ]"), nullptr).trimmed(), ShortDateText(today.addDays(3)));
    EXPECT_EQ(FillPlainLine(QStringLiteral("[GTARIH            ]"), nullptr).trimmed(), ShortDateText(QDate::currentDate()));

    // "[>BUSAAT ]" is ten characters wide and holds the time right-aligned.
    const QString time = FillPlainLine(QStringLiteral("[>BUSAAT ]"), nullptr);
    EXPECT_EQ(time.size(), 10);
    // Right alignment puts the blanks in front, so the field ends on the last digit of the
    // seconds.
    EXPECT_FALSE(time.endsWith(QLatin1Char(' '))) << time.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ *\\d{1,2}[:.]\\d\\d[:.]\\d\\d")).match(time).hasMatch()) << time.toStdString();

    // The heading of the connected database is kept under its name, the name its default.
    const QString database = sdm().DB.defaultDatabaseName();
    // The lowercase name is matched like the uppercase one used below.
    EXPECT_EQ(FillPlainLine(QStringLiteral("[zenvaro     ]"), nullptr).trimmed(), database);
    SetParam(QStringLiteral("Rapor Baslik"), database, QStringLiteral("Ada Otelcilik A.Ş."));
    EXPECT_EQ(FillPlainLine(QStringLiteral("[ZENVARO           ]"), nullptr).trimmed(), QStringLiteral("Ada Otelcilik A.Ş."));
}

TEST_F(PlainLineTest, TimesPrintHoursAndMinutesAndBracketsInValuesAreBlanked)
{
    const data::DataSet& header =
        rows(QStringLiteral("SELECT '14:35:10' AS GIRISSAAT, GETDATE() AS CIKISTIME, N'a[b]' AS NOTU"));
    // Seconds are dropped, and the 11-wide field pads "14:35" with six blanks.
    EXPECT_EQ(FillPlainLine(QStringLiteral("[GIRISSAAT]"), &header), QStringLiteral("14:35      "));
    const QString leaving = FillPlainLine(QStringLiteral("[CIKISTIME]"), &header);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d      $")).match(leaving).hasMatch()) << leaving.toStdString();
    // Brackets inside a value come out as blanks, in the value's place.
    EXPECT_EQ(FillPlainLine(QStringLiteral("[NOTU  ]"), &header), QStringLiteral("a b     "));
}

TEST_F(PlainLineTest, AnUnclosedFieldIsAClearError)
{
    const data::DataSet& header = rows();
    try {
        // The closing bracket is missing; the error text quotes the line.
        FillPlainLine(QStringLiteral("Toplam [TUTAR  "), &header);
        FAIL() << "no error";
    } catch (const reports::TextReportError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("Toplam [TUTAR"))) << error.text().toStdString();
    }
}

} // namespace
} // namespace kb::test

namespace kb {
namespace {

TEST(FillPlainLineWithoutDatabase, TheComputersDateStandsForTheProgramDate)
{
    // With no data module, BUGUN falls back to the computer's date in its 20-wide field, and
    // "[ADI]" with no data set prints UNDEFINED cut to 5.
    ASSERT_EQ(FSDM, nullptr);
    EXPECT_EQ(FillPlainLine(QStringLiteral("[BUGUN             ]|[ADI]"), nullptr),
              ShortDateText(QDate::currentDate()).leftJustified(20) + QStringLiteral("|UNDEF"));
}

} // namespace
} // namespace kb
