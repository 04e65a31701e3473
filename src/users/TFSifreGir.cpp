/*
 * A bare password prompt: one hidden edit whose text keeps the case it was typed in, and OK and
 * Cancel wired through a button box to accept and reject. ask() builds the prompt on the stack and
 * shows it modally under the given caption.
 */
#include "users/TFSifreGir.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::users {

TFSifreGir::TFSifreGir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    Panel1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ESifre = new QLineEdit;
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    BtnOk = new QPushButton(QStringLiteral("&Tamam"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Vazgeç"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(BtnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ESifre);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

std::optional<QString> TFSifreGir::ask(const QString& caption)
{
    TFSifreGir dialog;
    dialog.setWindowTitle(caption);
    // Any result other than Accepted, whether from Cancel or from closing the window, gives
    // nullopt; an accepted empty edit gives an empty string, not nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ESifre->text();
}

} // namespace kb::users
