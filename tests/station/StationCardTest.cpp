/*
 * Drives the station window through card writing and reading the way an operator would, with key
 * clicks and button clicks, against an encoder emulator. SetUp starts the emulator, adds rooms 101
 * and 102 and a reservation in each, and opens the station. It waits for the window to be active
 * so key clicks reach it, then clears what opening recorded. The tests check the messages and
 * cursor states the user interface records, database rows through exec and scalar, and the day's
 * card log count. Reservation 2, in room 102, leaving in three days at 11:00, is the one most
 * tests write.
 */
#include "StationFixture.h"

#include "cards/CardData.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QApplication>
#include <QTabBar>
#include <QTest>

using namespace kb;
using namespace kb::station;
using cards::test::TestGuest;

namespace {

class StationCardTest : public kb::station::test::StationTest {
protected:
    void SetUp() override
    {
        startEmulator();
        addRoom(QStringLiteral("101"), 1234);
        addRoom(QStringLiteral("102"), 1235);
        TestGuest first = guest(1, QStringLiteral("101"), QStringLiteral("R"));
        first.arrival = QDate::currentDate();
        // Guest 1 arrives at midnight today.
        first.arrivalTime = QTime(0, 0);
        first.departure = QDate::currentDate().addDays(2);
        addGuest(first);
        TestGuest second = guest(2, QStringLiteral("102"), QStringLiteral("R"));
        second.arrival = QDate::currentDate();
        second.departure = QDate::currentDate().addDays(3);
        second.departureTime = QTime(11, 0);
        addGuest(second);
        openStation();
        station->activateWindow();
        // Key clicks go to the focused widget only while the window is active, so the keyboard
        // tests depend on this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
        // Messages from opening the station would otherwise count in every test's expectations.
        user.clear();
    }

    // What the read shows of the second guest's card written at some minute
    // between Before and After: its start is now (the arrival hour has passed
    // or is midnight), its end the departure.
    QStringList expectedReadTexts(const QDateTime& before, const QDateTime& after) const
    {
        QStringList texts;
        const QString end = cards::guestEnd(QDate::currentDate().addDays(3), QTime(11, 0));
        // The start written on the card depends on the minute of writing, so every minute from
        // before through one minute past after is a candidate. For example, before 10:00:30 and
        // after 10:00:50 give the candidates 10:00:30 and 10:01:30.
        for (QDateTime minute = before; minute <= after.addSecs(60); minute = minute.addSecs(60)) {
            const QString start = cards::guestStart(minute.addSecs(-1800), QDate::currentDate(), QTime(14, 0), minute);
            texts.append(cards::cardReadText(QStringLiteral("000102"), start, end, 1235));
        }
        return texts;
    }
};

TEST_F(StationCardTest, OperatorWritesAndReadsACardWithTheKeyboardAlone)
{
    struct Path {
        const char* name;
        std::function<void(TFMain&)> write;
    };
    // Both paths must reach the same write: F2 on the list, or Tab to the write button and Return.
    const Path paths[] = {
        {"F2", [](TFMain& window) { QTest::keyClick(&window.listView().rows(), Qt::Key_F2); }},
        {"Tab to Kart Yaz, Enter",
         [](TFMain& window) {
             QTest::keyClick(&window.listView().rows(), Qt::Key_Tab);
             ASSERT_TRUE(window.btnKartYaz->hasFocus());
             QTest::keyClick(window.btnKartYaz, Qt::Key_Return);
         }},
    };
    for (const Path& path : paths) {
        // Failures inside the loop carry the path's name.
        SCOPED_TRACE(path.name);
        user.clear();
        station->listView().rows().setFocus();
        QTest::keyClick(&station->listView().rows(), Qt::Key_Home);
        // Home then Down selects the second row, reservation 2.
        QTest::keyClick(&station->listView().rows(), Qt::Key_Down);
        ASSERT_EQ(currentReservation(), 2);

        const QDateTime before = QDateTime::currentDateTime();
        path.write(*station);
        // A button's shortcut clicks it the way a mouse would, a moment later.
        ASSERT_TRUE(waitUntil([this] { return !user.events().isEmpty(); }));
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_EQ(user.texts(MessageKind::Error), QStringList());
        EXPECT_EQ(user.texts(MessageKind::Info), QStringList({QStringLiteral("Kart Yazma İşlemi Tamamlandı")}));
        // The first recorded event already has the normal cursor, so the wait cursor is removed
        // before the result message appears.
        EXPECT_FALSE(user.events().first().busy) << "the wait cursor is gone before the result";
        EXPECT_EQ(currentReservation(), 2);

        user.clear();
        QTest::keyClick(&station->listView().rows(), Qt::Key_F3);
        ASSERT_TRUE(waitUntil([this] { return !user.events().isEmpty(); }));
        // The caption is compared exactly, including its trailing space.
        ASSERT_EQ(user.messageBoxCaptions(), QStringList({QStringLiteral("KART BİLGİLERİ ")}));
        const QStringList shown = user.texts(MessageKind::Info);
        ASSERT_EQ(shown.size(), 1);
        // The read text must match one of the minute candidates built from the write's time
        // window.
        EXPECT_TRUE(expectedReadTexts(before, after).contains(shown.first())) << shown.first().toStdString();
    }
    // Both paths wrote a card for today, so the card log holds two entries.
    EXPECT_EQ(cardLogEntries(QDate::currentDate()), 2);
    EXPECT_EQ(station->listDataSet().fieldByName(QStringLiteral("ANAHTAR")).asInteger(), 2)
        << "the list's Anahtar Sayısı counts both keys";
}

// Tab and arrow keys reach every editor; a card whose start is not before its
// end is refused on either tab, and nothing reaches the encoder.
TEST_F(StationCardTest, StartNotBeforeEndIsRefusedOnBothTabsFromTheKeyboard)
{
    const QTime now = QTime::currentTime();
    // The departure five minutes from now must still fall today.
    if (now > QTime(23, 50))
        GTEST_SKIP() << "a same-day stay needs a few minutes before midnight";
    // Leaving today a few minutes from now, yet arriving at 23:59.
    const QTime leaving = QTime(now.hour(), now.minute()).addSecs(5 * 60);
    // Dates are written as MM.dd.yyyy and times as a time on the fixed day the columns use.
    exec(QStringLiteral("UPDATE RES SET COUTTARIHI=%1, CISAATI='12.30.1899 23:59', COSAATI=%2 WHERE KNO=2")
             .arg(QStringLiteral("'") + QDate::currentDate().toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\''),
                  QStringLiteral("'12.30.1899 ") + leaving.toString(QStringLiteral("HH:mm")) + QLatin1Char('\'')));
    QWidget& rows = station->listView().rows();
    // Two clicks leave the switch as it was while the list is read again with the updated row.
    station->cbRez->click(); // the list read again
    station->cbRez->click();
    rows.setFocus();
    QTest::keyClick(&rows, Qt::Key_End);
    ASSERT_EQ(currentReservation(), 2);
    user.clear();
    QTest::keyClick(&rows, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([this] { return !user.events().isEmpty(); }));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy "));
    // Both times are today: the 23:59 arrival is after the departure a few minutes from now.
    EXPECT_EQ(user.texts(MessageKind::Error),
              QStringList({QStringLiteral("Kartın başlangıcı (%1) bitişinden (%2) önce olmalı; kart yazılmadı.")
                               .arg(today + QStringLiteral("23:59"), today + leaving.toString(QStringLiteral("HH:mm")))}));

