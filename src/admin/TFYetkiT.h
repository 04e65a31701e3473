#pragma once

#include "forms/TFStdAdo.h"

class QLabel;

namespace kb::admin {

// "Yetki Tanımlama" on the classic grid form: the rights editor of classic
// forms. A click on a yes/no column turns that right over in every selected row.
class TFYetkiT : public forms::TFStdAdo {
    Q_OBJECT
public:
    explicit TFYetkiT(QWidget* parent = nullptr);

    // Turns the right over in every selected row (the clicked row selected first).
    void toggleRight(const QString& fieldName);

    QLabel* LFormAdi = nullptr;

private:
    QString caption_;
};

} // namespace kb::admin
