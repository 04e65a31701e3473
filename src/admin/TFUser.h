#pragma once

#include "forms/TFStdDev.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::admin {

class RecordPage;

// "Kullanıcı Tanımları": the users of USER (groups are TFUserGrup's). Opens
// only from level 5; its rows cannot be printed or listed.
class TFUser : public forms::TFStdDev {
    Q_OBJECT
public:
    explicit TFUser(QWidget* parent = nullptr);

    // "Grup": the user's group, or a group picked for him.
    void openGroup();
    // The branch chooser over the branch codes.
    void chooseUserBranches();

    QLineEdit* edtKODU = nullptr;
    QLineEdit* edtSIFRESI = nullptr;
    QComboBox* cbGRUBU = nullptr;
    QLabel* lblGrupAdi = nullptr;
    QPushButton* btnGrup = nullptr;
    QLineEdit* edtSKODU = nullptr;
    QPushButton* btnSubeler = nullptr;
    QComboBox* cbSUBEID = nullptr;
    QComboBox* cbDEPOID = nullptr;

private:
    QComboBox* lookupChoice(const char* name, const QString& fieldName, RecordPage& page);
    static void fillChoice(QComboBox& choice, const QString& sql);
    // The store choice, limited to the branches in the branch codes.
    void readStores();
    void buildRecordPage();
    void showGroupName();
};

} // namespace kb::admin
