#pragma once

#include "forms/TFStdDev.h"

class QComboBox;
class QPushButton;

namespace kb::admin {

// "Grup Tanımları": the rights groups of USER, with their USERD rows as detail.
class TFUserGrup : public forms::TFStdDev {
    Q_OBJECT
public:
    explicit TFUserGrup(QWidget* parent = nullptr);

    // "Tüm Modülleri Ekle": rows for every form of Users.Cfg the group lacks.
    void addAllModules();
    // The row buttons on the current detail row.
    void grantRow();
    void revokeRow();

    QComboBox* cbYETKISI = nullptr;
    QPushButton* btnTumModuller = nullptr;

private:
    void buildRecordPage();
};

} // namespace kb::admin
