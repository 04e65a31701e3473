/*
 * Runs the auto-layout report from a text list template under Tsr through to a PDF. PdfView takes
 * the place of the preview: it exports the host report and keeps its design for inspection. The
 * fixture seeds one company row and three orders in two groups, and each test writes the template
 * it needs. The checks cover object geometry and formats, page orientation and size, the order of
 * the PDF's text, the design files saved under FR3, errors for a template without a detail line or
 * a missing template, and ReadTemplateLayout called directly on lines.
 */
#include "BandedFixture.h"

#include "banded/AutoLayout.h"
#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "core/ProgramFolder.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kb::test {
namespace {

using namespace banded;

// Shows a report by writing it to a PDF, as the command line does.
class PdfView : public FastReportView {
public:
    explicit PdfView(QString path) : path(std::move(path)) {}
    // Instead of showing the report, it exports the host's report as a PDF to path and stores
    // host.fr in design, so tests can inspect the layout after the run.
    void preview(TFFastReport3& host) override
    {
        ok = host.exportTo(ExportFormat::Pdf, path);
        design = host.fr;
    }
    QString path;
    // ok stays false when preview is never reached, and the refused-template test relies on that.
    bool ok = false;
    ReportDesign design;
};

// A field of the given width: "[" + text padded + "]".
QString field(const QString& text, int width) { return QLatin1Char('[') + text.leftJustified(width - 2) + QLatin1Char(']'); }

class AutoLayoutTest : public BandedTest {
protected:
    AutoLayoutTest()
    {
        // The view is installed for the fixture's lifetime and removed again in the destructor.
        setFastReportView(&view);
        exec(QStringLiteral("INSERT INTO OTEL (OTEL, ODASAYI, KISISAYI, UNVAN) VALUES ('DENIZ OTEL', 20, 40, 'Deniz')"));
        // There are three orders: group A has 10 and 20.5, totalling 30.50, and group B has 30, so
        // the grand total is 60.50.
        addOrder(1, QStringLiteral("A"), QStringLiteral("Ali"), 10);
        addOrder(2, QStringLiteral("A"), QStringLiteral("Veli"), 20.5);
        addOrder(3, QStringLiteral("B"), QStringLiteral("Ayşe"), 30);
    }
    ~AutoLayoutTest() override { setFastReportView(nullptr); }

    // A list template whose customer column is Width wide: NO (10), GRUP (10), MUSTERI, TUTAR (29).
    void writeTemplate(int customerWidth)
    {
        // The detail line is a braced run of bracket fields with widths 10, 10, customerWidth and
        // 29. A width of 90 therefore gives 139 characters. The first test checks that ^GRUP
        // becomes the group band's condition and $TUTAR gets a SUM total.
        const QString detail = QLatin1Char('{') + field(QStringLiteral("+NO"), 10) + field(QStringLiteral("^GRUP"), 10)
                             + field(QStringLiteral("MUSTERI"), customerWidth) + field(QStringLiteral("$TUTAR"), 29) + QLatin1Char('}');
        // The heading is blank padding as long as the detail line, with each caption placed where
        // its field starts. The fields start at 1 (after the brace), 11, 21 and 21+width, so a
        // width of 90 puts "Tutar" at 111.
        QString heading = QString(detail.size(), QLatin1Char(' '));
        heading.replace(1, 2, QStringLiteral("No"));
        heading.replace(11, 4, QStringLiteral("Grup"));
        heading.replace(21, 7, QStringLiteral("Müşteri"));
        heading.replace(21 + customerWidth, 5, QStringLiteral("Tutar"));
        QDir(dir.path()).mkpath(QStringLiteral("Tsr"));
        // The template's lines are a title, a blank line, the heading, a dashed rule and the
        // detail line.
        ASSERT_TRUE(reports::WriteTextLines(programFile(QStringLiteral("Tsr/SIPARIS.LST")),
                                            {QStringLiteral("   Sipariş Listesi"), QString(), heading, QString(60, QLatin1Char('-')), detail}));
    }

