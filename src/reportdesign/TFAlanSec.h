#pragma once

#include "i18n/TFormML.h"
#include "users/RightsForm.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace kb::data {
class DataSet;
}

namespace kb::reports {

// The field chooser of the designer ("Alan Seçimi"): the fields of a table in
// "Alan Seçenekleri", moved to "Seçilenler" and ordered there; "&Aktar" makes
// the SELECT of the chosen fields.
class TFAlanSec : public TFormML, public users::RightsForm {
    Q_OBJECT
public:
    // Query: the designer's query, opened on the table without rows to learn
    // its fields. Select receives the statement at "&Aktar".
    TFAlanSec(data::DataSet& query, const QString& table, QString& select, QWidget* parent = nullptr);

    QWidget* window() override { return this; }
    users::FormKind formKind() const override { return users::FormKind::Other; }
    int showModal() override { return exec(); }

    QListWidget* lbSecenekler;   // "Alan Seçenekleri"
    QListWidget* lbSecilenler;   // "Seçilenler"
    QPushButton* btnSec;         // ">"
    QPushButton* btnTumunuSec;   // ">>"
    QPushButton* btnCikar;       // "<"
    QPushButton* btnTumunuCikar; // "<<"
    QPushButton* btnYukari;      // "^"
    QPushButton* btnAsagi;       // "v"
    QCheckBox* cbTumAlanlar;     // "Tüm Alanları Seç (*)"
    QComboBox* cbSiralama;
    QPushButton* btnAktar;
    QPushButton* btnKapat;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listFields();
    static void move(QListWidget& from, QListWidget& to, bool all);
    void shift(int step);
    void transfer();

    data::DataSet& query_;
    QString table_;
    QString& select_;
    bool listed_ = false;
};

} // namespace kb::reports
