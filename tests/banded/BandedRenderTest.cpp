/*
 * Runs banded reports from start to finish. Each test fills the fixture tables and builds or takes
 * a design on a TFFastReport3 host. It then binds datasets to numbered slots and checks either the
 * pages from preparePages or an exported file read back. Covered cases include the default design
 * with report context, the logo picture, master rows with details across pages, key matching
 * between master and detail, group totals, problem reports for broken expressions, and each export
 * format. Checks that depend on order search with indexOf from the previous hit, so each expected
 * piece must come after the one before it.
 */
#include "BandedFixture.h"
#include "../reports/ZipMember.h"

#include "banded/DefaultDesign.h"
#include "banded/Exports.h"
#include "banded/FastReportRuns.h"
#include "reports/ReportTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace kb::test {
namespace {

using namespace banded;

// A one-page design: the bands given, on A4 portrait.
ReportDesign designOf(QList<Band> bands)
{
    // Only the page name and bands are set; size and orientation keep the DesignPage defaults.
    ReportDesign design;
    DesignPage page;
    page.name = QStringLiteral("Page1");
    page.bands = std::move(bands);
    design.pages << page;
    return design;
}

ReportObject numeric(ReportObject memo)
{
    // The memo is taken by value and returned changed. With "%2.2f" and the "," separator, 30
    // prints as "30,00", the form the group test expects.
    memo.display.kind = DisplayFormat::Kind::Numeric;
    memo.display.format = QStringLiteral("%2.2f");
    memo.display.decimalSeparator = QStringLiteral(",");
    return memo;
}

class BandedRenderTest : public BandedTest {
protected:
    // Renders to a PDF and returns its text.
    QString renderPdf(TFFastReport3& host, const QString& name = QStringLiteral("out.pdf"))
    {
        // On failure the problems list is printed, so a refused export shows why. pdfText still
        // reads the path and returns empty text if no file was written.
        EXPECT_TRUE(host.exportTo(ExportFormat::Pdf, file(name))) << host.problems.join('\n').toStdString();
        return pdfText(file(name));
    }
};

TEST_F(BandedRenderTest, TheDefaultDesignShowsTheHotelTheConditionsTheUserAndThePages)
{
    // The OTEL row supplies the hotel name that the default design's title shows.
    exec(QStringLiteral("INSERT INTO OTEL (OTEL, ODASAYI, KISISAYI, UNVAN) VALUES ('DENIZ OTEL', 20, 40, 'Deniz')"));
    for (int no = 1; no <= 3; ++no)
        addOrder(no, QStringLiteral("A"), QStringLiteral("Müşteri %1").arg(no), no * 10);
    TFFastReport3 host;
    // A new host starts from the default design, whose master band reads frDB; bind slot 1
    // supplies that dataset here.
    EXPECT_EQ(host.fr.findBand(QStringLiteral("MasterData1"))->dataSet, QStringLiteral("frDB"));
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    sdm().UserFullName = QStringLiteral("Ayşe Kaya");
    ReportConditionsText = QStringLiteral(" Koşullar : GRUP: A .. B, ");
    // ApplyReportContext puts the current globals into the host's design, so the global can be
    // cleared right away. The rendered text still holds it, and clearing keeps it from reaching
    // later tests.
    ApplyReportContext(host);
    ReportConditionsText.clear();

    const QString text = renderPdf(host);
    EXPECT_EQ(pdfPages(file(QStringLiteral("out.pdf"))), 1);
    // A width of 595 points is A4 portrait.
    EXPECT_TRUE(pdfPageSize(file(QStringLiteral("out.pdf"))).startsWith(QStringLiteral("595"))) << pdfPageSize(file(QStringLiteral("out.pdf"))).toStdString();
    // "Sayfa 1 / 1" proves that both the page number and the total page count were filled in.
    for (const QString& expected : {QStringLiteral("DENIZ OTEL"), QStringLiteral("Koşullar : GRUP: A .. B,"), QStringLiteral("Ayşe Kaya"),
                                    QStringLiteral("Sayfa 1 / 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    EXPECT_TRUE(host.problems.isEmpty()) << host.problems.join('\n').toStdString();
}

TEST_F(BandedRenderTest, TheLogoFillsThePictureObjectsOnlyWhenItExists)
{
    TFFastReport3 host;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("PictureLogo");
    picture.rect = QRectF(0, 0, 40, 20);
    QImage designed(4, 4, QImage::Format_RGB32);
    designed.fill(Qt::blue);
    QByteArray designedBytes;
    QBuffer buffer(&designedBytes);
    buffer.open(QIODevice::WriteOnly);
    designed.save(&buffer, "PNG");
    picture.picture = designedBytes;
    // The blue PNG goes into the default design's ReportTitle1 under the name PictureLogo, the
    // object the logo replaces.
    host.fr.findBand(QStringLiteral("ReportTitle1"))->objects << picture;

    // Without the logo file the designed picture stays.
    ApplyReportContext(host);
    // No LOGO/logo.jpg exists under the program folder yet, so the designed bytes stay unchanged.
    EXPECT_EQ(host.fr.findObject(QStringLiteral("PictureLogo"))->picture, designedBytes);

    QDir(dir.path()).mkpath(QStringLiteral("LOGO"));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::green);
    // The green logo is written as a JPEG and context is applied again; this time the file exists
    // and replaces the picture.
    ASSERT_TRUE(logo.save(programFile(QStringLiteral("LOGO/logo.jpg")), "JPG"));
    ApplyReportContext(host);
    const QList<Page> pages = host.preparePages();
    ASSERT_FALSE(pages.isEmpty());
    int green = 0;
    for (const PageItem& item : pages.first().items)
        green += item.kind == PageItem::Kind::Image && item.image.pixelColor(1, 1).green() > 200 && item.image.pixelColor(1, 1).blue() < 60 ? 1 : 0;
    EXPECT_EQ(green, 1);
}

TEST_F(BandedRenderTest, MasterRowsCarryTheirDetailRowsAcrossPagesWithExactTotals)
{
    // TUTAR is no * 10, so the total is 10 × (1 + … + 40) = 10 × 820 = 8200. Each order has two
    // lines, giving 80 detail rows.
    for (int no = 1; no <= 40; ++no) {
        addOrder(no, QStringLiteral("A"), QStringLiteral("Müşteri%1").arg(no), no * 10);
        addLine(no, QStringLiteral("U%1-a").arg(no), no, 1);
        addLine(no, QStringLiteral("U%1-b").arg(no), 1, 2);
    }
    TFFastReport3 host;
    Band pageHeader = band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 0, 20);
    pageHeader.objects << memo(QStringLiteral("Baslik"), QStringLiteral("Siparişler"));
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 40, 20, QStringLiteral("frDB"));
    master.objects << memo(QStringLiteral("No"), QStringLiteral("[frDB.\"NO\"] [frDB.\"MUSTERI\"]"));
    Band detail = band(BandKind::DetailData, QStringLiteral("DetailData1"), 60, 18, QStringLiteral("frDB2"));
    detail.objects << memo(QStringLiteral("Urun"), QStringLiteral("[Line#]. [frDB2.\"URUN\"] x [frDB2.\"ADET\"]"), 40);
    Band footer = band(BandKind::ColumnFooter, QStringLiteral("Footer1"), 80, 20);
    footer.objects << memo(QStringLiteral("Toplam"), QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)]"))
                   << memo(QStringLiteral("Sayi"), QStringLiteral("Satır: [COUNT(DetailData1)]"), 300);
    Band pageFooter = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 100, 20);
    pageFooter.objects << memo(QStringLiteral("Sayfa"), QStringLiteral("Sayfa [Page#]/[TotalPages#]"));
    host.fr = designOf({pageHeader, master, detail, footer, pageFooter});
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    host.bind(2, &query(QStringLiteral("SELECT * FROM SATIR")));
    // The dataset at index 1, SATIR here, is tied to frDB: a line belongs to the order whose NO
    // equals its SIPNO.
    host.data().at(1).relate(QStringLiteral("frDB"), {QStringLiteral("NO")}, {QStringLiteral("SIPNO")});

    const QString text = renderPdf(host);
    const int pages = pdfPages(file(QStringLiteral("out.pdf")));
    // The 40 master rows of 20 points plus 80 detail rows of 18 take 800 + 1440 = 2240 points.
    // That is more than two A4 pages of about 842 each, so at least three pages.
    EXPECT_GE(pages, 3);
    // The page header is drawn on every page, so its title occurs once per page.
    EXPECT_EQ(text.count(QStringLiteral("Siparişler")), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 1/%1").arg(pages)));
    // TotalPages# holds the final count already on page 1 as well as on the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1/%1").arg(pages)));
    QStringList order;
    // Rows 1 to 16 alone take 16 × (20 + 2 × 18) = 896 points, more than one page, so row 17 lies
    // past a page break. Line# restarts at 1 under each master row, and ADET of the first line
    // equals the order number.
    for (int no : {1, 2, 17, 40})
        order << QStringLiteral("%1 Müşteri%1").arg(no) << QStringLiteral("1. U%1-a x %1").arg(no) << QStringLiteral("2. U%1-b x 1").arg(no);
    qsizetype at = 0;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " after " << at << " in\n" << text.toStdString();
        at = found;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam: 8200")));
    EXPECT_TRUE(text.contains(QStringLiteral("Satır: 80")));
    EXPECT_TRUE(host.problems.isEmpty()) << host.problems.join('\n').toStdString();
}

