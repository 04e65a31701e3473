// The card station's card buttons and its "Ayarlar" menu, wired to the card
// operations and the settings menu of src/cards.
#include "station/TFMain.h"

#include "admin/AdminForms.h"
#include "cards/SettingsMenu.h"
#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace kb::station {

namespace {

// Each call builds a fresh SettingsMenu from two callbacks. The first opens the registered
// "TFConfig" form in list mode with the given filter. The second opens a table form from a table,
// a filter and a caption.
cards::SettingsMenu settingsMenu()
{
    return cards::SettingsMenu({
        [](const QString& filter) {
            forms::OpenRegisteredForm(QStringLiteral("TFConfig"), forms::ListMode, true, filter);
        },
        [](const QString& table, const QString& filter, const QString& caption) {
            forms::OpenTableForm(table, filter, caption);
        },
    });
}

} // namespace


// The selected guest; an empty list gives a guest without dates, whom the
// departure check refuses.
static cards::GuestRow selectedGuest(const data::TDDSet& list)
{
    // CurrentGuest is read only when the list is open and has rows. Otherwise a
    // default-constructed GuestRow is passed on.
    return list.active() && !list.isEmpty() ? cards::CurrentGuest(list) : cards::GuestRow {};
}

// The current tab decides where the card's data comes from. On the manual tab, the room edit and
// the two date edits become the station's manual card, and writeCard gets no guest. On the other
// tab, the selected guest is written. Both branches run inside runGuarded.
void TFMain::WriteCard()
{
    runGuarded([this] {
        if (cardStation_.tab() == cards::CardTab::Manual) {
            cardStation_.manualCard() = {edtOdano->text(), dtCin->dateTime(), dtCout->dateTime()};
            cardStation_.writeCard(std::nullopt);
        } else {
            // The guest is held in a local so that, after the reopen, locate can find the same row
            // again by its kno and sira on the KNO;SIRA key.
            const cards::GuestRow guest = selectedGuest(*tDBG);
            cardStation_.writeCard(guest);
            // The guest's "Anahtar Sayısı" has grown: read the list again and stay on the guest.
            data::ReopenDataSet(*tDBG);
            tDBG->locate(QStringLiteral("KNO;SIRA"), {guest.kno, guest.sira});
        }
    });
}

void TFMain::ReadCard()
{
    // RefreshList is handed to readCard as a callback, so readCard decides whether and when the
    // list is refreshed.
    runGuarded([this] { cardStation_.operations().readCard([this] { RefreshList(); }); });
}

void TFMain::EraseCard()
{
    runGuarded([this] { cardStation_.operations().eraseCard(); });
}

void TFMain::ClearCardNumber()
{
    runGuarded([this] {
        // The confirmation is requested through Confirmation::Ask. Reopening tDBG is passed as a
        // callback, so the list is read again only when clearCardNumber calls it.
        cardStation_.operations().clearCardNumber(selectedGuest(*tDBG), cards::Confirmation::Ask,
                                    [this] { data::ReopenDataSet(*tDBG); });
    });
}

void TFMain::ReadAndCreateDayCard() { cardStation_.operations().readAndCreateDayCard(); }

void TFMain::ReadAuthorisationCard()
{
    runGuarded([this] { cardStation_.operations().readAuthorisationCard(); });
}

// Adds "Ayarlar" to StdMenu. The item helper gives each action an object name and runs its handler
// through runGuarded when triggered, so every entry is wrapped the same way.
void TFMain::buildSettingsMenu()
{
    mnuAyarlar = StdMenu->addMenu(QStringLiteral("Ayarlar"));
    mnuAyarlar->setObjectName(QStringLiteral("mnuAyarlar"));
    const auto item = [this](const char* name, const QString& text, const std::function<void()>& handler) {
        QAction* entry = mnuAyarlar->addAction(text);
        entry->setObjectName(QString::fromLatin1(name));
        // handler is captured by copy because the reference passed to item is gone once
        // buildSettingsMenu returns, while the connection stays.
        connect(entry, &QAction::triggered, this, [handler] { runGuarded(handler); });
    };
    // settingsMenu() is called at trigger time, so each click gets a newly built menu object.
    item("mnuCalismaParametreleri", QStringLiteral("Çalışma Parametreleri"), [] { settingsMenu().workParameters(); });
    item("mnuBilgisayarParametreleri", QStringLiteral("Bilgisayar Parametreleri"),
         [] { settingsMenu().computerParameters(); });
    item("mnuYetkilendirmeKarti", QStringLiteral("Yetkilendirme Kartını Oku"), [this] { ReadAuthorisationCard(); });
    item("mnuKapiKilitOdaTanimlari", QStringLiteral("Kapı Kilit Oda Tanımları"), [] { settingsMenu().lockRooms(); });
    item("mnuAnahtarLogListesi", QStringLiteral("Anahtar Log Kayıt Listesi"), [] { settingsMenu().keyLog(); });
    // The kno comes from the guest selected when the item is triggered. On a closed or empty list
    // it is the default row's kno.
    item("mnuAnahtarGecmisi", QStringLiteral("Seçili Rezervasyonun Anahtar Geçmişi"),
         [this] { settingsMenu().keyHistory(selectedGuest(*tDBG).kno); });
    item("mnuKullaniciTanimlari", QStringLiteral("Kullanıcı Tanımları"), [] { admin::OpenAdminForm(QStringLiteral("TFUser")); });
    item("mnuGrupTanimlari", QStringLiteral("Grup Tanımları"), [] { admin::OpenAdminForm(QStringLiteral("TFUserGrup")); });
    item("mnuLogListesi", QStringLiteral("Log Listesi"), [] { admin::OpenAdminForm(QStringLiteral("TFLog")); });
    // The address book asks the system password itself, on every way to it.
    item("mnuRehber", QStringLiteral("Rehber"),
         [] { forms::OpenRegisteredForm(QStringLiteral("TFRehber"), forms::ListMode, true, QString()); });
}

} // namespace kb::station