    // To the hand-entry tab and its editors with Tab and the arrows alone.
    user.clear();
    QWidget* focused = &rows;
    // Tabbing from the list must reach the tab bar; the assertion stops a focus trap that would
    // otherwise loop forever.
    while (focused != station->PCKartYaz->tabBar()) {
        QTest::keyClick(focused, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), focused) << "the focus is stuck";
        focused = QApplication::focusWidget();
    }
    // Right on the tab bar switches to the hand-entry tab.
    QTest::keyClick(focused, Qt::Key_Right);
    ASSERT_EQ(station->PCKartYaz->currentWidget(), station->TSManual);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), station->edtOdano);
    // Ctrl+A selects the editor's existing text, so the typed room number replaces it.
    QTest::keyClick(station->edtOdano, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(station->edtOdano, QStringLiteral("101"));
    QTest::keyClick(station->edtOdano, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), station->dtCin);
    // Day, month, then the year section: a year on, after the departure.
    QTest::keyClick(station->dtCin, Qt::Key_Tab);
    QTest::keyClick(station->dtCin, Qt::Key_Tab);
    QTest::keyClick(station->dtCin, Qt::Key_Up);
    // The start must be after the end before F2, or the test would not exercise the refusal.
    ASSERT_GT(station->dtCin->dateTime(), station->dtCout->dateTime());
    // F2 still writes while the focus is inside an editor.
    QTest::keyClick(station->dtCin, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([this] { return !user.events().isEmpty(); }));
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    // The error quotes the editors' own start and end values.
    EXPECT_EQ(user.texts(MessageKind::Error),
              QStringList({QStringLiteral("Kartın başlangıcı (%1) bitişinden (%2) önce olmalı; kart yazılmadı.")
                               .arg(station->dtCin->dateTime().toString(format),
                                    station->dtCout->dateTime().toString(format))}));
    // The refusal leaves the typed room number in place.
    EXPECT_EQ(station->edtOdano->text(), QStringLiteral("101"));
    // Neither the encoder nor the card log saw a write.
    EXPECT_TRUE(currentCard().empty()) << "something reached the encoder";
    EXPECT_EQ(cardLogEntries(QDate::currentDate()), 0);
}

