// The station at the desk: the guest list's filter row keeps its keys and
// searches with the desk's wildcards; the login's balloon waits for the window.
#include "StationFixture.h"

#include "data/TDDSet.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kb;
using namespace kb::station;

namespace {

// Five reservations; three of the guests are called Aslan, one of them first.
class StationDeskTest : public kb::station::test::StationTest {
protected:
    void SetUp() override
    {
        // The login's unread-messages balloon came before the window.
        ShowBalloon(-1, -1, QStringLiteral("Mesaj Sistemi"), QStringLiteral("1 Adet Okunmamış Mesajınız Var"), QString(),
                    10, 200);
        user.setMainWindow(QSize(1024, 768));
        for (int kno = 1; kno <= 5; ++kno)
            addGuest(guest(kno, QString::number(100 + kno), QStringLiteral("R")));
        exec(QStringLiteral("UPDATE REZKISI SET AD=N'Mehmet', SOYAD=N'Aslan' WHERE KNO=1"));
        exec(QStringLiteral("UPDATE REZKISI SET AD=N'Aslan', SOYAD=N'Kaya' WHERE KNO=2"));
        exec(QStringLiteral("UPDATE REZKISI SET AD=N'Zeynep', SOYAD=N'Aslan' WHERE KNO=4"));
        openStation();
    }

    QLineEdit& guestNameFilter()
    {
        grid::GridTableView& view = station->listView();
        grid::GridHeader& header = view.header();
        for (int logical = 0; logical < header.count(); ++logical)
            if (const data::Field* field = view.model().fieldAt(logical);
                field && field->fieldName() == QLatin1String("ADI"))
                header.editFilterCell(logical);
        auto* editor = header.findChild<QLineEdit*>();
        EXPECT_TRUE(editor && editor->isVisible());
        return *editor;
    }
};

TEST_F(StationDeskTest, TheGuestNameFilterKeepsItsKeysAndFindsTheAslans)
{
    ASSERT_EQ(listedReservations(), (QList<qlonglong>{1, 2, 3, 4, 5}));
    QLineEdit& editor = guestNameFilter();
    QTest::keyClicks(&editor, QStringLiteral("%Aslan"));
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(editor.cursorPosition(), 0);
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_EQ(editor.cursorPosition(), 6);
    QTest::keyClick(&editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(station->isVisible());
    EXPECT_EQ(listedReservations(), (QList<qlonglong>{1, 2, 4}));
    EXPECT_EQ(station->listDataSet().state(), data::DataSetState::Browse);

    // Esc takes back what was typed, the second Esc leaves the row.
    QTest::keyClicks(&editor, QStringLiteral("x"));
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_TRUE(station->isVisible());
    EXPECT_EQ(editor.text(), QStringLiteral("%Aslan"));
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_TRUE(station->isVisible());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(listedReservations(), (QList<qlonglong>{1, 2, 4}));

    // A prefix search still finds only the names that begin so.
    QLineEdit& prefix = guestNameFilter();
    prefix.setText(QStringLiteral("Aslan"));
    QTest::keyClick(&prefix, Qt::Key_Return);
    EXPECT_EQ(listedReservations(), (QList<qlonglong>{2}));
    prefix.clear();
    QTest::keyClick(&prefix, Qt::Key_Return);
    EXPECT_EQ(listedReservations(), (QList<qlonglong>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(station->isVisible());
}

// The guest list takes no records: Enter in any filter cell inserts nothing.
TEST_F(StationDeskTest, EnterInTheFilterRowStartsNoRecord)
{
    grid::GridTableView& view = station->listView();
    grid::GridHeader& header = view.header();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical))
            continue;
        header.editFilterCell(logical);
        auto* editor = header.findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(station->listDataSet().state(), data::DataSetState::Browse) << visual;
    }
    EXPECT_TRUE(station->isVisible());
}

TEST_F(StationDeskTest, TheLoginBalloonShowsOnTheShownStation)
{
    EXPECT_TRUE(user.balloonVisible());
    EXPECT_EQ(user.lastBalloon().caption, QStringLiteral("Mesaj Sistemi"));
    EXPECT_EQ(user.lastBalloon().x, 804);
    EXPECT_EQ(user.lastBalloon().y, 668);
}

} // namespace