// The detail rows of each master row, as the preview's pages hold them.
QStringList detailLines(TFFastReport3& host)
{
    // Collects the text of every item on every prepared page in drawing order. With text memos
    // only, this gives the report's lines.
    QStringList lines;
    for (const Page& page : host.preparePages())
        for (const PageItem& item : page.items)
            lines << item.text;
    return lines;
}

TEST_F(BandedRenderTest, DetailRowsFollowTheirMasterByTheKeysTextAndAfterTheRowsChange)
{
    addOrder(5, QStringLiteral("A"), QStringLiteral("Beş"), 1);
    addOrder(12, QStringLiteral("A"), QStringLiteral("OnIki"), 1);
    addLine(5, QStringLiteral("b1"), 1, 1);
    addLine(12, QStringLiteral("o1"), 1, 1);
    addLine(5, QStringLiteral("b2"), 1, 1);
    TFFastReport3 host;
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 0, 20, QStringLiteral("frDB"));
    master.objects << memo(QStringLiteral("Ad"), QStringLiteral("[frDB.\"MUSTERI\"]"));
    Band detail = band(BandKind::DetailData, QStringLiteral("DetailData1"), 20, 18, QStringLiteral("frDB2"));
    detail.objects << memo(QStringLiteral("Urun"), QStringLiteral("- [frDB2.\"URUN\"]"));
    host.fr = designOf({master, detail});
    // The relation is set once, before any binding, and the expected results show that it holds
    // for each dataset later bound to slot 2. K is the detail key compared with the master's NO.
    host.data().at(1).relate(QStringLiteral("frDB"), {QStringLiteral("NO")}, {QStringLiteral("K")});

    // The key matches as its text reads: a number, its text, a whole float; not "05" or "5.5".
    struct Case {
        const char* key;
        QStringList expected;
    } cases[] = {
        {"SIPNO", {QStringLiteral("Beş"), QStringLiteral("- b1"), QStringLiteral("- b2"), QStringLiteral("OnIki"), QStringLiteral("- o1")}},
        {"CAST(SIPNO AS NVARCHAR(10))", {QStringLiteral("Beş"), QStringLiteral("- b1"), QStringLiteral("- b2"), QStringLiteral("OnIki"), QStringLiteral("- o1")}},
        {"CAST(SIPNO AS FLOAT)", {QStringLiteral("Beş"), QStringLiteral("- b1"), QStringLiteral("- b2"), QStringLiteral("OnIki"), QStringLiteral("- o1")}},
        {"'0' + CAST(SIPNO AS NVARCHAR(10))", {QStringLiteral("Beş"), QStringLiteral("OnIki")}},
        {"SIPNO + 0.5", {QStringLiteral("Beş"), QStringLiteral("OnIki")}},
    };
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case builds its own query with K computed in a different type. ORDER BY URUN fixes
        // the detail order as b1, b2, o1, so each expected list is exact: order 5 owns b1 and b2,
        // order 12 owns o1.
        data::TDDSet& lines = query(QStringLiteral("SELECT URUN, %1 AS K FROM SATIR ORDER BY URUN").arg(QLatin1String(c.key)));
        host.bind(2, &lines);
        EXPECT_EQ(detailLines(host), c.expected);
    }

    // The same datasets opened again over changed rows: the next report shows the new ones.
    data::TDDSet& lines = query(QStringLiteral("SELECT URUN, SIPNO AS K FROM SATIR ORDER BY URUN"));
    host.bind(2, &lines);
    // Five lines: two master rows plus three detail rows.
    EXPECT_EQ(detailLines(host).size(), 5);
    exec(QStringLiteral("DELETE FROM SATIR WHERE URUN = 'b1'"));
    addLine(12, QStringLiteral("o2"), 1, 1);
    lines.eNotClrCT = true;  // keep the statement over the close
    // The host stays bound to the same object. Closing and opening it reruns the kept SELECT,
    // which now has b1 gone and o2 added under order 12.
    lines.close();
    lines.open();
    EXPECT_EQ(detailLines(host), (QStringList{QStringLiteral("Beş"), QStringLiteral("- b2"), QStringLiteral("OnIki"),
                                              QStringLiteral("- o1"), QStringLiteral("- o2")}));
}

