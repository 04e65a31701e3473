// Pictures of the grid for a person to look at: written only when the
// environment variable KB_GRID_SCREENSHOTS names a folder.
#include "ServicesFixture.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "grid/GridCardView.h"
#include "grid/GridControl.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"
#include "grid/GridServerLink.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace kb;
using namespace kb::grid;

namespace {

// Names are cycled over the 32 rows by i % 16, so each appears twice.
const char* const kNames[] = {"AHMET YILMAZ", "AYŞE KAYA", "MEHMET DEMİR", "FATMA ÇELİK", "ALİ ŞAHİN", "ZEYNEP YILDIZ",
                              "MUSTAFA ÖZTÜRK", "EMİNE AYDIN", "HASAN ÖZDEMİR", "HATİCE ARSLAN", "JOHN SMITH",
                              "ANNA MÜLLER", "İBRAHİM KOÇ", "ELİF KURT", "OSMAN ÖZKAN", "MERVE ŞİMŞEK"};
// Agencies are cycled by i % 3.
const char* const kAgencies[] = {"TURKUAZ TUR", "ATLAS SEYAHAT", "WALK-IN"};

class GridScreenshotTest : public kb::test::ServicesTest {
protected:
    // Builds and fills the table and opens a list dataset over it; gtest runs this constructor
    // before SetUp, so it runs even for a skipped test.
    GridScreenshotTest()
    {
        exec(QStringLiteral("CREATE TABLE MISAFIRLISTE (ID INT NOT NULL PRIMARY KEY, ODANO NVARCHAR(10), SIRA INT, "
                            "ADI NVARCHAR(40), CITARIHI DATETIME, COUTTARIHI DATETIME, CISAATI DATETIME, MKARTNO NVARCHAR(20), "
                            "ACENTA NVARCHAR(30), KISI INT, TUTAR MONEY)"));
        // Row i gets ODANO 101 + (i*7) % 40 (i = 6 gives 103), SIRA 1 or 2, CITARIHI i % 9 days
        // after a fixed day and COUTTARIHI 2 to 6 days after that, and CISAATI at hour 12 + i % 8.
        // MKARTNO is filled only when i % 3 == 0 (i = 3 gives 400111), so card holders all share
        // the first agency. KISI runs 1 to 3 and TUTAR is 1250.5 times 1 to 4 (i = 2 gives
        // 3751.5).
        for (int i = 0; i < 32; ++i) {
            const QDate in = QDate(2026, 3, 1).addDays(i % 9);
            exec(QStringLiteral("INSERT INTO MISAFIRLISTE VALUES (%1, N'%2', %3, N'%4', '%5', '%6', '1899-12-30 %7:30:00.000', %8, N'%9', %10, %11)")
                     .arg(i + 1)
                     .arg(101 + (i * 7) % 40)
                     .arg(1 + i % 2)
                     .arg(QString::fromUtf8(kNames[i % 16]))
                     .arg(in.toString(QStringLiteral("MM.dd.yyyy")), in.addDays(2 + i % 5).toString(QStringLiteral("MM.dd.yyyy")))
                     .arg(12 + i % 8)
                     .arg(i % 3 == 0 ? QStringLiteral("N'%1'").arg(400000 + i * 37) : QStringLiteral("NULL"))
                     .arg(QString::fromLatin1(kAgencies[i % 3]))
                     .arg(1 + i % 3)
                     .arg(1250.5 * (1 + i % 4)));
        }
        // The list reads MISAFIRLISTE ordered by ODANO with eTop set to 1000.
        list.setConnection(&sdm().DB);
        list.eTableName = QStringLiteral("MISAFIRLISTE");
        list.eOrder = QStringLiteral("ODANO");
        list.eTop = QStringLiteral("1000");
        using db::FieldType;
        const std::pair<const char*, const char*> labels[] = {
            {"ODANO", "Oda No"}, {"SIRA", "Sıra"}, {"ADI", "Adı Soyadı"}, {"CITARIHI", "Giriş Tarihi"},
            {"COUTTARIHI", "Çıkış Tarihi"}, {"CISAATI", "Giriş Saati"}, {"MKARTNO", "Kart No"}, {"ACENTA", "Acenta"},
            {"KISI", "Kişi"}, {"TUTAR", "Tutar"}};
        // ID exists as a dataset field but is hidden, and the column list in setUpTable does not
        // name it.
        list.addField(QStringLiteral("ID"), FieldType::Integer).setVisible(false);
        list.addField(QStringLiteral("ODANO"), FieldType::String, 10);
        list.addField(QStringLiteral("SIRA"), FieldType::Integer);
        list.addField(QStringLiteral("ADI"), FieldType::String, 40);
        list.addField(QStringLiteral("CITARIHI"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        list.addField(QStringLiteral("COUTTARIHI"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        list.addField(QStringLiteral("CISAATI"), FieldType::DateTime).setDisplayFormat(QStringLiteral("HH:MM"));
        list.addField(QStringLiteral("MKARTNO"), FieldType::String, 20);
        list.addField(QStringLiteral("ACENTA"), FieldType::String, 30);
        list.addField(QStringLiteral("KISI"), FieldType::Integer);
        list.addField(QStringLiteral("TUTAR"), FieldType::Currency).setDisplayFormat(QStringLiteral("#,##0.00"));
        // Labels are set only after every field has been added, since fieldByName needs the field
        // to exist.
        for (const auto& [field, label] : labels)
            list.fieldByName(QString::fromLatin1(field)).setDisplayLabel(QString::fromUtf8(label));
        list.open();
        source.setDataSet(&list);
    }

    // The card station's rule: a guest holding a card number is tinted.
    static QColor holdsCard(const data::DataSet& set, int record)
    {
        // A NULL or empty MKARTNO gives the invalid QColor, which leaves the row untinted; any
        // other value tints it.
        const QVariant number = set.valueAt(record, set.fieldByName(QStringLiteral("MKARTNO")));
        return number.isNull() || number.toString().isEmpty() ? QColor() : QColor(255, 222, 206);
    }

    // Names the view DBG, binds it to the shared source and gives it an explicit column list in
    // the order of the widths below.
    void setUpTable(GridTableView& view)
    {
        view.setObjectName(QStringLiteral("DBG"));
        view.setDataSource(&source);
        const std::pair<const char*, int> widths[] = {{"ODANO", 55}, {"SIRA", 31},      {"ADI", 120}, {"CITARIHI", 90},
                                                      {"COUTTARIHI", 90}, {"CISAATI", 70}, {"MKARTNO", 83}, {"ACENTA", 110},
                                                      {"KISI", 45},  {"TUTAR", 90}};
        std::vector<GridColumn> columns;
        for (const auto& [field, width] : widths) {
            GridColumn column;
            column.fieldName = QString::fromLatin1(field);
            column.width = width;
            // MKARTNO is masked, so the pictures show asterisks rather than card numbers.
            column.masked = column.fieldName == QLatin1String("MKARTNO");
            // TUTAR and KISI are summed and ADI counted, which gives the footer and the group
            // footers something to show.
            if (column.fieldName == QLatin1String("TUTAR") || column.fieldName == QLatin1String("KISI"))
                column.summary = SummaryKind::Sum;
            if (column.fieldName == QLatin1String("ADI"))
                column.summary = SummaryKind::Count;
            columns.push_back(column);
        }
        view.setColumns(columns);
        view.setRowColour(&GridScreenshotTest::holdsCard);
        view.setRowStyles(QColor(Qt::white), QColor(242, 246, 252));
    }

    static void save(QWidget& widget, const QString& name)
    {
        // Lets pending layout and paint events run first, so the grab shows the settled widget.
        QApplication::processEvents();
        const QString path = QDir(QString::fromLocal8Bit(qgetenv("KB_GRID_SCREENSHOTS"))).filePath(name);
        // The failure message names the path that could not be written.
        ASSERT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    void SetUp() override
    {
        // Without the variable every test is skipped; otherwise the folder is made along with any
        // missing parents.
        if (qEnvironmentVariableIsEmpty("KB_GRID_SCREENSHOTS"))
            GTEST_SKIP() << "KB_GRID_SCREENSHOTS names no folder";
        QDir().mkpath(QString::fromLocal8Bit(qgetenv("KB_GRID_SCREENSHOTS")));
    }

    // source is declared after list, so it is destroyed first and does not outlive the dataset it
    // points at.
    data::TDDSet list;
    data::DataSource source;
};

TEST_F(GridScreenshotTest, GroupedListWithFooters)
{
    GridTableView view;
    setUpTable(view);
    view.resize(900, 520);
    view.show();
    view.setGroupByBoxVisible(true);
    view.setFooterVisible(true);
    view.setGroupFootersVisible(true);
    view.groupBy(QStringLiteral("ACENTA"));
    // ACENTA has three values and no NULLs, so there are three group rows; the third is closed to
    // show a collapsed group beside open ones.
    view.rows().collapse(view.model().index(2, 0));
    save(view, QStringLiteral("grid-grouped.png"));
}

TEST_F(GridScreenshotTest, FilterRowInUse)
{
    GridTableView view;
    setUpTable(view);
    // With the link, the filter row texts below reopen the list filtered on the server.
    GridServerLink link(view, list, QStringLiteral("1000"));
    view.resize(900, 420);
    view.show();
    view.setFilterRowText(QStringLiteral("ADI"), QStringLiteral("a"));
    view.setFilterRowText(QStringLiteral("KISI"), QStringLiteral("2"));
    // Two plain clicks leave ODANO descending; the Add click puts CITARIHI ascending after it.
    view.clickColumnHeader(QStringLiteral("ODANO"), SortClick::Plain);
    view.clickColumnHeader(QStringLiteral("ODANO"), SortClick::Plain);
    view.clickColumnHeader(QStringLiteral("CITARIHI"), SortClick::Add);
    // The editor is left open with typed, uncommitted text, so the picture shows typing in
    // progress.
    view.header().editFilterCell(view.model().columnOf(QStringLiteral("CITARIHI")));
    QTest::keyClicks(view.header().viewport()->findChild<QLineEdit*>(QStringLiteral("FilterRowEditor")),
                     QStringLiteral("03.03"));
    save(view, QStringLiteral("grid-filter-row.png"));
}

TEST_F(GridScreenshotTest, EmptyList)
{
    GridTableView view;
    setUpTable(view);
    GridServerLink link(view, list, QStringLiteral("1000"));
    view.resize(700, 220);
    view.show();
    // The ADI condition is a prefix match and no ADI value starts with XYZ, so the server returns
    // no records and the empty view is pictured.
    view.setFilterRowText(QStringLiteral("ADI"), QStringLiteral("XYZ"));
    save(view, QStringLiteral("grid-empty.png"));
}

TEST_F(GridScreenshotTest, CardRack)
{
    // The table becomes level L1 and a card view level L2, and hiding L1 leaves the cards on show.
    GridControl grid;
    grid.setObjectName(QStringLiteral("cxStdGrid"));
    auto* table = new GridTableView;
    setUpTable(*table);
    auto* cards = new GridCardView;
    cards->setObjectName(QStringLiteral("DBGCARD"));
    cards->setDataSource(&source);
    cards->setCaptionsVisible(false);
    cards->setCardColours(QColor(255, 251, 240), Qt::black);
    // Each inner list is one line of a card: ODANO with SIRA, CITARIHI with COUTTARIHI, then ADI
    // with MKARTNO.
    cards->setRows({{{{"ODANO", 40}, {"SIRA", 10}}},
                    {{{"CITARIHI", 60}, {"COUTTARIHI", 60}}},
                    {{{"ADI", 0}, {"MKARTNO", 0, true}}}});
    cards->setRowColour(&GridScreenshotTest::holdsCard);
    grid.addLevel(QStringLiteral("L1"), table);
    grid.addLevel(QStringLiteral("L2"), cards);
    grid.setLevelVisible(QStringLiteral("L1"), false);
    grid.resize(900, 420);
    grid.show();
    // Moves the current record so the picture shows a focused card.
    list.setRecNo(3);
    save(grid, QStringLiteral("grid-cards.png"));
}

} // namespace
