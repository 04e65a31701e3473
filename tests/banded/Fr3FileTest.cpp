/*
 * Drives the FR3 design reader and writer and the renderer from the outside. ReadDesign turns XML
 * bytes into a LoadedDesign, which holds the design's pages, bands and objects plus a list of
 * warnings. WriteDesign turns a design back into bytes, and SaveDesignFile and LoadDesignFile do
 * the same through a file. Several tests read, write and read again, then compare, so the written
 * form must stay the same after one round. RenderReport lays a design out into a PageList, and the
 * tests check what lands on each page and where.
 */
#include "BandedFixture.h"

#include "banded/DefaultDesign.h"
#include "banded/Fr3File.h"
#include "banded/Paginator.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

namespace kb::test {
namespace {

using namespace banded;

// A landscape page with one master band holding a numeric memo, with an escaped quote and line
// break, and a chart; it also carries attributes the reader keeps without using. The leading data
// page makes two pages in all.
const QByteArray kSiteDesign = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.7" ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <Datasets><item DataSet="frDB" DataSetName="frDB"/></Datasets>
  <Variables><item Name=" Rapor"/><item Name="SQLD" Value="'SELECT * FROM SATIR'"/></Variables>
  <TfrxDataPage Name="Data" Height="1000" Width="1000"/>
  <TfrxReportPage Name="Page1" Orientation="poLandscape" PaperWidth="297" PaperHeight="210" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10" Columns="1">
    <TfrxMasterData Name="MasterData1" Height="18.9" Top="60" Width="1046" DataSet="frDB" DataSetName="frDB" RowCount="0" KeepTogether="True">
      <TfrxMemoView Name="Memo4" Left="3.78" Top="0" Width="120" Height="18.9" Font.Charset="162" Font.Color="128" Font.Height="-11" Font.Name="Tahoma" Font.Style="1" Frame.Typ="15" HAlign="haRight" DisplayFormat.FormatStr="%2.2f" DisplayFormat.Kind="fkNumeric" Text="[frDB.&#34;TUTAR&#34;]&#13;&#10;satır"/>
      <TfrxChartView Name="Chart1" Left="200" Top="0" Width="100" Height="18"><TfrxChartSeries Name="Series1"/></TfrxChartView>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";

class Fr3FileTest : public BandedTest {};

TEST_F(Fr3FileTest, ASiteDesignIsReadAndItsUnknownPartsSurviveSaving)
{
    const LoadedDesign loaded = ReadDesign(kSiteDesign, QStringLiteral("Site.FR3"));
    const ReportDesign& design = loaded.design;
    ASSERT_EQ(design.pages.size(), 2);
    // The data page counts as a page, so the report page sits at index 1.
    EXPECT_TRUE(design.pages.at(0).dataPage);
    const DesignPage& page = design.pages.at(1);
    EXPECT_TRUE(page.landscape);
    EXPECT_DOUBLE_EQ(page.paperWidth, 297);
    ASSERT_EQ(page.bands.size(), 1);
    EXPECT_EQ(page.bands.at(0).dataSet, QStringLiteral("frDB"));
    const ReportObject& memo = page.bands.at(0).objects.at(0);
    // The &#34; and &#13;&#10; entities in the attribute are expected back as a quote and a CR LF
    // pair.
    EXPECT_EQ(memo.text, QStringLiteral("[frDB.\"TUTAR\"]\r\nsatır"));
    EXPECT_EQ(memo.font.family, QStringLiteral("Tahoma"));
    // Font.Height -11 is expected as 8.25 points, which equals 11 × 72 / 96.
    EXPECT_DOUBLE_EQ(memo.font.pointSize, 8.25);
    EXPECT_TRUE(memo.font.bold);
    // Font.Color 128 is expected as red 128, green 0, blue 0.
    EXPECT_EQ(memo.font.color, QColor(128, 0, 0));
    EXPECT_EQ(memo.frame.sides, 15);
    // HAlign haRight sets only the horizontal part; the vertical part is expected to come out as
    // top.
    EXPECT_EQ(memo.alignment, Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(memo.display.format, QStringLiteral("%2.2f"));
    // The value is expected without the single quotes that surround it in the file.
    EXPECT_EQ(design.variableText(QStringLiteral("SQLD")), QStringLiteral("SELECT * FROM SATIR"));
    // The chart gets a warning of its own. The unused attributes go on one line as
    // Element.Attribute, in name order.
    EXPECT_EQ(loaded.warnings,
              (QStringList{QStringLiteral("TfrxChartView \"Chart1\": kept but not drawn"),
                           QStringLiteral("Kept but not used: TfrxMasterData.KeepTogether, TfrxMemoView.Font.Charset, "
                                          "TfrxReport.ScriptLanguage, TfrxReport.ScriptText.Text, TfrxReport.Version, "
                                          "TfrxReportPage.Columns")}));

    // Each kept-but-unused attribute, and the chart with its series child, must appear in the
    // written XML, with entities escaped as in the source.
    const QByteArray saved = WriteDesign(design);
    for (const char* part : {"ScriptText.Text=\"begin&#13;&#10;end.\"", "KeepTogether=\"True\"", "Font.Charset=\"162\"",
                             "<TfrxChartSeries Name=\"Series1\"", "<TfrxChartView Name=\"Chart1\""})
        EXPECT_TRUE(saved.contains(part)) << part << "\n" << saved.toStdString();
    // Reading the written bytes and writing them again must give the same bytes and the same
    // warnings, so a second save changes nothing.
    const LoadedDesign again = ReadDesign(saved, QStringLiteral("Site.FR3"));
    EXPECT_EQ(WriteDesign(again.design), saved);
    EXPECT_EQ(again.warnings, loaded.warnings);
}

TEST_F(Fr3FileTest, DamagedDesignsAreRefusedWithTheFileThePlaceAndTheReason)
{
    struct Case {
        QByteArray xml;
        QString message;
    };
    // Each case pairs input bytes with the whole expected message. XML syntax errors give a line
    // and column. Out-of-range sizes name the page or the object instead. A missing PaperHeight
    // shows as 297 and a missing Height as 0, so defaults are filled in before sizes are checked.
    const Case cases[] = {
        {kSiteDesign.left(kSiteDesign.indexOf("<TfrxChartView")), QStringLiteral("Bad.FR3: line 9, column 6: Premature end of document.")},
        {"<html><body/></html>", QStringLiteral("Bad.FR3: the file holds no report design (TfrxReport)")},
        {" \n", QStringLiteral("Bad.FR3: the file is empty")},
        {"<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"-5\"/></TfrxReport>",
         QStringLiteral("Bad.FR3: page P: the paper size -5 x 297 mm cannot be used")},
        {"<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData Name=\"M\"><TfrxMemoView Name=\"Memo9\" Width=\"-1\"/>"
         "</TfrxMasterData></TfrxReportPage></TfrxReport>",
         QStringLiteral("Bad.FR3: Memo9: the size -1 x 0 cannot be used")},
        {"<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMemoView Name=\"A\" Text=\"x\"></TfrxReportPage></TfrxReport>",
         QStringLiteral("Bad.FR3: line 1, column 86: Opening and ending tag mismatch.")},
    };
    // ReadDesign must throw DesignFileError; returning normally fails the case.
    for (const Case& c : cases) {
        try {
            ReadDesign(c.xml, QStringLiteral("Bad.FR3"));
            ADD_FAILURE() << "no error for " << c.xml.left(60).toStdString();
        } catch (const DesignFileError& error) {
            EXPECT_EQ(error.text(), c.message);
        }
    }
}

TEST_F(Fr3FileTest, SavingWritesAWholeNewFileOrLeavesTheOldOne)
{
    const QString path = file(QStringLiteral("Liste.FR3"));
    SaveDesignFile(DefaultDesign(), path);
    ReportDesign changed = DefaultDesign();
    changed.findObject(QStringLiteral("Memo1"))->text = QStringLiteral("Yeni başlık");
    // Saving over an existing design replaces its content.
    SaveDesignFile(changed, path);
    EXPECT_EQ(LoadDesignFile(path).design.findObject(QStringLiteral("Memo1"))->text, QStringLiteral("Yeni başlık"));
    // Only the design itself matches Liste*, so the two saves leave no side file next to it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Liste*")}, QDir::Files), QStringList{QStringLiteral("Liste.FR3")});

    // A path that cannot take the file leaves what stands there.
    QDir(dir.path()).mkdir(QStringLiteral("Klasor.FR3"));
    // A directory under the target name makes the save fail. The message starts with the path, and
    // the reason follows in parentheses.
    try {
        SaveDesignFile(DefaultDesign(), file(QStringLiteral("Klasor.FR3")));
        ADD_FAILURE() << "no error";
    } catch (const DesignFileError& error) {
        EXPECT_TRUE(error.text().startsWith(file(QStringLiteral("Klasor.FR3")) + QStringLiteral(": the design cannot be written ("))) << error.text().toStdString();
    }
    // The directory must still stand after the failed save.
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Klasor.FR3"))).isDir());
}

TEST_F(Fr3FileTest, PicturesAreKeptAndDrawnAsImages)
{
    // An 8 × 4 red PNG, saved into memory, gives the picture bytes to embed.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ReportDesign design = DefaultDesign();
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("PictureLogo");
    picture.rect = QRectF(500, 0, 80, 40);
    picture.picture = png;
    design.findBand(QStringLiteral("ReportTitle1"))->objects << picture;
    // After being written and read back, the picture must keep its exact PNG bytes.
    const ReportDesign again = ReadDesign(WriteDesign(design), QStringLiteral("P.FR3")).design;
    ReportDesign copy = again;
    ASSERT_NE(copy.findObject(QStringLiteral("PictureLogo")), nullptr);
    EXPECT_EQ(copy.findObject(QStringLiteral("PictureLogo"))->picture, png);

    ReportData data;
    PageList pages;
    // With empty data the report must render without problems. The first page must then hold one
    // image item whose top-left pixel is red, which is the logo.
    const RenderOutcome outcome = RenderReport(again, data, pages);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join('\n').toStdString();
    int images = 0;
    for (const PageItem& item : pages.pages.value(0).items)
        images += item.kind == PageItem::Kind::Image && item.image.pixelColor(0, 0) == QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(images, 1);
}

TEST_F(Fr3FileTest, AMasterBandOfSeveralColumnsPutsItsRowsSideBySide)
{
    // Two lines of three 100-pixel columns fit on a page of 120 pixels.
    const QByteArray xml = R"(<TfrxReport><TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="31.75" LeftMargin="5" RightMargin="0" TopMargin="0" BottomMargin="0">
<TfrxMasterData Name="MasterData1" Top="20" Height="50" RowCount="8" Columns="3" ColumnWidth="100" ColumnGap="10"><TfrxMemoView Name="N" Left="4" Top="0" Width="90" Height="20" Text="[Line#]"/></TfrxMasterData>
<TfrxReportSummary Name="S" Top="100" Height="20"><TfrxMemoView Name="E" Left="0" Top="0" Width="90" Height="20" Text="son"/></TfrxReportSummary>
</TfrxReportPage></TfrxReport>)";
    const LoadedDesign loaded = ReadDesign(xml, QStringLiteral("Cols.FR3"));
    EXPECT_TRUE(loaded.warnings.isEmpty()) << loaded.warnings.join('\n').toStdString();
    const ReportDesign again = ReadDesign(WriteDesign(loaded.design), QStringLiteral("Cols.FR3")).design;
    const Band& band = again.pages.at(0).bands.at(0);
    EXPECT_EQ(band.columns, 3);
    EXPECT_DOUBLE_EQ(band.columnWidth, 100);
    EXPECT_DOUBLE_EQ(band.columnGap, 10);

    ReportData data;
    PageList pages;
    RenderReport(again, data, pages);
    // Eight rows in lines of three need three lines. Only two 50-pixel lines fit in the 120-pixel
    // page, so the third line and the summary go to page two.
    ASSERT_EQ(pages.pages.size(), 2);
    // Item lefts are measured from the 5 mm margin plus the memo's own Left of 4. A first-column
    // row therefore reads 0, and the summary's memo, at Left 0, reads -4.
    const double left = 5 * kPixelsPerMillimetre + 4;
    const auto placed = [&](int page) {
        QStringList found;
        for (const PageItem& item : pages.pages.at(page).items)
            found << QStringLiteral("%1@%2,%3").arg(item.text).arg(qRound(item.rect.left() - left)).arg(qRound(item.rect.top()));
        return found;
    };
    // Columns step by ColumnWidth plus ColumnGap, 100 + 10 = 110, and lines step by the band
    // height of 50. Tops start at 0 on each page.
    EXPECT_EQ(placed(0), (QStringList{"1@0,0", "2@110,0", "3@220,0", "4@0,50", "5@110,50", "6@220,50"}));
    // The summary goes below the unfinished line, on the left edge of the page.
    EXPECT_EQ(placed(1), (QStringList{"7@0,0", "8@110,0", "son@-4,50"}));
}

TEST_F(Fr3FileTest, ADesignOfTenThousandObjectsLoadsAndDraws)
{
    QByteArray xml = "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"ReportTitle1\" Height=\"1000\">";
    // Memo i sits at column i % 100 and row i / 100 of a 7 × 10 grid, so 100 rows fill the title's
    // 1000 exactly. For example, memo 250 goes to Left 350, Top 20 with text 0.
    for (int i = 0; i < 10000; ++i)
        xml += QStringLiteral("<TfrxMemoView Name=\"M%1\" Left=\"%2\" Top=\"%3\" Width=\"7\" Height=\"10\" Text=\"%4\"/>")
                   .arg(i).arg((i % 100) * 7).arg((i / 100) * 10).arg(i % 10).toUtf8();
    xml += "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    QElapsedTimer timer;
    timer.start();
    const LoadedDesign loaded = ReadDesign(xml, QStringLiteral("Big.FR3"));
    EXPECT_EQ(loaded.design.objectCount(), 10000);
    ReportData data;
    PageList pages;
    const RenderOutcome outcome = RenderReport(loaded.design, data, pages);
    EXPECT_EQ(outcome.pageCount, 1);
    // Each memo must become exactly one page item on the single page.
    EXPECT_EQ(pages.pages.value(0).items.size(), 10000);
}

} // namespace
} // namespace kb::test
