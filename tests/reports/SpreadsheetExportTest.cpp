// The spreadsheet export: the workbook read back from its zip, the CSV file,
// the station's switches and what is left behind on failure.
#include "ReportFixture.h"
#include "ZipMember.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "reports/SpreadsheetExport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kb::test {
namespace {

using namespace reports;

// The hotel name fills the header's second line. The station switch set to 1 keeps each workbook
// closed after saving.
class SpreadsheetExportTest : public ReportTest {
protected:
    SpreadsheetExportTest()
    {
        sdm().HotelName = QStringLiteral("DEMO OTEL");
        SetStationParam(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
    }

    // Reads the first worksheet from the written workbook's zip. A missing file or missing member
    // gives an empty string.
    QString sheetXml(const QString& path)
    {
        return QString::fromUtf8(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray()));
    }
    // The text or number a cell holds, as written in the sheet's XML.
    static QString cell(const QString& xml, const QString& ref)
    {
        const QRegularExpression pattern(QStringLiteral("<c r=\"%1\"[^>]*>(?:<is><t[^>]*>([^<]*)</t></is>|<v>([^<]*)</v>)")
                                             .arg(ref));
        const QRegularExpressionMatch match = pattern.match(xml);
        return match.hasMatch() ? match.captured(1) + match.captured(2) : QStringLiteral("<none>");
    }
    static QString attributesOf(const QString& xml, const QString& ref)
    {
        // Gives the attribute text after the reference, such as style and type, or an empty string
        // when the cell is absent.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)>").arg(ref)).match(xml);
        return match.captured(1);
    }
};

TEST_F(SpreadsheetExportTest, ColumnLettersCoverTwoLettersAndClampOutside)
{
    // Columns are 1-based: 27 is AA, 52 is AZ and 53 is BA. Values below 1 give A, and anything
    // past 702 (ZZ) stays ZZ.
    const struct {
        int n;
        const char* letters;
    } cases[] = {{-3, "A"}, {0, "A"}, {1, "A"}, {26, "Z"}, {27, "AA"}, {30, "AD"}, {52, "AZ"}, {53, "BA"},
                 {78, "BZ"}, {702, "ZZ"}, {703, "ZZ"}, {5000, "ZZ"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLetter(c.n), QString::fromLatin1(c.letters)) << c.n;
}

TEST_F(SpreadsheetExportTest, TheSheetHeaderAndTypedRowsAreInTheWorkbook)
{
    addSale(QStringLiteral("A1"), QStringLiteral("G"), QStringLiteral("X"), QStringLiteral("Çay \"demlik\""), 3, 12.5, 0.18, 1234.5);
    addSale(QStringLiteral("B2"), QStringLiteral("G"), QStringLiteral("X"), QStringLiteral("Kahve"), 1, 7, 0.08, 0);
    // Hiding SIRA leaves nine visible fields, in columns A to I.
    data::TDDSet& sales = rows();
    sales.fieldByName(QStringLiteral("SIRA")).setVisible(false);
    // For the file and sheet name, the slash and colon are dropped and the outer spaces trimmed,
    // which gives SatışRapor Aralık.
    const QString title = QStringLiteral(" Satış/Rapor: Aralık ");
    const QString path = ExportDataSet(sales, title);
    EXPECT_EQ(path, programFolder() + QStringLiteral("EXPORT/SatışRapor Aralık.xlsx"));
    const QString xml = sheetXml(path);
    ASSERT_FALSE(xml.isEmpty());

    const QString workbook = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/workbook.xml")).value_or(""));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"SatışRapor Aralık\""))) << workbook.toStdString();
    // Nine visible fields: the date and time go to column I, the title over A3:I3, untouched but trimmed.
    EXPECT_EQ(cell(xml, QStringLiteral("A1")), QStringLiteral("Zenvaro"));
    EXPECT_EQ(cell(xml, QStringLiteral("A2")), QStringLiteral("DEMO OTEL"));
    EXPECT_NE(cell(xml, QStringLiteral("I1")), QStringLiteral("<none>"));
    EXPECT_NE(cell(xml, QStringLiteral("I2")), QStringLiteral("<none>"));
    EXPECT_EQ(cell(xml, QStringLiteral("A3")), QStringLiteral("Satış/Rapor: Aralık"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"A3:I3\"/>"))) << xml.toStdString();
    // Captions, then the rows typed: texts as texts, numbers as numbers.
    EXPECT_EQ(cell(xml, QStringLiteral("A5")), QStringLiteral("KODU"));
    EXPECT_EQ(cell(xml, QStringLiteral("A6")), QStringLiteral("A1"));
    EXPECT_EQ(cell(xml, QStringLiteral("D6")), QStringLiteral("Çay \"demlik\""));
    // ADET is written as a number cell without a t= type attribute, unlike the text cells.
    EXPECT_EQ(cell(xml, QStringLiteral("E6")), QStringLiteral("3"));
    EXPECT_FALSE(attributesOf(xml, QStringLiteral("E6")).contains(QStringLiteral("t=")));
    // Numbers keep a decimal point even though the default locale writes a comma.
    EXPECT_EQ(cell(xml, QStringLiteral("F6")), QStringLiteral("12.5"));
    EXPECT_EQ(cell(xml, QStringLiteral("H6")), QStringLiteral("1234.5"));
    EXPECT_EQ(cell(xml, QStringLiteral("A7")), QStringLiteral("B2"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cols>"))) << "widths fitted";
    // Kept closed as the station asks; nothing else left in the folder.
    EXPECT_TRUE(user.openedFiles().isEmpty());
    EXPECT_EQ(QDir(programFolder() + QStringLiteral("EXPORT")).entryList(QDir::Files),
              QStringList{QStringLiteral("SatışRapor Aralık.xlsx")});

    // With the switch at 0, the same export opens the written file through the user stub.
    SetStationParam(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("0"));
    ExportDataSet(sales, title);
    EXPECT_EQ(user.openedFiles(), QStringList{path});
}

TEST_F(SpreadsheetExportTest, ThirtyVisibleFieldsOfFortyPutTheDateInAD1)
{
    // Forty int columns are made, of which only F1 to F30 stay visible. Thirty columns end at AD,
    // so the date lands in AD1, the title merge spans A3:AD3 and nothing lands in AE5.
    QStringList columns;
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("F%1 int").arg(i);
    exec(QStringLiteral("CREATE TABLE GENIS (") + columns.join(u',') + QLatin1Char(')'));
    exec(QStringLiteral("INSERT INTO GENIS (F1, F40) VALUES (1, 40)"));
    data::TDDSet& wide = rows(QStringLiteral("SELECT * FROM GENIS"));
    for (int i = 31; i <= 40; ++i)
        wide.fieldByName(QStringLiteral("F%1").arg(i)).setVisible(false);
    const QString xml = sheetXml(ExportDataSet(wide, QStringLiteral("Geniş")));
    EXPECT_NE(cell(xml, QStringLiteral("AD1")), QStringLiteral("<none>"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"A3:AD3\"/>")));
    EXPECT_EQ(cell(xml, QStringLiteral("AD5")), QStringLiteral("F30"));
    EXPECT_EQ(cell(xml, QStringLiteral("AE5")), QStringLiteral("<none>"));
}