TEST_F(BandedRenderTest, GroupsCloseWithTheirOwnTotalsEvenAcrossPages)
{
    addOrder(1, QStringLiteral("A"), QStringLiteral("a1"), 10);
    addOrder(2, QStringLiteral("A"), QStringLiteral("a2"), 20);
    for (int no = 3; no <= 82; ++no)
        addOrder(no, QStringLiteral("B"), QStringLiteral("b%1").arg(no), 1.5);
    addOrder(83, QStringLiteral("C"), QStringLiteral("c1"), 5);
    TFFastReport3 host;
    Band header = band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 0, 20);
    // A new group starts whenever GRUP changes between rows; sorting by NO keeps each group's rows
    // together.
    header.condition = QStringLiteral("frDB.\"GRUP\"");
    header.objects << memo(QStringLiteral("GMemo"), QStringLiteral("Grup [frDB.\"GRUP\"]"));
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 20, 18, QStringLiteral("frDB"));
    master.objects << memo(QStringLiteral("Ad"), QStringLiteral("[frDB.\"MUSTERI\"]"));
    Band groupFooter = band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 40, 20);
    // The numeric format applies to every value in the memo, so the count prints as "2,00" too.
    groupFooter.objects << numeric(memo(QStringLiteral("Ara"), QStringLiteral("Ara toplam [frDB.\"GRUP\"]: [SUM(<frDB.\"TUTAR\">,MasterData1)] ([COUNT(MasterData1)])"), 0, 400));
    Band footer = band(BandKind::ColumnFooter, QStringLiteral("Footer1"), 60, 20);
    footer.objects << numeric(memo(QStringLiteral("Genel"), QStringLiteral("Genel toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)]"), 0, 400));
    host.fr = designOf({header, master, groupFooter, footer});
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));

    const QString text = renderPdf(host);
    // The 83 master rows of 18 points, plus group headers and footers, fill more than one page but
    // fit on two.
    EXPECT_EQ(pdfPages(file(QStringLiteral("out.pdf"))), 2);
    QStringList order = {QStringLiteral("Grup A"), QStringLiteral("a2"), QStringLiteral("Ara toplam A: 30,00 (2,00)"),
                         QStringLiteral("Grup B"), QStringLiteral("b82"), QStringLiteral("Ara toplam B: 120,00 (80,00)"),
                         QStringLiteral("Grup C"), QStringLiteral("c1"), QStringLiteral("Ara toplam C: 5,00 (1,00)"),
                         QStringLiteral("Genel toplam: 155,00")};
    qsizetype at = 0;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " in\n" << text.toStdString();
        at = found;
    }
    // Group B continues onto the second page without repeating its header, so only three headers
    // appear.
    EXPECT_EQ(text.count(QStringLiteral("Grup ")), 3);
}

