#pragma once

#include "cards/CardStation.h"
#include "cards/GuestList.h"
#include "forms/TFStdDev.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace kb::grid {
class GridCardView;
}

namespace kb::station {

class LocateServer;

// The card station: the main window. A standard form whose list shows the
// reservations and in-house guests, with the card controls on its upper
// panel and the "Ayarlar" menu. The card rules are in src/cards; this window
// wires its controls to them.
class TFMain : public forms::TFStdDev {
    Q_OBJECT

public:
    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // The statuses the two boxes of "Rezervasyon Durumu" ask for.
    cards::GuestStatuses statuses() const;
    // The locate message: ticks "Konaklayanlar" for an in-house reservation
    // (clears it otherwise), reopens the list and moves to the reservation.
    void LocateReservation(qlonglong kno);
    // The socket the locate messages arrive on (empty on Windows, where the
    // window message carries them, or when it could not be taken).
    QString locateSocketName() const;

    // The card buttons' handlers.
    void WriteCard();
    void ReadCard();
    void EraseCard();
    void ClearCardNumber();
    void ReadAndCreateDayCard();
    void ReadAuthorisationCard();

    // Components of the upper panel, named as the station's design names them.
    QTabWidget* PCKartYaz = nullptr;
    QWidget* TSOto = nullptr;
    QWidget* TSManual = nullptr;
    QLabel* lblOdano = nullptr;
    QLabel* lblSira = nullptr;
    QLabel* lblAdi = nullptr;
    QLabel* lblGelis = nullptr;
    QLabel* lblAyrilis = nullptr;
    QLineEdit* edtKartNo = nullptr;
    QPushButton* btnKartNoSil = nullptr;
    QLineEdit* edtOdano = nullptr;
    QDateTimeEdit* dtCin = nullptr;
    QDateTimeEdit* dtCout = nullptr;
    QCheckBox* cbMaster = nullptr;
    QCheckBox* cbKlima = nullptr;
    QCheckBox* cbRack = nullptr;
    QGroupBox* GBSecenekler = nullptr;
    QCheckBox* cbDeadBolt = nullptr;
    QCheckBox* cbPublicDoor = nullptr;
    QComboBox* cbOncelik = nullptr;
    QPushButton* btnKartYaz = nullptr;
    QPushButton* btnKartOku = nullptr;
    QPushButton* btnKartSil = nullptr;
    QGroupBox* GBDurum = nullptr;
    QCheckBox* cbRez = nullptr;
    QCheckBox* cbKonaklayan = nullptr;
    QPushButton* btnGunlukKart = nullptr;
    grid::GridCardView* DBGCARD = nullptr;
    QMenu* mnuAyarlar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    void addGuestFields();
    void buildGuestColumns();
    void buildRack();
    void buildPanel();
    QWidget* buildAutoTab();
    QWidget* buildManualTab();
    QWidget* buildOptions();
    QWidget* buildCardButtons();
    QWidget* buildStatusBox();
    void buildSettingsMenu();
    void setTabOrder();
    void restrictStandardActions();
    void showGuest();
    void manualTabChanged(int index);
    void showRack(bool rack);
    void reopenList();
    void startLocateServer();

    // The bound encoder, the selected card tab and the hand-entry card.
    cards::CardStation cardStation_;
    std::unique_ptr<LocateServer> locateServer_;
    bool stationShown_ = false;
};

} // namespace kb::station