TEST_F(SpreadsheetExportTest, DatesAreWrittenAsDatesAndNullsAsEmptyCells)
{
    exec(QStringLiteral("CREATE TABLE GUNLER (ID int, TARIH datetime)"));
    exec(QStringLiteral("INSERT INTO GUNLER VALUES (1, '2026-12-13')"));
    exec(QStringLiteral("INSERT INTO GUNLER VALUES (2, '2026-12-13 18:00')"));
    exec(QStringLiteral("INSERT INTO GUNLER VALUES (3, NULL)"));
    const QString xml = sheetXml(ExportDataSet(rows(QStringLiteral("SELECT * FROM GUNLER ORDER BY ID")), QStringLiteral("Günler")));
    // Date cells hold day counts from this epoch. A time of 18:00 adds 18/24 = 0.75 of a day.
    const qint64 serial = QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13));
    EXPECT_EQ(cell(xml, QStringLiteral("B6")), QString::number(serial));
    EXPECT_EQ(cell(xml, QStringLiteral("B7")).toDouble(), serial + 0.75);
    // A day and a moment of a day look different: two date formats.
    EXPECT_NE(attributesOf(xml, QStringLiteral("B6")), attributesOf(xml, QStringLiteral("B7")));
    // The NULL date of row 3 leaves B8 without a value, while A8 still holds the ID.
    EXPECT_EQ(cell(xml, QStringLiteral("B8")), QStringLiteral("<none>"));
    EXPECT_EQ(cell(xml, QStringLiteral("A8")), QStringLiteral("3"));
}

