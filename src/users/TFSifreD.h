/*
 * Declares the password-change dialog as a RightsForm of the simple-dialog kind, shown modally
 * through exec(), with its four edits and its button as public members.
 */
#pragma once

#include "users/RightsForm.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kb::users {

// The user's own password change; the rules are ChangePassword's.
class TFSifreD : public QDialog, public RightsForm {
    Q_OBJECT
public:
    explicit TFSifreD(QWidget* parent = nullptr);

    QWidget* window() override { return this; }
    FormKind formKind() const override { return FormKind::SimpleDialog; }
    int showModal() override { return exec(); }

    QLineEdit* EKodu;
    QLineEdit* EEskiSifre;
    QLineEdit* EYeniSifre;
    QLineEdit* EYeniSifreTekrar;
    QPushButton* btnDegistir;

    void btnDegistirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace kb::users