TEST_F(StationCardTest, ManualCardFromTheEditors)
{
    // The editors are set directly; no keyboard path is involved here.
    station->PCKartYaz->setCurrentWidget(station->TSManual);
    station->edtOdano->setText(QStringLiteral("101"));
    const QDateTime from(QDate::currentDate(), QTime(9, 15));
    const QDateTime to(QDate::currentDate().addDays(4), QTime(10, 45));
    station->dtCin->setDateTime(from);
    station->dtCout->setDateTime(to);
    user.clear();
    station->btnKartYaz->click();
    ASSERT_EQ(user.texts(MessageKind::Error), QStringList());
    station->btnKartOku->click();
    // The write's completion message comes first, so index 1 is the read.
    EXPECT_EQ(user.texts(MessageKind::Info).value(1),
              cards::cardReadText(QStringLiteral("000101"), cards::cardTime(from), cards::cardTime(to), 1234));
}

TEST_F(StationCardTest, RefusalsAreShownAndTheWindowGoesOn)
{
    // A departure date of yesterday makes the write refuse before the encoder is used.
    exec(QStringLiteral("UPDATE RES SET COUTTARIHI=%1 WHERE KNO=2")
             .arg(QStringLiteral("'") + QDate::currentDate().addDays(-1).toString(QStringLiteral("MM.dd.yyyy"))
                  + QStringLiteral("'")));
    station->cbRez->click();
    station->cbRez->click();
    station->listDataSet().locate(QStringLiteral("KNO"), {2});
    station->btnKartYaz->click();
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList({QStringLiteral("Çıkış Tarihi Bugünden Önce Olamaz!")}));
    EXPECT_EQ(cardLogEntries(QDate::currentDate()), 0);

    // A card nobody put into the encoder.
    user.clear();
    emulator->stop();
    // The restarted emulator runs with no card in it, so the read fails with an error instead of a
    // card-info box.
    startEmulator({"--no-card"});
    station->btnKartOku->click();
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Error).first().startsWith(QStringLiteral("Kart Okunamadı.\rHata : ")));
    EXPECT_TRUE(user.messageBoxCaptions().isEmpty());
}

// An encoder that stops answering costs the operator a bounded wait under
// the wait cursor, then the error; the window goes on.
TEST_F(StationCardTest, SilentEncoderEndsInAnErrorWithinItsBound)
{
    // The paused emulator stops answering; withinBound requires the click to return within its
    // limit, and the emulator is resumed before the checks.
    emulator->pause();
    cards::test::withinBound([this] { station->btnKartOku->click(); return true; });
    emulator->resume();
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    // The error appears with the normal cursor, and nothing is left busy afterwards.
    EXPECT_FALSE(user.events().first().busy) << "the error is shown with the normal cursor";
    EXPECT_FALSE(user.busy());
    user.clear();
    // A write right after the failure succeeds, showing the window goes on normally.
    station->btnKartYaz->click();
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList({QStringLiteral("Kart Yazma İşlemi Tamamlandı")}));
}

TEST_F(StationCardTest, ClearCardNumberAfterItsQuestion)
{
    exec(QStringLiteral("UPDATE REZKISI SET MKARTNO='5555' WHERE KNO=2"));
    station->cbRez->click();
    station->cbRez->click();
    station->listDataSet().locate(QStringLiteral("KNO"), {2});
    // The stored number is shown masked.
    EXPECT_EQ(station->edtKartNo->text(), QStringLiteral("****"));
    // The question is answered yes in advance, so clearing goes ahead.
    user.answerConfirm(true);
    station->btnKartNoSil->click();
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList({QStringLiteral("Odanın Kart Numarası Silinecek,\r\nPOS Noktalarında Kullanılamayacak\r\nEmin misiniz?")}));
    // Both the stored number and the editor end up empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MKARTNO FROM REZKISI WHERE KNO=2")).toString(), QString());
    EXPECT_EQ(station->edtKartNo->text(), QString());
}

TEST_F(StationCardTest, MasterAndKlimaFollowTheirSwitches)
{
    // The window is closed and opened again so it is built with the changed switch.
    station.reset();
    SetParam(QStringLiteral("KapiKart"), QStringLiteral("Klima Kart Aktif"), QStringLiteral("0"));
    openStation();
    // The master box stays visible while the air-conditioning box is hidden once its switch is 0.
    EXPECT_TRUE(station->cbMaster->isVisible());
    EXPECT_FALSE(station->cbKlima->isVisible());
}

} // namespace
