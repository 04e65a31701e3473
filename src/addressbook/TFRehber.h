#pragma once

#include "forms/TFStdDev.h"

class QComboBox;
class QMenu;
class QPushButton;

namespace kb::addressbook {

// "Rehber": the address book over REHBER. Labels and envelopes of the listed
// contacts, e-mail and text messages to the selected ones.
class TFRehber : public forms::TFStdDev {
    Q_OBJECT
public:
    explicit TFRehber(QWidget* parent = nullptr);

    // "Etiket Bas", "Küçük Zarf Bas", "Büyük Zarf Bas".
    void printLabels();
    void printSmallEnvelopes();
    void printLargeEnvelopes();
    // "F2 SMS Gönder", "F3 Cari Kartları Ekle", "F4 EMail At".
    void sendSms();
    void importCustomerCards();
    void sendEmail();
    // The button beside the group list: the list file in the text editor, then read again.
    void editGroupList();

    // The selected rows in list order; the current one when none is selected.
    QList<int> chosenRecords() const;

    QMenu* mnuAdresYazdir = nullptr;
    QAction* mnuSMS = nullptr;
    QAction* mnuCariEkle = nullptr;
    QAction* mnuEMail = nullptr;
    QComboBox* cbGRUBU = nullptr;
    QComboBox* cbCINSIYETI = nullptr;
    QPushButton* btnGrupDuzenle = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildRecordPage();
    void readPickLists();
    void printAddresses(const QString& question, const QString& design);
    QString currentText(const char* field) const;
};

} // namespace kb::addressbook
