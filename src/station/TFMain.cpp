/*
 * Builds the card station's main window on the standard list form: the guest list data set with
 * its fields and query, the table and rack views over it, the card panel and the locate channel.
 * The list's query comes from the status boxes at construction and again before each open, so a
 * reopen follows their current ticks. Changes of the data source refresh the guest labels, and the
 * first show finishes the setup that needs a visible window: option visibility, restricted
 * actions, the encoder binding and the locate server. Locate messages, by socket or window
 * message, end in LocateReservation.
 */
#include "station/TFMain.h"

#include "cards/CardStationSchema.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "grid/GridCardView.h"
#include "grid/GridControl.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"
#include "station/GuestCard.h"
#include "station/LocateChannel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kb::station {

TFMain::TFMain(QWidget* parent) : forms::TFStdDev(parent)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(ApplicationTitle);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The view and the card tables come before the standard form reads its list.
    cards::EnsureCardStationSchema();
    data::TDDSet& list = listDataSet();
    // Without FSDM the list gets no connection here.
    if (FSDM)
        list.setConnection(&FSDM->DB);
    cards::ApplyGuestListQuery(list, statuses());
    addGuestFields();
    // The query is rebuilt from the status boxes before each open, so a reopen follows their
    // current ticks.
    list.beforeOpen = [this](data::DataSet& dataSet) {
        cards::ApplyGuestListQuery(static_cast<data::TDDSet&>(dataSet), statuses());
    };
    list.beforeDelete = [](data::DataSet&) { throw data::DataSetError(Translated(QStringLiteral("Silinemez!"))); };
    buildGuestColumns();
    buildRack();
    buildPanel();
    buildSettingsMenu();
    setTabOrder();
    connect(dsDBG, &data::DataSource::dataChanged, this, &TFMain::showGuest);
    connect(dsDBG, &data::DataSource::recordChanged, this, &TFMain::showGuest);
    FormCreate();
}

TFMain::~TFMain() = default;

void TFMain::addGuestFields()
{
    data::TDDSet& list = listDataSet();
    using db::FieldType;
    struct Definition {
        const char* name;
        FieldType type;
        int size;
        QString label;
    };
    const Definition fields[] = {
        {"KNO", FieldType::Integer, 0, QStringLiteral("KNo")},
        {"MID", FieldType::Integer, 0, QStringLiteral("Misafir Id")},
        {"ADI", FieldType::String, 100, QStringLiteral("Misafir Adı")},
        {"ODANO", FieldType::String, 15, QStringLiteral("Oda No")},
        {"CITARIHI", FieldType::DateTime, 0, QStringLiteral("Geliş Tarihi")},
        {"COUTTARIHI", FieldType::DateTime, 0, QStringLiteral("Ayrılış Tarihi")},
        {"CISAATI", FieldType::DateTime, 0, QStringLiteral("Geliş Saati")},
        {"COSAATI", FieldType::DateTime, 0, QStringLiteral("Ayrılış Saati")},
        {"MKARTNO", FieldType::String, 25, QStringLiteral("Kart No")},
        {"SIRA", FieldType::Integer, 0, QStringLiteral("Sıra No")},
        {"CITARIHI2", FieldType::DateTime, 0, QString()},
        {"SAAT", FieldType::DateTime, 0, QString()},
        {"ANAHTAR", FieldType::Integer, 0, QStringLiteral("Anahtar Sayısı")},
    };
    // Size 0 is given for non-string fields; an empty label keeps the field's own display label.
    for (const Definition& definition : fields) {
        data::Field& field = list.addField(QString::fromLatin1(definition.name), definition.type, definition.size);
        if (!definition.label.isEmpty())
            field.setDisplayLabel(definition.label);
    }
    list.fieldByName(QStringLiteral("CITARIHI")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    list.fieldByName(QStringLiteral("COUTTARIHI")).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    list.fieldByName(QStringLiteral("CISAATI")).setDisplayFormat(QStringLiteral("HH:MM"));
    list.fieldByName(QStringLiteral("COSAATI")).setDisplayFormat(QStringLiteral("HH:MM"));
    list.fieldByName(QStringLiteral("CITARIHI2")).setReadOnly(true);
    list.fieldByName(QStringLiteral("SAAT")).setReadOnly(true);
}

void TFMain::buildGuestColumns()
{
    std::vector<grid::GridColumn> columns = {
        {QStringLiteral("ODANO"), {}, 55},       {QStringLiteral("SIRA"), {}, 31},
        {QStringLiteral("ADI"), {}, 95},         {QStringLiteral("CITARIHI"), {}, 121},
        {QStringLiteral("COUTTARIHI"), {}, 139}, {QStringLiteral("CISAATI"), {}, 110},
        {QStringLiteral("COSAATI"), {}, 130},    {QStringLiteral("MKARTNO"), {}, 83},
        {QStringLiteral("ANAHTAR"), {}, 153},    {QStringLiteral("KNO"), {}, 0, false},
        {QStringLiteral("MID"), {}, 0, false},
    };
    // Index 7 is MKARTNO in the list above: reordering the columns moves the mask to another
    // column.
    columns[7].masked = true;
    DBG->setColumns(columns);
    DBG->setEditingEnabled(false);
    // Each row is tinted by GuestWithCardColour, the same rule the rack uses.
    DBG->setRowColour(GuestWithCardColour);
}

void TFMain::buildRack()
{
    DBGCARD = new grid::GridCardView;
    DBGCARD->setObjectName(QStringLiteral("DBGCARD"));
    DBGCARD->setDataSource(dsDBG);
    // The rack's sizes were drawn for a small font: a larger one widens the
    // card so that the dates stay whole.
    const QFontMetrics metrics(DBGCARD->font());
    // Worked example: if "00.00.0000" measures 70 px, dateWidth is 76 and the card 168 px wide; if
    // it measures 50 px, the floor gives 60 and the card keeps its 143 px minimum.
    const int dateWidth = std::max(60, metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 6);
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("*****")) + 6;
    DBGCARD->setCardWidth(std::max(143, 2 * dateWidth + 16));
    DBGCARD->setCaptionsVisible(false);
    DBGCARD->setRows({
        {{{QStringLiteral("ODANO"), std::max(40, dateWidth)}, {QStringLiteral("SIRA"), 10}}},
        {{{QStringLiteral("CITARIHI"), dateWidth}, {QStringLiteral("COUTTARIHI"), dateWidth}}},
        {{{QStringLiteral("ADI"), 0}, {QStringLiteral("MKARTNO"), numberWidth, true}}},
    });
    DBGCARD->setCardColours(RackCardColour, Qt::black);
    DBGCARD->setRowColour(GuestWithCardColour);
    cxStdGrid->addLevel(QStringLiteral("L2"), DBGCARD);
    // The rack starts hidden; showRack switches between L1 and L2.
    cxStdGrid->setLevelVisible(QStringLiteral("L2"), false);
    // Enter on a card refreshes the standard form's record counter.
    connect(DBGCARD, &grid::GridCardView::enterPressed, this, [this] { controller().refreshRecordCounter(); });
}

