// Pictures of the standard form for a person to look at: written only when
// the environment variable KB_FORMS_SCREENSHOTS names a folder.
#include "FormsFixture.h"

#include "data/TDDSet.h"
#include "forms/TFStdDev.h"
#include "grid/GridCardView.h"
#include "grid/GridControl.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabBar>

using namespace kb;
using namespace kb::forms;

namespace {

// Fixture that builds one standard form with a detail table and tabs, then saves pictures of it;
// every test is skipped when no folder is named.
class FormScreenshotTest : public kb::test::FormsTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("KB_FORMS_SCREENSHOTS");
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_FORMS_SCREENSHOTS is not set";
        // Forty guests give the list enough rows to fill the window; the six KISIHAR rows below
        // all belong to guest 2, the record that the record and detail pictures select.
        fillGuests(40);
        exec(QStringLiteral("CREATE TABLE KISIHAR (KISIHARID INT NOT NULL PRIMARY KEY, KISIID INT, ACIKLAMA NVARCHAR(40), TUTAR FLOAT)"));
        for (int i = 1; i <= 6; ++i)
            exec(QStringLiteral("INSERT INTO KISIHAR VALUES (%1, 2, 'Harcama %1', %2)").arg(i).arg(i * 12.5));
        // The FORMLAR row is written before the form is created so its captions, tabs over ODANO
        // and master–detail link KISIHAR.KISIID to KISILER.ID are read at creation; DBASLIK
        // carries a :ADI placeholder for the detail caption.
        defineForm(QStringLiteral("FKISI"),
                   QStringLiteral("LBASLIK, KBASLIK, DBASLIK, KAYITSAYFASIAKTIF, TARIHALANI, TABALAN, TABS, DETAYTABLO, DETAYKEY, MASTERKEY"),
                   QStringLiteral("'Kişiler', 'Kişi Kartı', 'Harcamalar : :ADI', 1, 'TARIH', 'ODANO', '101\r\n102\r\n103', "
                                  "'KISIHAR', 'KISIID', 'ID'"));
        form_ = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        // A fixed size keeps the pictures comparable between runs, and processEvents lets the
        // resize and first paint happen before any grab.
        form_->resize(900, 560);
        QApplication::processEvents();
    }
    void grab(const char* name)
    {
        // Pending layout and paint events are flushed first so the picture shows the state left by
        // the previous action.
        QApplication::processEvents();
        // Files are named forms-<name>.png inside the chosen folder, so each run overwrites the
        // pictures of the one before.
        const QString path = QDir(folder_).filePath(QStringLiteral("forms-%1.png").arg(QString::fromLatin1(name)));
        // A failed save marks the test failed, but the remaining pictures are still taken.
        EXPECT_TRUE(form_->grab().save(path)) << path.toStdString();
    }

    QString folder_;
    std::unique_ptr<TFStdDev> form_;
};

TEST_F(FormScreenshotTest, Pages)
{
    grab("list");
    form_->listDataSet().setRecNo(2);
    form_->action(QStringLiteral("AYenile"))->trigger();
    grab("record");
    // The record page left the list in a changed state; cancelling returns it to browse before the
    // detail page is opened for the same record.
    form_->listDataSet().cancel();
    form_->showPage(FormPage::List);
    form_->listDataSet().setRecNo(2);
    form_->action(QStringLiteral("ADetay"))->trigger();
    grab("detail");
}

TEST_F(FormScreenshotTest, GroupedListWithFooters)
{
    // A descendant gives its columns their sums.
    std::vector<grid::GridColumn> columns = form_->listView().columns();
    for (grid::GridColumn& column : columns) {
        if (column.fieldName == QLatin1String("TUTAR"))
            column.summary = grid::SummaryKind::Sum;
        if (column.fieldName == QLatin1String("ADI"))
            column.summary = grid::SummaryKind::Count;
    }
    form_->listView().setColumns(columns);
    form_->action(QStringLiteral("AGruplama"))->trigger();
    form_->listView().groupBy(QStringLiteral("ODANO"));
    form_->action(QStringLiteral("AAltBilgi"))->trigger();
    form_->listView().expandAll();
    grab("grouped");
}

TEST_F(FormScreenshotTest, FilterRowInUse)
{
    form_->listView().setFilterRowText(QStringLiteral("ADI"), QStringLiteral("KISI 01"));
    form_->action(QStringLiteral("AGFilitre"))->trigger();
    grab("filter");
}

TEST_F(FormScreenshotTest, CardView)
{
    // The card view is handed to the grid as a second level, bound to the same data source as the
    // list.
    auto* cards = new grid::GridCardView;
    cards->setObjectName(QStringLiteral("CardView"));
    cards->setDataSource(form_->dsDBG);
    cards->setRows({{{{QStringLiteral("ODANO"), 90}, {QStringLiteral("TUTAR")}}},
                    {{{QStringLiteral("ADI")}}},
                    {{{QStringLiteral("TARIH")}}}});
    cards->setCardWidth(200);
    form_->cxStdGrid->addLevel(QStringLiteral("L2"), cards);
    // Hiding the table level L1 leaves only the cards in the picture.
    form_->cxStdGrid->setLevelVisible(QStringLiteral("L1"), false);
    grab("cards");
}

} // namespace
