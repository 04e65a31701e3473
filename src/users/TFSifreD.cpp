/*
 * A dialog in which the user changes their own password: four upper-case edits hold the code, the
 * old password and the new password twice, and one button hands all four texts to ChangePassword
 * and acts on the outcome. The code edit starts with the session's user code, and each show puts
 * the focus on the old password. In any edit, Enter and Shift+Enter step the focus forward or
 * back.
 */
#include "users/TFSifreD.h"

#include "core/UserInterface.h"
#include "session/TFSDM.h"
#include "users/PasswordChange.h"
#include "users/UpperCaseInput.h"
#include "i18n/NamedLabel.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::users {
namespace {

// Every edit here is forced to upper case, the code and the three passwords alike; only the secret
// ones echo as a password.
QLineEdit* makeEdit(const char* name, bool secret)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    forceUpperCase(edit);
    return edit;
}

} // namespace

TFSifreD::TFSifreD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Sifre Degistirme"));
    EKodu = makeEdit("EKodu", false);
    EEskiSifre = makeEdit("EEskiSifre", true);
    EYeniSifre = makeEdit("EYeniSifre", true);
    EYeniSifreTekrar = makeEdit("EYeniSifreTekrar", true);
    btnDegistir = new QPushButton(QStringLiteral("&Değiştir"));
    btnDegistir->setObjectName(QStringLiteral("btnDegistir"));
    connect(btnDegistir, &QPushButton::clicked, this, &TFSifreD::btnDegistirClick);

    auto* fields = new QFormLayout;
    fields->addRow(namedLabel(QStringLiteral("Kullanıcı Kodu"), "lblKodu"), EKodu);
    fields->addRow(namedLabel(QStringLiteral("Eski Şifre"), "lblEskiSifre"), EEskiSifre);
    fields->addRow(namedLabel(QStringLiteral("Yeni Şifre"), "lblYeniSifre"), EYeniSifre);
    fields->addRow(namedLabel(QStringLiteral("Yeni Şifre (Tekrar)"), "lblYeniSifreTekrar"), EYeniSifreTekrar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(btnDegistir, 0, Qt::AlignRight);
    for (QLineEdit* edit : {EKodu, EEskiSifre, EYeniSifre, EYeniSifreTekrar})
        edit->installEventFilter(this);
    // Without the session data module the code starts empty and has to be typed.
    EKodu->setText(FSDM ? FSDM->UserCode : QString());
    setMinimumWidth(340);
}

void TFSifreD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus is set after the base show, so it lands on the old password although the code edit
    // comes first.
    EEskiSifre->setFocus();
}

// Enter moves to the next field, Shift+Enter to the previous one.
bool TFSifreD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // focusNextPrevChild(true) moves to the next field and false to the previous one, so
            // the fields can be filled in turn from the keyboard.
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSifreD::btnDegistirClick()
{
    const PasswordChangeResult result =
        ChangePassword(EKodu->text(), EEskiSifre->text(), EYeniSifre->text(), EYeniSifreTekrar->text());
    // CodeMissing only returns the focus to the code, Refused shows the error with the dialog
    // still open, Declined changes nothing on screen, and only Changed closes the dialog.
    switch (result.outcome) {
    case PasswordChangeResult::Outcome::CodeMissing:
        EKodu->setFocus();
        break;
    case PasswordChangeResult::Outcome::Refused:
        ui().showError(result.error);
        break;
    case PasswordChangeResult::Outcome::Declined:
        break;
    case PasswordChangeResult::Outcome::Changed:
        accept();
        break;
    }
}

} // namespace kb::users