cards::GuestStatuses TFMain::statuses() const
{
    // Before the panel exists the list starts as the boxes will: reservations only.
    if (!cbRez)
        return {};
    return {cbRez->isChecked(), cbKonaklayan->isChecked()};
}

void TFMain::showEvent(QShowEvent* event)
{
    // Setup that needs the shown window runs once, on the first show.
    const bool first = !stationShown_;
    if (first) {
        stationShown_ = true;
        setWindowTitle(ApplicationTitle);
        {
            // Signals are blocked so that a tab-change handler does not run for this programmatic
            // switch.
            const QSignalBlocker quiet(PCKartYaz);
            PCKartYaz->setCurrentWidget(TSOto);
        }
        runGuarded([this] {
            // Each option box stays visible unless its KapiKart parameter holds something other
            // than "1"; a missing parameter defaults to "1".
            cbMaster->setVisible(GetParam(QStringLiteral("KapiKart"), QStringLiteral("Master Kart Aktif"),
                                          QStringLiteral("1")) == QLatin1String("1"));
            cbKlima->setVisible(GetParam(QStringLiteral("KapiKart"), QStringLiteral("Klima Kart Aktif"),
                                         QStringLiteral("1")) == QLatin1String("1"));
        });
    }
    // The base form's show runs between the two parts; the rest of the setup follows it on the
    // first show only.
    forms::TFStdDev::showEvent(event);
    if (!first)
        return;
    restrictStandardActions();
    showGuest();
    runGuarded([this] { cardStation_.bindEncoder(); });
    startLocateServer();
    // What the login had to say about unread messages waited for this window.
    ShowPendingBalloon();
}

// The guest list is read here and written only by the card operations: the
// standard form's record actions stay out of reach.
void TFMain::restrictStandardActions()
{
    forms::FormRights& rights = controller().rights;
    rights.insert = rights.edit = rights.remove = rights.select = rights.clone = rights.detail = false;
    for (const char* name : {"AEkle", "AYenile", "ASil"})
        action(QString::fromLatin1(name))->setVisible(false);
    for (const char* name : {"AGor", "ASec", "ACogalt", "ADetay", "AKaydet", "Kapat"})
        action(QString::fromLatin1(name))->setEnabled(false);
    // The station keeps no report designs of its own: "Yazdır" prints the guest list.
    QAction* print = action(QStringLiteral("AYazdir"));
    // Every handler already on the print action is disconnected, so only ReportClick runs.
    disconnect(print, &QAction::triggered, nullptr, nullptr);
    connect(print, &QAction::triggered, this, [this] { runGuarded([this] { ReportClick(); }); });
}