TEST_F(BandedRenderTest, ABrokenExpressionIsNamedAndTheRestIsDrawn)
{
    addOrder(1, QStringLiteral("A"), QStringLiteral("Ali"), 10);
    TFFastReport3 host;
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 0, 20, QStringLiteral("frDB"));
    // The first memo must still draw. The others refer to a missing field, a missing dataset, a
    // division by NO - 1 = 0 for order 1, and a missing data band.
    master.objects << memo(QStringLiteral("Iyi"), QStringLiteral("Ad: [frDB.\"MUSTERI\"]"))
                   << memo(QStringLiteral("Alan"), QStringLiteral("[frDB.\"YOK\"]"), 200)
                   << memo(QStringLiteral("Veri"), QStringLiteral("[frDB7.\"NO\"]"), 300)
                   << memo(QStringLiteral("Bolum"), QStringLiteral("[frDB.\"TUTAR\" / (frDB.\"NO\" - 1)]"), 400)
                   << memo(QStringLiteral("Toplam"), QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData9)]"), 500);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = QRectF(600, 0, 40, 16);
    // These bytes are not an image that any decoder can read.
    picture.picture = QByteArray("not an image");
    master.objects << picture;
    host.fr = designOf({master});
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS")));

    const QString text = renderPdf(host);
    EXPECT_TRUE(text.contains(QStringLiteral("Ad: Ali")));
    // Each problem names the object and its text, and the list is compared in this exact order.
    EXPECT_EQ(host.problems, (QStringList{
                                 QStringLiteral("Alan: [frDB.\"YOK\"]: frDB.\"YOK\": no such field"),
                                 QStringLiteral("Veri: [frDB7.\"NO\"]: frDB7: no such dataset"),
                                 QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData9)]: MasterData9: no such data band"),
                                 QStringLiteral("Picture1: the picture is not an image"),
                                 QStringLiteral("Bolum: [frDB.\"TUTAR\" / (frDB.\"NO\" - 1)]: division by zero"),
                             }));
}

