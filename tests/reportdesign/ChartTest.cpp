// The chart of a query report (output "&5 Grafik Çiz"), from a small table.
#include "DesignerFixture.h"

#include "data/TDDSet.h"
#include "reportdesign/DesignerRules.h"
#include "reportdesign/TFGrafik.h"
#include "reports/QueryReportRun.h"
#include "reports/ReportWindowsSetup.h"
#include "reports/TextReportHost.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace kb::test {
namespace {

using reports::TFGrafik;

// Creates CIRO with three rows and opens a query on them ordered by TARIH. Each test then builds a
// TFGrafik on that open query.
class ChartTest : public DesignerTest {
protected:
    ChartTest()
    {
        exec(QStringLiteral("CREATE TABLE CIRO (TARIH datetime, ODA nvarchar(10), TUTAR float, ADET int)"));
        exec(QStringLiteral("INSERT INTO CIRO VALUES ('04.01.2026', '101', 100, 1)"));
        exec(QStringLiteral("INSERT INTO CIRO VALUES ('04.02.2026', '102', 50, 2)"));
        exec(QStringLiteral("INSERT INTO CIRO VALUES ('04.02.2026', '101', 70, 3)"));
        query.setConnection(&sdm().DB);
        query.setCommandText(QStringLiteral("SELECT TARIH, ODA, TUTAR, ADET FROM CIRO ORDER BY TARIH"));
        query.open();
    }

    static QList<qreal> barValues(TFGrafik& chart)
    {
        // series().value(0) gives null when there are no series, and the cast gives null for a
        // pie, so the result is an empty list. Only the first bar set is read.
        auto* bars = qobject_cast<QBarSeries*>(chart.DBChart1->chart()->series().value(0));
        QList<qreal> values;
        if (bars)
            for (int i = 0; i < bars->barSets().first()->count(); ++i)
                values << bars->barSets().first()->at(i);
        return values;
    }
    static QList<qreal> pieValues(TFGrafik& chart)
    {
        auto* pie = qobject_cast<QPieSeries*>(chart.DBChart1->chart()->series().value(0));
        QList<qreal> values;
        if (pie)
            for (const QPieSlice* slice : pie->slices())
                values << slice->value();
        return values;
    }

    data::TDDSet query;
};

TEST_F(ChartTest, DatesGiveBarsAndOtherFieldsAPie)
{
    TFGrafik chart(query);
    chart.show();
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("Grafik"));
    // Only TARIH and ODA are offered for X, and TUTAR and ADET for Y, with TUTAR chosen first.
    ASSERT_EQ(chart.cbXFields->count(), 2);
    EXPECT_EQ(chart.cbXFields->itemText(0), QStringLiteral("TARIH"));
    EXPECT_EQ(chart.cbXFields->itemText(1), QStringLiteral("ODA"));
    ASSERT_EQ(chart.cbYFields->count(), 2);
    EXPECT_EQ(chart.cbYFields->currentText(), QStringLiteral("TUTAR"));

    EXPECT_EQ(chart.seriesKind(), TFGrafik::SeriesKind::Bar);
    // A date field on X gives one bar per row, in query order.
    EXPECT_EQ(barValues(chart), (QList<qreal>{100, 50, 70}));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.DBChart1->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    // The second row with a repeated date label gets " (2)", so the two bars keep separate
    // categories.
    EXPECT_EQ(axis->categories(), (QStringList{QStringLiteral("01 Nis"), QStringLiteral("02 Nis"), QStringLiteral("02 Nis (2)")}));
    EXPECT_FALSE(chart.DBChart1->chart()->legend()->isVisible());
    auto* bars = qobject_cast<QBarSeries*>(chart.DBChart1->chart()->series().value(0));
    EXPECT_EQ(bars->barSets().first()->color(), QColor(0, 128, 255));
    DesignerTest::shoot(chart, QStringLiteral("chart-bars.png"));