void TFMain::showGuest()
{
    const data::TDDSet& list = *tDBG;
    // A closed or empty list blanks every label and the card box.
    const bool any = list.active() && !list.isEmpty();
    const auto text = [&list, any](const char* name) {
        return any ? list.fieldByName(QString::fromLatin1(name)).displayText() : QString();
    };
    // Gives "day / time", or nothing when the day is empty, so a time never shows alone.
    const auto stay = [&text](const char* date, const char* time) {
        const QString day = text(date);
        return day.isEmpty() ? QString() : day + QStringLiteral(" / ") + text(time);
    };
    lblOdano->setText(text("ODANO"));
    lblSira->setText(text("SIRA"));
    lblAdi->setText(text("ADI"));
    lblGelis->setText(stay("CITARIHI", "CISAATI"));
    lblAyrilis->setText(stay("COUTTARIHI", "COSAATI"));
    // The box shows only the number's length, one asterisk per character.
    edtKartNo->setText(MaskedCardNumber(any ? list.fieldByName(QStringLiteral("MKARTNO")).asString() : QString()));
}

void TFMain::manualTabChanged(int index)
{
    const bool manual = PCKartYaz->widget(index) == TSManual;
    // When the card station does not grant the manual tab, the widget goes back to the automatic
    // tab with its signals blocked, so this handler is not called again for that switch.
    if (cardStation_.selectTab(manual ? cards::CardTab::Manual : cards::CardTab::Auto) != cards::CardTab::Manual
        && manual) {
        const QSignalBlocker quiet(PCKartYaz);
        PCKartYaz->setCurrentWidget(TSOto);
    }
    if (!manual)
        return;
    // The manual tab loads the hand-entry card's dates into the two editors.
    dtCin->setDateTime(cardStation_.manualCard().from);
    dtCout->setDateTime(cardStation_.manualCard().to);
}

void TFMain::showRack(bool rack)
{
    // Exactly one of the table (L1) and the rack (L2) is visible.
    cxStdGrid->setLevelVisible(QStringLiteral("L1"), !rack);
    cxStdGrid->setLevelVisible(QStringLiteral("L2"), rack);
}

void TFMain::reopenList()
{
    runGuarded([this] { data::ReopenDataSet(*tDBG); });
}

void TFMain::LocateReservation(qlonglong kno)
{
    const QString status = SQLLookup(QStringLiteral("SELECT DURUM FROM RES WHERE KNO=") + QString::number(kno));
    cbKonaklayan->setChecked(status == QLatin1String("I"));
    data::ReopenDataSet(*tDBG);
    // A minimised window is restored and brought to the front so the operator sees the
    // reservation.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // The locate is skipped when the reopen left the list closed.
    if (tDBG->active())
        tDBG->locate(QStringLiteral("KNO"), {kno}, data::LocateOption::PartialKey);
}

// Empty when the server could not be taken, and on Windows, where startLocateServer makes none.
QString TFMain::locateSocketName() const { return locateServer_ ? locateServer_->socketName() : QString(); }

void TFMain::startLocateServer()
{
#ifdef Q_OS_WIN
    // Senders find the window of this program folder by its mark.
    SetPropW(reinterpret_cast<HWND>(winId()),
             reinterpret_cast<LPCWSTR>(LocateSocketName(programFolder()).utf16()), reinterpret_cast<HANDLE>(1));
#else
    // Each number from the socket runs LocateReservation inside runGuarded.
    locateServer_ = std::make_unique<LocateServer>(programFolder(), [this](qlonglong kno) {
        runGuarded([this, kno] { LocateReservation(kno); });
    });
    QString reason;
    // When the socket cannot be taken the server is dropped and the reason goes to the status bar;
    // the station works on without locate messages.
    if (!locateServer_->listen(&reason)) {
        locateServer_.reset();
        SBar->showMessage(reason);
    }
#endif
}

#ifdef Q_OS_WIN
bool TFMain::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    const MSG* msg = static_cast<const MSG*>(message);
    // WM_USER carries the reservation number in wParam; it is answered with 0 and not passed on,
    // while every other message goes to the base form.
    if (eventType == "windows_generic_MSG" && msg->message == WM_USER) {
        const qlonglong kno = qlonglong(msg->wParam);
        runGuarded([this, kno] { LocateReservation(kno); });
        *result = 0;
        return true;
    }
    return forms::TFStdDev::nativeEvent(eventType, message, result);
}
#endif

} // namespace kb::station