TEST_F(BandedRenderTest, EveryExportDrawsFromThePages)
{
    // "Ali; Veli" contains the CSV separator, so the CSV export must quote it.
    addOrder(1, QStringLiteral("A"), QStringLiteral("Ali; Veli"), 12.5);
    addOrder(2, QStringLiteral("A"), QStringLiteral("Ayşe"), 7);
    TFFastReport3 host;
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 0, 20, QStringLiteral("frDB"));
    master.objects << memo(QStringLiteral("No"), QStringLiteral("[frDB.\"NO\"]"), 0, 50)
                   << memo(QStringLiteral("Ad"), QStringLiteral("[frDB.\"MUSTERI\"]"), 100)
                   << memo(QStringLiteral("Tutar"), QStringLiteral("[frDB.\"TUTAR\"]"), 400, 80);
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("BarCode1");
    code.text = QStringLiteral("K-[frDB.\"NO\"]");
    code.rect = QRectF(500, 0, 150, 20);
    master.objects << code;
    host.fr = designOf({master});
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));

    const QList<Page> pages = host.preparePages();
    ASSERT_EQ(pages.size(), 1);
    // Start, "K", "-", "1", check and stop: six symbols of three bars and the stop's fourth.
    int bars = 0;
    for (const PageItem& item : pages.first().items)
        bars += item.kind == PageItem::Kind::Rectangle && item.fill == QColor(Qt::black) && item.rect.top() < 50 ? 1 : 0;
    EXPECT_EQ(bars, 3 * 6 + 1);

    struct Case {
        ExportFormat format;
        const char* name;
        QStringList expected;
    };
    const Case cases[] = {
        {ExportFormat::Csv, "out.csv", {QStringLiteral("1;\"Ali; Veli\";12.5\nK-1\n2;Ayşe;7\nK-2\n")}},
        {ExportFormat::Text, "out.txt", {QStringLiteral("Ali; Veli"), QStringLiteral("Ayşe")}},
        {ExportFormat::Html, "out.html", {QStringLiteral("<div class=\"page\""), QStringLiteral(">Ayşe</div>")}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(host.exportTo(c.format, file(QString::fromLatin1(c.name)))) << c.name;
        QFile out(file(QString::fromLatin1(c.name)));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(out.readAll());
        for (const QString& expected : c.expected)
            EXPECT_TRUE(content.contains(expected)) << c.name << ": " << expected.toStdString() << " in\n" << content.toStdString();
    }
    ASSERT_TRUE(host.exportTo(ExportFormat::Xlsx, file(QStringLiteral("out.xlsx")))) << host.problems.join('\n').toStdString();
    // An xlsx file is a zip archive whose strings may sit in the sheet or in the shared strings
    // part. Both parts are joined before searching, and the number must be stored as the value
    // 12.5.
    const QByteArray sheet = ZipMember(file(QStringLiteral("out.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray())
                           + ZipMember(file(QStringLiteral("out.xlsx")), QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray());
    EXPECT_TRUE(sheet.contains("Ayşe")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<v>12.5</v>")) << sheet.toStdString();
    // The PNG export writes one file per page named from the base "page", here page-1.png.
    ASSERT_TRUE(host.exportTo(ExportFormat::Png, file(QStringLiteral("page"))));
    // 794 × 1123 pixels is A4 at 96 dots per inch.
    EXPECT_EQ(QImage(file(QStringLiteral("page-1.png"))).size(), QSize(794, 1123));

    // A path in a folder that does not exist cannot be written. exportTo returns false and
    // problems names the file.
    EXPECT_FALSE(host.exportTo(ExportFormat::Csv, file(QStringLiteral("no/such/folder/out.csv"))));
    EXPECT_EQ(host.problems.value(0), file(QStringLiteral("no/such/folder/out.csv")) + QStringLiteral(": the file cannot be written."));
}

} // namespace
} // namespace kb::test