    PdfView view{file(QStringLiteral("auto.pdf"))};
};

TEST_F(AutoLayoutTest, ColumnsAddingUpTo139StayPortraitAndScaleToTheWidth)
{
    writeTemplate(90);
    // The user code is printed in the footer after "Yetkili:".
    sdm().UserCode = QStringLiteral("S");
    RunAutoLayoutReport(QStringLiteral("SIPARIS.LST"), &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    ASSERT_TRUE(view.ok);
    ReportDesign& design = view.design;
    EXPECT_FALSE(design.findPage(QStringLiteral("Page1"))->landscape);
    // The usable width 718 loses three 3-point gaps and is spread over 139 characters: 709/139 ≈
    // 5.10. The widths are then 51, 51, 459 and 148, which sum to 709.
    const double scale = (718.0 - 3 * 3) / 139;
    const double widths[] = {std::round(10 * scale), std::round(10 * scale), std::round(90 * scale), std::round(29 * scale)};
    double x = 0;
    for (int k = 0; k < 4; ++k) {
        const ReportObject* value = design.findObject(QStringLiteral("Alan%1").arg(k + 1));
        ASSERT_NE(value, nullptr);
        // Each field sits at y 2 with height 15, and x advances by the width plus the 3-point gap,
        // giving 0, 54, 108 and 570.
        EXPECT_EQ(value->rect, QRectF(x, 2, widths[k], 15)) << k;
        x += widths[k] + 3;
    }
    EXPECT_EQ(design.findObject(QStringLiteral("Baslik3"))->text, QStringLiteral("Müşteri"));
    EXPECT_EQ(design.findObject(QStringLiteral("Baslik3"))->fill, QColor(128, 0, 0));
    EXPECT_EQ(design.findObject(QStringLiteral("Alan4"))->display.format, QStringLiteral("%2.2f"));
    // NO holds whole numbers, so it is shown as plain text, while TUTAR gets a two-decimal format.
    EXPECT_EQ(design.findObject(QStringLiteral("Alan1"))->display.kind, DisplayFormat::Kind::Text);  // a whole number
    EXPECT_EQ(design.findObject(QStringLiteral("Toplam4"))->text, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    EXPECT_EQ(design.findObject(QStringLiteral("GToplam1"))->display.format, QStringLiteral("%2.2f"));
    EXPECT_EQ(design.findBand(QStringLiteral("GroupHeader1"))->condition, QStringLiteral("frDB.\"GRUP\""));
    EXPECT_EQ(design.findObject(QStringLiteral("Memo1"))->text, QStringLiteral("Sipariş Listesi"));

    const QString text = pdfText(view.path);
    EXPECT_EQ(pdfPages(view.path), 1);
    // A width of 595 points is A4 portrait.
    EXPECT_TRUE(pdfPageSize(view.path).startsWith(QStringLiteral("595")));
    QStringList order = {QStringLiteral("Zenvaro"), QStringLiteral("DENIZ OTEL"), QStringLiteral("Sipariş Listesi"),
                         QStringLiteral("Müşteri"), QStringLiteral("Ali"), QStringLiteral("Veli"), QStringLiteral("30.50"),
                         QStringLiteral("Ayşe"), QStringLiteral("30.00"), QStringLiteral("60.50"), QStringLiteral("Yetkili:S")};
    // Each expected text is searched from the previous hit, so their order on the page is checked,
    // not just that they are present.
    qsizetype at = 0;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " in\n" << text.toStdString();
        at = found;
    }
    // The layout is kept as the template's design, and the template design made once.
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/SIPARIS.FR3"))));
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/Sablon.FR3"))));
    // The saved design reloads with the same number of objects as the design that was run.
    EXPECT_EQ(LoadDesignFile(programFile(QStringLiteral("FR3/SIPARIS.FR3"))).design.objectCount(), design.objectCount());
}

TEST_F(AutoLayoutTest, ColumnsAddingUpTo140TurnThePageToLandscape)
{
    writeTemplate(91);
    RunAutoLayoutReport(QStringLiteral("SIPARIS.LST"), &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    ASSERT_TRUE(view.ok);
    EXPECT_TRUE(view.design.findPage(QStringLiteral("Page1"))->landscape);
    // Width 91 gives 140 characters, which turns the page to landscape with a usable width of
    // 1060: 1051/140 ≈ 7.51, so the customer column is round(683.15) = 683.
    const double scale = (1060.0 - 3 * 3) / 140;
    EXPECT_EQ(view.design.findObject(QStringLiteral("Alan3"))->rect.width(), std::round(91 * scale));
    // 842 by 595 points is A4 landscape.
    EXPECT_TRUE(pdfPageSize(view.path).startsWith(QStringLiteral("842 x 595"))) << pdfPageSize(view.path).toStdString();
    EXPECT_TRUE(pdfText(view.path).contains(QStringLiteral("Ayşe")));
}

// A template whose detail line is missing (or not between braces) lays out
// nothing: it is refused rather than printed as pages of headings.
TEST_F(AutoLayoutTest, ATemplateWithoutADetailLineIsRefused)
{
    QDir(dir.path()).mkpath(QStringLiteral("Tsr"));
    // Neither of the two lines contains a braced detail run.
    ASSERT_TRUE(reports::WriteTextLines(programFile(QStringLiteral("Tsr/BOS.LST")),
                                        {QStringLiteral("Liste"), QStringLiteral("[NO ] [MUSTERI  ]")}));
    try {
        RunAutoLayoutReport(QStringLiteral("BOS.LST"), &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
        // ADD_FAILURE lets the test continue, so the checks below the catch still run.
        ADD_FAILURE() << "no refusal";
    } catch (const reports::TextReportError& error) {
        EXPECT_TRUE(error.text().endsWith(QStringLiteral("BOS.LST: Şablonda detay satırı yok"))) << error.text().toStdString();
    }
    // Nothing was exported and no design file was saved for the refused template.
    EXPECT_FALSE(view.ok);
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("FR3/BOS.FR3"))));
}

TEST_F(AutoLayoutTest, TitlesAndColumnsComeFromTheTemplate)
{
    struct Case {
        QStringList lines;
        QString title;
    };
    // In each case with more than one line, the first line, trimmed, becomes the title, even when
    // a later line has braces. A lone line gives no title.
    const Case cases[] = {
        {{QStringLiteral("  Müşteri listesi  "), QStringLiteral("{[ADI ]}")}, QStringLiteral("Müşteri listesi")},
        {{QStringLiteral("Satış Analizi"), QStringLiteral("Gelir Raporu {x}")}, QStringLiteral("Satış Analizi")},
        {{QStringLiteral("R A P O R U"), QStringLiteral(">>>>>>>>>"), QStringLiteral("REPORT 2")}, QStringLiteral("R A P O R U")},
        {{QStringLiteral("Başlık yok")}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTemplateLayout(c.lines, nullptr).title, c.title) << c.lines.join('|').toStdString();

    // The first field resolves to MUSTERI from the query's columns, and the captions come from the
    // heading line by position.
    const TemplateLayout layout = ReadTemplateLayout(
        {QString(), QString(), QStringLiteral(" Kod    Tutar      Oran"), QString(),
         QStringLiteral("{[_.01 ][~3TUTAR:N][|1ORAN]}")},
        &query(QStringLiteral("SELECT NO, MUSTERI FROM SIPARIS")));
    ASSERT_EQ(layout.columns.size(), 3);
    EXPECT_EQ(layout.columns.at(0).fieldName, QStringLiteral("MUSTERI"));
    EXPECT_EQ(layout.columns.at(0).caption, QStringLiteral("Kod"));
    EXPECT_EQ(layout.columns.at(1).fieldName, QStringLiteral("TUTAR"));
    EXPECT_EQ(layout.columns.at(1).displayFormat, QStringLiteral("###,###.###"));
    EXPECT_TRUE(layout.columns.at(1).totalled);
    EXPECT_EQ(layout.columns.at(1).alignment, QStringLiteral("Right"));
    EXPECT_EQ(layout.columns.at(2).displayFormat, QStringLiteral("###,###.#"));
    EXPECT_FALSE(layout.columns.at(2).totalled);
    // "[|1ORAN]" is eight characters, brackets included, and that is the column's width.
    EXPECT_EQ(layout.columns.at(2).width, 8);
}

TEST_F(AutoLayoutTest, AMissingTemplateIsNamed)
{
    try {
        RunAutoLayoutReport(QStringLiteral("YOK.LST"), nullptr);
        FAIL() << "no error";
    } catch (const reports::TextReportError& error) {
        // The message names the full native path the template was expected at under Tsr.
        EXPECT_EQ(error.text(), QDir::toNativeSeparators(programFolder() + QStringLiteral("Tsr/YOK.LST")) + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
}

} // namespace
} // namespace kb::test
