#pragma once

#include "i18n/TFormML.h"
#include "users/LoginService.h"
#include "users/RightsForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::users {

// The login dialog. The rules are LoginService's; this window wires its
// controls to them. Closing it without a successful login ends the program.
class TFLogin : public TFormML, public RightsForm {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);
    ~TFLogin() override;

    QWidget* window() override { return this; }
    FormKind formKind() const override { return FormKind::Other; }
    int showModal() override { return exec(); }

    QLabel* lblKodu;
    QLabel* lblPwd;
    QLabel* lblDil;
    QLineEdit* EUserKodu;
    QLineEdit* ESifre;
    QComboBox* DBLLang;
    QPushButton* BtnOk;
    QPushButton* btnCancel;

    void BtnOkClick();
    void btnCancelClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLanguages();
    void EUserKoduExit();
    QString chosenLanguage() const;
    void markMainWindow();

    LoginService service_;
};

} // namespace kb::users
