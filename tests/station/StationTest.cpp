/*
 * Tests the card station's main window on the card-test database. The checks cover which
 * reservation statuses the list selects, the starting state, printing the list, refused deletes,
 * hidden record actions, card-number tinting, the manual tab's password, the settings menu with
 * its password and level rules, and the locate channel that moves the list to a reservation sent
 * from another process. StationListTest seeds three guests and opens the station before each of
 * its tests. The LocateMessage tests need no station and check message parsing, socket naming and
 * the failure reason.
 */
#include "StationFixture.h"

#include "addressbook/AddressBookForms.h"
#include "admin/AdminForms.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "grid/GridCardView.h"
#include "grid/GridControl.h"
#include "grid/GridTableView.h"
#include "station/GuestCard.h"
#include "station/LocateChannel.h"
#include "reports/ReportWindowsSetup.h"
#include "reports/TFLCTuru.h"
#include "reports/TextReportHost.h"

#include "core/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTabWidget>

using namespace kb;
using namespace kb::station;
using cards::test::TestGuest;

namespace {

// Three reservations: one expected (R) and two in house (I), one of whom holds a card number.
class StationListTest : public kb::station::test::StationTest {
protected:
    // Guests are added before openStation, so the list's first read already holds them.
    // Reservation 3's card number is what the tint test relies on.
    void SetUp() override
    {
        addGuest(guest(1, QStringLiteral("101"), QStringLiteral("R")));
        addGuest(guest(2, QStringLiteral("102"), QStringLiteral("I")));
        TestGuest holder = guest(3, QStringLiteral("103"), QStringLiteral("I"));
        holder.cardNumber = QStringLiteral("4711");
        addGuest(holder);
        openStation();
    }