    // With ODA on X, the chart becomes a pie with one slice per row and a legend on the right.
    chart.cbXFields->setCurrentText(QStringLiteral("ODA"));
    EXPECT_EQ(chart.seriesKind(), TFGrafik::SeriesKind::Pie);
    EXPECT_EQ(pieValues(chart), (QList<qreal>{100, 50, 70}));
    EXPECT_TRUE(chart.DBChart1->chart()->legend()->isVisible());
    EXPECT_EQ(chart.DBChart1->chart()->legend()->alignment(), Qt::AlignRight);
    // Changing Y redraws with ADET's values 1, 2 and 3.
    chart.cbYFields->setCurrentText(QStringLiteral("ADET"));
    EXPECT_EQ(pieValues(chart), (QList<qreal>{1, 2, 3}));
}

TEST_F(ChartTest, TheSummaryTabSumsYByX)
{
    TFGrafik chart(query);
    chart.show();
    chart.cbXFields->setCurrentText(QStringLiteral("ODA"));
    // The summary tab sums Y per X value: room 101 gives 100+70 = 170 and room 102 gives 50. Going
    // back to tab 0 brings back the three detail slices.
    chart.tcDetayOzet->setCurrentIndex(1);
    EXPECT_EQ(chart.seriesKind(), TFGrafik::SeriesKind::Pie);
    EXPECT_EQ(pieValues(chart), (QList<qreal>{170, 50}));
    DesignerTest::shoot(chart, QStringLiteral("chart-pie-summary.png"));
    chart.tcDetayOzet->setCurrentIndex(0);
    EXPECT_EQ(pieValues(chart).size(), 3);
}

TEST(ChartSummarySqlTest, TheOuterOrderGoesAndTheNamesAreBracketed)
{
    // The outer ORDER BY is dropped before the query becomes the TBL1 subquery, and the column
    // names are bracketed.
    EXPECT_EQ(reports::ChartSummarySql(QStringLiteral("SELECT ODA, TUTAR FROM CIRO ORDER BY TARIH"), QStringLiteral("ODA"),
                                       QStringLiteral("TUTAR")),
              QStringLiteral("SELECT [ODA],SUM([TUTAR]) AS [TUTAR] FROM (SELECT ODA, TUTAR FROM CIRO) AS TBL1 GROUP BY [ODA]"));
    // An ORDER BY inside a nested subquery is kept; only the outer one goes.
    EXPECT_EQ(reports::ChartSummarySql(QStringLiteral("SELECT A, B FROM (SELECT TOP 5 A, B FROM T ORDER BY B) X"), QStringLiteral("A"),
                                       QStringLiteral("B")),
              QStringLiteral("SELECT [A],SUM([B]) AS [B] FROM (SELECT A, B FROM (SELECT TOP 5 A, B FROM T ORDER BY B) X) AS TBL1 GROUP BY [A]"));
}

TEST_F(ChartTest, PrintingAsksFirstAndDrawsTheChartOnThePage)
{
    TFGrafik chart(query);
    chart.show();
    // The confirmation is refused, so the button only asks its question. The page is then printed
    // by calling print directly.
    user.answerConfirm(false);
    QTest::mouseClick(chart.btnYazdir, Qt::LeftButton);
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")});

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(chart.print(printer));
    // A PDF larger than 1000 bytes shows the chart was drawn, and the margins must come out as 5
    // mm on each side.
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 1000);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(5, 5, 5, 5));
}

TEST_F(ChartTest, OutputKindFourOfAQueryReportOpensTheChart)
{
    InstallReportWindows();
    bool opened = false;
    // The chart opens as a modal dialog. The handler checks it chose bars for TARIH and closes it
    // with done(0), so the report run returns.
    onNextModal([&opened](QDialog& dialog) {
        if (auto* chart = qobject_cast<TFGrafik*>(&dialog)) {
            opened = chart->seriesKind() == TFGrafik::SeriesKind::Bar;
            chart->done(0);
        }
    });
    RunQueryReportSql(QStringLiteral("CIRO.RPR"), QStringLiteral("SELECT TARIH, TUTAR FROM CIRO"), 4, QStringLiteral("Ciro"));
    EXPECT_TRUE(opened);
    // Clears the text report host so that it does not reach later tests.
    setTextReportHost(nullptr);
}

} // namespace
} // namespace kb::test
