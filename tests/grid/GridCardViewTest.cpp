/*
 * Drives a GridCardView over the guests fixture through its model, mouse, keyboard and a rendered
 * image of its viewport, then checks how a GridControl picks its active level. The fixture links
 * the dataset to a DataSource and the card view to that source. It then lays out the card lines,
 * fixes the card width and shows the widget. Pending events are processed so that layout is done
 * before any test reads geometry.
 */
#include "GridTestTable.h"

#include "data/dataset/DataSource.h"
#include "grid/GridCardView.h"
#include "grid/GridControl.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kb;
using namespace kb::grid;

namespace {

class GridCardViewTest : public kb::test::GridTableTest {
protected:
    GridCardViewTest()
    {
        source.setDataSet(guests.get());
        cards.setDataSource(&source);
        // Three rows of two lines each give the model six columns in this order. The sixth entry,
        // the second ADI with its third member true, is the one the first test expects to read as
        // asterisks.
        cards.setRows({{{{"ODANO", 40}, {"ID", 10}}}, {{{"GIRIS", 60}, {"SAAT", 60}}}, {{{"ADI", 0}, {"ADI", 40, true}}}});
        cards.setCaptionsVisible(false);
        // 143 is the width that cardSize and cardRect are later checked against.
        cards.setCardWidth(143);
        cards.resize(700, 300);
        cards.show();
        // Without processing pending events the view would not yet have laid out its cards for
        // visualRect to report.
        QApplication::processEvents();
    }

    data::DataSource source;
    GridCardView cards;
};

TEST_F(GridCardViewTest, ShowsACardPerRecordWithItsLines)
{
    // 14 is the fixture's record count and 6 the number of card lines set up above.
    EXPECT_EQ(cards.model().rowCount(), 14);
    EXPECT_EQ(cards.model().columnCount(), 6);
    EXPECT_EQ(cards.cardSize().width(), 143);
    // cardRect widens a cell's rectangle to the whole card holding it, so its width is the card
    // width rather than the cell's.
    EXPECT_EQ(cards.cardRect(cards.visualRect(cards.model().index(0, 0))).width(), 143);
    // Cards run down first, then on into the next column.
    const QRect first = cards.visualRect(cards.model().index(0, 0));
    const QRect second = cards.visualRect(cards.model().index(1, 0));
    EXPECT_EQ(second.left(), first.left());
    EXPECT_GT(second.top(), first.top());
    EXPECT_EQ(cards.model().data(cards.model().index(0, 5)).toString(), QStringLiteral("*****"));
    // Column 4 is the first ADI line, the one given width 0.
    EXPECT_FALSE(cards.model().flags(cards.model().index(0, 4)).testFlag(Qt::ItemIsEditable));
}

TEST_F(GridCardViewTest, TheCurrentCardAndTheDatasetFollowEachOther)
{
    // View rows start at 0 and dataset record numbers at 1, so clicking row 3 must select record
    // 4, and setting record 7 must move the current card to row 6.
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, Qt::NoModifier, cards.visualRect(cards.model().index(3, 0)).center());
    EXPECT_EQ(guests->recNo(), 4);
    guests->setRecNo(7);
    EXPECT_EQ(cards.currentIndex().row(), 6);
    QSignalSpy enter(&cards, &GridCardView::enterPressed);
    QTest::keyClick(&cards, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
}

TEST_F(GridCardViewTest, TheColourRuleTintsTheCardsOfGuestsHoldingACard)
{
    // The rule is called with the dataset and a record index, and its colour tints that record's
    // card.
    cards.setRowColour([](const data::DataSet& set, int record) {
        const QVariant flag = set.valueAt(record, set.fieldByName(QStringLiteral("AKTIF")));
        // An invalid QColor means no tint, so the card keeps cardBackground.
        return flag.toBool() ? QColor(255, 222, 206) : QColor();
    });
    const QImage image = cards.viewport()->grab().toImage();
    const QRect active = cards.cardRect(cards.visualRect(cards.model().index(0, 0)));
    const QRect inactive = cards.cardRect(cards.visualRect(cards.model().index(1, 0)));
    // Samples a pixel three in from the right and two up from the bottom of each card. The
    // expectations require the first record to be active and the second not.
    EXPECT_EQ(image.pixelColor(active.right() - 3, active.bottom() - 2), QColor(255, 222, 206));
    EXPECT_EQ(image.pixelColor(inactive.right() - 3, inactive.bottom() - 2), cards.cardBackground());
}

TEST(GridControlLevels, ShowsTheFirstVisibleLevel)
{
    GridControl grid;
    grid.setObjectName(QStringLiteral("cxStdGrid"));
    // The views are made without a parent; the findChild check below shows that addLevel places
    // them under the grid.
    auto* table = new GridTableView;
    table->setObjectName(QStringLiteral("DBG"));
    auto* cards = new GridCardView;
    cards->setObjectName(QStringLiteral("DBGCARD"));
    grid.addLevel(QStringLiteral("L1"), table);
    grid.addLevel(QStringLiteral("L2"), cards);
    // Hiding L2 before showing leaves L1 as the only visible level, so its view becomes active.
    grid.setLevelVisible(QStringLiteral("L2"), false);
    grid.show();
    EXPECT_EQ(grid.activeView(), table);
    EXPECT_EQ(grid.findChild<QWidget*>(QStringLiteral("DBG")), table);

    // The rack: the list level hidden, the cards shown.
    grid.setLevelVisible(QStringLiteral("L1"), false);
    grid.setLevelVisible(QStringLiteral("L2"), true);
    EXPECT_EQ(grid.activeView(), cards);
    EXPECT_TRUE(cards->isVisible());
    EXPECT_FALSE(table->isVisible());

    // With no level visible there is no active view.
    grid.setLevelVisible(QStringLiteral("L2"), false);
    EXPECT_EQ(grid.activeView(), nullptr);
}

} // namespace