    // Counts the Question messages the fake user has received. Tests call user.clear() first, so
    // the count covers only their own steps.
    int questions() const { return int(user.texts(MessageKind::Question).size()); }
};

TEST_F(StationListTest, StatusBoxesChooseTheStatusesListed)
{
    struct Case {
        bool reservations;
        bool inHouse;
        QString statusList;
        QList<qlonglong> listed;
    };
    // 'Z' is in the status list whatever the boxes say. With both boxes off, only Z is selected,
    // and none of the three guests has it, so nothing is listed.
    const Case cases[] = {
        {true, false, QStringLiteral("DURUM IN('Z','R')"), {1}},
        {true, true, QStringLiteral("DURUM IN('Z','R','I')"), {1, 2, 3}},
        {false, true, QStringLiteral("DURUM IN('Z','I')"), {2, 3}},
        {false, false, QStringLiteral("DURUM IN('Z')"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusList.toStdString());
        // click() toggles a box, so it is only clicked when its state differs from the case; an
        // unconditional click would flip a box that was already right.
        if (station->cbRez->isChecked() != c.reservations)
            station->cbRez->click();
        if (station->cbKonaklayan->isChecked() != c.inHouse)
            station->cbKonaklayan->click();
        const QString select = station->listDataSet().commandText();
        // Besides the statuses, the filter needs a non-empty room number and either ODA>0 or ODA=0
        // with a SHARENO.
        EXPECT_TRUE(select.contains(QStringLiteral(" WHERE ( ( ") + c.statusList
                                    + QStringLiteral(" AND ISNULL(ODANO,'')<>'' AND ( ODA>0 OR (ODA=0 AND SHARENO>0)) ) )")))
            << select.toStdString();
        EXPECT_TRUE(select.contains(QStringLiteral("TOP 1000 "))) << select.toStdString();
        // DURUM DESC puts 'R' before 'I', and ODANO orders within a status. With both boxes on
        // this gives 1 (R) and then 2 and 3 by room 102, 103.
        EXPECT_TRUE(select.trimmed().endsWith(QStringLiteral("ORDER BY DURUM DESC,ODANO"))) << select.toStdString();
        EXPECT_EQ(listedReservations(), c.listed);
    }
}

// Starts with only reservations (R) listed, so the list is {1}. cbRack swaps the visible level
// from L1 to L2 and leaves the listed rows as they were.
TEST_F(StationListTest, StartsOnTheReservationsWithTheAutomaticTabAndTheList)
{
    EXPECT_EQ(station->windowTitle(), QStringLiteral("Zenvaro Kapı Kart Bas"));
    EXPECT_TRUE(station->cbRez->isChecked());
    EXPECT_FALSE(station->cbKonaklayan->isChecked());
    EXPECT_EQ(station->PCKartYaz->currentWidget(), station->TSOto);
    EXPECT_TRUE(station->cxStdGrid->isLevelVisible(QStringLiteral("L1")));
    EXPECT_FALSE(station->cxStdGrid->isLevelVisible(QStringLiteral("L2")));
    station->cbRack->click();
    EXPECT_FALSE(station->cxStdGrid->isLevelVisible(QStringLiteral("L1")));
    EXPECT_TRUE(station->cxStdGrid->isLevelVisible(QStringLiteral("L2")));
    EXPECT_EQ(listedReservations(), QList<qlonglong>({1}));
}

// The station keeps no report designs: "Yazdır" prints the guest list
// through the list print, in the output the operator picks.
TEST_F(StationListTest, PrintingTheGuestListGoesThroughTheOutputKinds)
{
    // ListOutputKind 3 is set before printing; the file name is later read back as plain text.
    InstallReportWindows();
    sdm().ListOutputKind = 3;   // saved as a text file
    if (!station->cbKonaklayan->isChecked())
        station->cbKonaklayan->click();
    // A zero-delay timer runs inside the output-kind dialog's modal loop, where the TFLCTuru is
    // the active modal widget, and presses its report button. If another modal is on top, nothing
    // is pressed.
    QTimer::singleShot(0, qApp, [] {
        if (auto* kinds = qobject_cast<TFLCTuru*>(QApplication::activeModalWidget()))
            kinds->btnRaporla->click();
    });
    // The confirm answer and the file name are queued before the trigger, because the print asks
    // for them while it runs.
    user.answerConfirm(true);
    const QString saved = programFolder() + QStringLiteral("misafirler.txt");
    user.answerFile(saved);
    station->action(QStringLiteral("AYazdir"))->trigger();
    // The report host is cleared before the file is read.
    setTextReportHost(nullptr);
    QFile file(saved);
    // If the file is missing, every message the fake user saw is printed, joined with '|'.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << user.texts().join(u'|').toStdString();
    const QString text = QString::fromLatin1(file.readAll());
    for (const char* room : {"101", "102", "103"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(room))) << room << text.toStdString();
}

TEST_F(StationListTest, DeletesAreRefusedAndTheRowStays)
{
    station->cbKonaklayan->click();
    const int rows = station->listDataSet().recordCount();
    // deleteRecord must throw a DataSetError with "Silinemez!". Reaching FAIL means no exception
    // came. Afterwards both the list's row count and the three REZKISI rows are unchanged.
    try {
        station->listDataSet().deleteRecord();
        FAIL() << "the delete went through";
    } catch (const data::DataSetError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Silinemez!"));
    }
    EXPECT_EQ(station->listDataSet().recordCount(), rows);
    EXPECT_EQ(count(QStringLiteral("REZKISI")), 3);
}

// The record actions stay out of reach, also after the list was read again.
TEST_F(StationListTest, RecordActionsStayHiddenOrDisabled)
{
    // Clicking the box reads the list again and next() moves to another row, so the actions are
    // checked after a re-read and a row change. Three actions must be hidden, and a wider set must
    // be disabled.
    station->cbKonaklayan->click();
    station->listDataSet().next();
    for (const char* name : {"AEkle", "AYenile", "ASil"})
        EXPECT_FALSE(station->action(QString::fromLatin1(name))->isVisible()) << name;
    for (const char* name : {"AEkle", "AYenile", "ASil", "AGor", "ASec", "ACogalt", "ADetay", "AKaydet", "Kapat"})
        EXPECT_FALSE(station->action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(StationListTest, GuestsWithACardNumberAreTintedInBothViews)
{
    // An empty-string card number must leave guest 2 untinted, just as guest 1 with no number is.
    exec(QStringLiteral("UPDATE REZKISI SET MKARTNO='' WHERE KNO=2"));
    station->cbKonaklayan->click();
    struct Case {
        qlonglong kno;
        bool tinted;
        QString shownNumber;
    };
    const Case cases[] = {{1, false, QString()}, {2, false, QString()}, {3, true, QStringLiteral("****")}};
    const data::TDDSet& list = station->listDataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kno);
        // The record index is the guest's position in list order. setRecNo counts from 1, so kno 3
        // at index 2 is reached with setRecNo(3).
        const int record = int(listedReservations().indexOf(c.kno));
        ASSERT_GE(record, 0);
        // A tinted guest gets GuestWithCardTint in every column of the table and on its card. An
        // untinted guest gets a null QVariant. The number box shows "****" only for the card
        // holder.
        const QVariant expected = c.tinted ? QVariant(GuestWithCardTint) : QVariant();
        const grid::GridModel& rows = station->listView().model();
        for (int column = 0; column < rows.columnCount(); ++column)
            EXPECT_EQ(rows.data(rows.indexOfRecord(record, column), Qt::BackgroundRole), expected) << column;
        const grid::GridModel& cards = station->DBGCARD->model();
        EXPECT_EQ(cards.data(cards.indexOfRecord(record), Qt::BackgroundRole), expected);
        station->listDataSet().setRecNo(record + 1);
        EXPECT_EQ(station->edtKartNo->text(), c.shownNumber);
        EXPECT_EQ(list.fieldByName(QStringLiteral("KNO")).asInteger(), c.kno);
    }
}

TEST_F(StationListTest, ManualTabAsksItsPasswordEachTime)
{
    // Manual password 1234. The window of 60 seconds lets "now" be compared with a clock that
    // moves during the test.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Manuel Kart Sifresi"), QStringLiteral("1234"));
    user.clear();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    // The answer is queued before switching tabs, because the tab change asks the question
    // synchronously.
    user.answerText(QStringLiteral("1234"));
    station->PCKartYaz->setCurrentWidget(station->TSManual);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(station->PCKartYaz->currentWidget(), station->TSManual);
    EXPECT_GE(station->dtCin->dateTime(), before);
    EXPECT_EQ(station->dtCout->dateTime(), station->dtCin->dateTime().addDays(1));

    // Going back to the automatic tab asks nothing, so the question count stays at 1.
    station->PCKartYaz->setCurrentWidget(station->TSOto);
    EXPECT_EQ(questions(), 1);
    // An old check-in date makes it visible that the next switch puts the dates back to now.
    station->dtCin->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    // A wrong password leaves the tab on TSOto and shows the no-permission info message.
    user.answerText(QStringLiteral("9999"));
    station->PCKartYaz->setCurrentWidget(station->TSManual);
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(station->PCKartYaz->currentWidget(), station->TSOto);
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    // The dates are put back to now even when the password was refused.
    EXPECT_GE(station->dtCin->dateTime(), before);
    EXPECT_EQ(station->dtCout->dateTime(), station->dtCin->dateTime().addDays(1));
}

// With no manual password parameter set, the manual tab opens without asking anything.
TEST_F(StationListTest, ManualTabWithoutAPasswordAsksNothing)
{
    user.clear();
    station->PCKartYaz->setCurrentWidget(station->TSManual);
    EXPECT_EQ(station->PCKartYaz->currentWidget(), station->TSManual);
    EXPECT_EQ(questions(), 0);
}

TEST_F(StationListTest, LocateMessageMovesToTheReservationAndSetsTheInHouseBox)
{
    ASSERT_FALSE(station->locateSocketName().isEmpty());
    QString reason;
    // The locate is handled asynchronously through the station's socket, hence the wait.
    // Reservation 3 is in house, so the station checks cbKonaklayan to make it listable.
    ASSERT_TRUE(SendLocate(programFolder(), 3, &reason)) << reason.toStdString();
    EXPECT_TRUE(waitUntil([this] { return currentReservation() == 3; }));
    EXPECT_TRUE(station->cbKonaklayan->isChecked());

    // An expected reservation clears "Konaklayanlar" again.
    ASSERT_TRUE(SendLocate(programFolder(), 1, &reason)) << reason.toStdString();
    // Reservation 1 has status R; the station unchecks cbKonaklayan and leaves only {1} listed.
    EXPECT_TRUE(waitUntil([this] { return !station->cbKonaklayan->isChecked(); }));
    EXPECT_EQ(currentReservation(), 1);
    EXPECT_EQ(listedReservations(), QList<qlonglong>({1}));
}

TEST_F(StationListTest, KartbasCliLocateReachesTheStationOfItsFolder)
{
    QProcess cli;
    // Runs the real command-line program against the fixture's folder; it must exit 0 and the
    // station must move to reservation 2.
    cli.start(QStringLiteral(KARTBAS_CLI), {QStringLiteral("--program-dir"), dir.path(), QStringLiteral("locate"),
                                            QStringLiteral("2")});
    ASSERT_TRUE(waitUntil([&cli] { return cli.state() == QProcess::NotRunning; }));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(waitUntil([this] { return currentReservation() == 2; }));
    EXPECT_TRUE(station->cbKonaklayan->isChecked());

    // Another folder has no station.
    QTemporaryDir elsewhere;
    // A fresh temporary folder has no listening station, so the program exits with 1 and gives the
    // no-station reason.
    cli.start(QStringLiteral(KARTBAS_CLI), {QStringLiteral("--program-dir"), elsewhere.path(), QStringLiteral("locate"),
                                            QStringLiteral("2")});
    ASSERT_TRUE(waitUntil([&cli] { return cli.state() == QProcess::NotRunning; }));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(cli.readAllStandardError().contains("No station is running in "));
}

TEST_F(StationListTest, LocateOfAReservationTheListCannotShowFindsNothing)
{
    // With only in-house guests listed, locating expected reservation 1 unchecks cbKonaklayan.
    // cbRez is already off, so the list ends empty and currentReservation is 0.
    station->cbRez->click();
    station->cbKonaklayan->click();
    ASSERT_EQ(listedReservations(), QList<qlonglong>({2, 3}));
    QString reason;
    ASSERT_TRUE(SendLocate(programFolder(), 1, &reason)) << reason.toStdString();
    EXPECT_TRUE(waitUntil([this] { return !station->cbKonaklayan->isChecked(); }));
    EXPECT_EQ(listedReservations(), QList<qlonglong>());
    EXPECT_EQ(currentReservation(), 0);
}

TEST_F(StationListTest, LocateIgnoresWhatIsNotAReservationNumber)
{
    station->cbKonaklayan->click();
    const qlonglong before = currentReservation();
    {
        QLocalSocket socket;
        socket.connectToServer(station->locateSocketName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write("3 OR 1=1\n");
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        EXPECT_TRUE(waitUntil([&socket] { return socket.state() == QLocalSocket::UnconnectedState; }));
    }
    // The bad message changed neither the row nor the box, and a valid locate afterwards still
    // moves the list.
    EXPECT_EQ(currentReservation(), before);
    EXPECT_TRUE(station->cbKonaklayan->isChecked());
    // The station still listens.
    QString reason;
    ASSERT_TRUE(SendLocate(programFolder(), 3, &reason)) << reason.toStdString();
    EXPECT_TRUE(waitUntil([this] { return currentReservation() == 3; }));
}

TEST_F(StationListTest, SettingsMenuOpensItsFormsBehindTheSystemPassword)
{
    addressbook::RegisterAddressBookForms();
    QStringList captions;
    for (const QAction* item : station->mnuAyarlar->actions())
        captions.append(item->text());
    // Checks the ten settings-menu captions in order; the indexes used below depend on this order.
    EXPECT_EQ(captions, QStringList({QStringLiteral("Çalışma Parametreleri"), QStringLiteral("Bilgisayar Parametreleri"),
                                     QStringLiteral("Yetkilendirme Kartını Oku"), QStringLiteral("Kapı Kilit Oda Tanımları"),
                                     QStringLiteral("Anahtar Log Kayıt Listesi"),
                                     QStringLiteral("Seçili Rezervasyonun Anahtar Geçmişi"), QStringLiteral("Kullanıcı Tanımları"),
                                     QStringLiteral("Grup Tanımları"), QStringLiteral("Log Listesi"), QStringLiteral("Rehber")}));
    // With system password 77, answering "1" to every item must give exactly one no-permission
    // info and open no modal form.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("77"));
    for (QAction* item : station->mnuAyarlar->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        user.clear();
        user.answerText(QStringLiteral("1"));
        item->trigger();
        EXPECT_EQ(user.texts(MessageKind::Info), QStringList({QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")}));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // The right password opens the lock-room table's form.
    QString opened;
    // The zero-delay timer fires inside the opened form's modal loop; it records the title and
    // closes the form so trigger() returns.
    QTimer::singleShot(0, qApp, [&opened] {
        if (QWidget* form = QApplication::activeModalWidget()) {
            opened = form->windowTitle();
            form->close();
        }
    });
    user.clear();
    user.answerText(QStringLiteral("77"));
    // Index 3 is "Kapı Kilit Oda Tanımları" in the caption list above.
    station->mnuAyarlar->actions().at(3)->trigger();
    EXPECT_EQ(opened, QStringLiteral("Kapı Kilit Oda Tanimlari"));

    // The key history of the reservation the list stands on.
    const qlonglong selected = currentReservation();
    ASSERT_NE(selected, 0);
    opened.clear();
    QTimer::singleShot(0, qApp, [&opened] {
        if (QWidget* form = QApplication::activeModalWidget()) {
            opened = form->windowTitle();
            form->close();
        }
    });
    user.clear();
    user.answerText(QStringLiteral("77"));
    // Index 5 is the selected reservation's key history, and its title carries the KNO of the
    // list's current row.
    station->mnuAyarlar->actions().at(5)->trigger();
    EXPECT_EQ(opened, QStringLiteral("Anahtar Geçmişi - KNo ") + QString::number(selected));
}

TEST_F(StationListTest, SettingsMenuReachesTheAdministrationFormsWithTheUserFormsLevelRule)
{
    admin::RegisterAdminForms();
    addressbook::RegisterAddressBookForms();
    // openedBy sets the user level, answers an empty text, triggers the named action and returns
    // the modal form's title, or an empty string when no form opened.
    const auto openedBy = [this](const char* item, int level) {
        QString opened;
        QTimer::singleShot(0, qApp, [&opened] {
            if (QWidget* form = QApplication::activeModalWidget()) {
                opened = form->windowTitle();
                form->close();
            }
        });
        sdm().UserLevel = level;
        user.clear();
        user.answerText(QString());
        station->mnuAyarlar->findChild<QAction*>(QString::fromLatin1(item))->trigger();
        return opened;
    };
    EXPECT_EQ(openedBy("mnuLogListesi", 1), QStringLiteral("Log Listesi"));
    EXPECT_EQ(openedBy("mnuGrupTanimlari", 1), QStringLiteral("Grup Tanımları"));
    EXPECT_EQ(openedBy("mnuKullaniciTanimlari", 5), QStringLiteral("Kullanıcı Tanımları"));
    EXPECT_EQ(openedBy("mnuRehber", 1), QStringLiteral("Rehber"));
    // The user forms need a level above 4: level 4 opens nothing and gives one error message,
    // while level 5 opens the form.
    EXPECT_EQ(openedBy("mnuKullaniciTanimlari", 4), QString());
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır")});
}

TEST(LocateMessage, OnlyDigitsAreAReservationNumber)
{
    struct Case {
        QByteArray message;
        std::optional<qlonglong> kno;
    };
    // Digits with an optional "\n" or "\r\n" are accepted. Empty input, a sign, spaces, hex and a
    // 19-digit number are rejected, while 18 digits are accepted.
    const Case cases[] = {
        {"1234\n", 1234},    {"1234", 1234},       {"1234\r\n", 1234},     {"", std::nullopt},
        {"\n", std::nullopt}, {"-5\n", std::nullopt}, {"12 OR 1=1", std::nullopt}, {"0x10", std::nullopt},
        {"123456789012345678", 123456789012345678LL}, {"1234567890123456789", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLocateMessage(c.message), c.kno) << c.message.toStdString();
}

TEST(LocateMessage, StationsInOtherFoldersUseOtherSockets)
{
    // The socket name depends on the folder, and a trailing slash does not change it.
    EXPECT_NE(LocateSocketName(QStringLiteral("/srv/station-a")), LocateSocketName(QStringLiteral("/srv/station-b")));
    EXPECT_EQ(LocateSocketName(QStringLiteral("/srv/station-a")), LocateSocketName(QStringLiteral("/srv/station-a/")));
}

TEST(LocateMessage, NoStationListeningIsSaid)
{
    QString reason;
    // With no station listening, SendLocate returns false and the reason starts with the
    // no-station text.
    EXPECT_FALSE(SendLocate(QStringLiteral("/nonexistent/kartbas-folder"), 7, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("No station is running in "))) << reason.toStdString();
}

} // namespace