TEST_F(SpreadsheetExportTest, TheDetailExportTakesEveryFieldOnTheZenvaroSheet)
{
    addSale(QStringLiteral("A1"), QStringLiteral("G"), QStringLiteral("X"), QStringLiteral("Çay"), 3, 12.5, 0.18);
    data::TDDSet& sales = rows();
    sales.fieldByName(QStringLiteral("SIRA")).setVisible(false);
    // The detail export ignores visibility, so SIRA still fills A5 and the ten columns make the
    // title merge A3:J3.
    const QString path = ExportDetailDataSet(sales, QStringLiteral("Detay"));
    const QString workbook = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/workbook.xml")).value_or(""));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Zenvaro\"")));
    const QString xml = sheetXml(path);
    EXPECT_EQ(cell(xml, QStringLiteral("A5")), QStringLiteral("SIRA"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"A3:J3\"/>")));
}

TEST_F(SpreadsheetExportTest, TheCsvFileStartsAtTheCurrentRowAndQuotesEveryItem)
{
    for (int i = 1; i <= 12; ++i)
        addSale(QStringLiteral("K%1").arg(i), QStringLiteral("G"), QStringLiteral("X"), i == 11 ? QStringLiteral("a\"b;ş") : QStringLiteral("Ürün"), i, i, 0);
    data::TDDSet& sales = rows();
    // The CSV starts at the current record, so record 10 of 12 writes rows 10, 11 and 12 after the
    // header.
    sales.setRecNo(10);
    // The extensions of the given name are dropped and the rest is upper-cased, so Satis.rpr.xls
    // becomes SATIS.csv in the same folder.
    const QString written = WriteCsv(AppFolder(QStringLiteral("Export")) + QStringLiteral("Satis.rpr.xls"), sales);
    EXPECT_EQ(written, programFolder() + QStringLiteral("Export/SATIS.csv"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QStringList lines = CodePage::decode(bytes, CodePage::Id::Windows1254).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 3 + 1) << lines.join(u'|').toStdString();   // header, rows 10 to 12, and the end of the last line
    // Every item is quoted and followed by a semicolon, the last one included.
    EXPECT_EQ(lines[0], QStringLiteral("\"SIRA\";\"KODU\";\"GRUP\";\"ALT\";\"ADI\";\"ADET\";\"TUTAR\";\"KDV\";\"FIYAT\";\"Font\";"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"10\";\"K10\";"))) << lines[1].toStdString();
    // Quotes and semicolons inside a value are written unchanged, with no doubling.
    EXPECT_TRUE(lines[2].contains(QStringLiteral(";\"a\"b;ş\";"))) << lines[2].toStdString();
    EXPECT_TRUE(bytes.contains("\xfe")) << "ş in Windows-1254";
    EXPECT_EQ(lines[4], QString());

    // The station may ask for CSV instead of a workbook.
    SetStationParam(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("1"));
    EXPECT_EQ(ExportDataSet(sales, QStringLiteral("Satış")), programFolder() + QStringLiteral("EXPORT/SATIŞ.csv"));
}

TEST_F(SpreadsheetExportTest, AFailedOrCancelledExportLeavesNothingBehind)
{
    addSale(QStringLiteral("A1"), QStringLiteral("G"), QStringLiteral("X"), QStringLiteral("Çay"), 3, 12.5, 0.18);
    data::TDDSet& sales = rows();
    // Cancelled: no workbook, no partial file.
    EXPECT_EQ(ExportDataSet(sales, QStringLiteral("Iptal"), [](int, int) { return false; }), QString());
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("EXPORT")).entryList(QDir::Files).isEmpty());

    // A workbook in the way that cannot be replaced: the error names it, the old file stays.
    QDir(programFolder()).mkpath(QStringLiteral("EXPORT/Kilitli.xlsx"));
    try {
        ExportDataSet(sales, QStringLiteral("Kilitli"));
        ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("Kilitli.xlsx"))) << error.text().toStdString();
    }
    EXPECT_TRUE(QFileInfo(programFolder() + QStringLiteral("EXPORT/Kilitli.xlsx")).isDir());
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("EXPORT/Kilitli.xlsx.part")));
}

} // namespace
} // namespace kb::test
