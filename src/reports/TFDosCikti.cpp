/*
 * Builds the raw printer dialog: a label, a combo box filled from the system's print queues, and
 * two buttons that accept or reject it. choose() runs a new dialog modally and turns its result
 * into an optional queue name. It shows a warning when an accepted dialog has no queue text.
 * Double-clicking the dialog opens its language file.
 */
#include "reports/TFDosCikti.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "reports/TPrnComboBox.h"
#include "session/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

TFDosCikti::TFDosCikti(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    Label1 = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"));
    Label1->setObjectName(QStringLiteral("Label1"));
    PCB = new TPrnComboBox;
    PCB->setObjectName(QStringLiteral("PCB"));
    PCB->setMinimumWidth(260);
    Label1->setBuddy(PCB);
    btnYazdir = new QPushButton(QStringLiteral("Ya&zdir"));
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnYazdir->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"));
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    connect(btnYazdir, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYazdir);
    buttons->addWidget(btnVazgec);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PCB);
    layout->addLayout(buttons);

    // The queues are filled once the widgets are laid out. An empty list leaves printerName()
    // empty, and choose() treats that as no printer.
    PCB->fill(reports::SystemPrintQueues());
}

QString TFDosCikti::printerName() const { return PCB->currentText(); }

std::optional<QString> TFDosCikti::choose()
{
    TFDosCikti dialog;
    // A rejected or closed dialog gives nullopt without any message.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog with no queue name shows the warning and returns nullopt rather than an
    // empty name.
    if (dialog.printerName().isEmpty()) {
        ShowWarning(QStringLiteral("Bu bilgisayarda yazıcı tanımlı değil."));
        return std::nullopt;
    }
    return dialog.printerName();
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The file name uses at most the first eight characters of the object name. For example,
    // "FDosCikti" gives "FDosCikt.Lng" in the Lng folder.
    const QString path = AppFolder(QStringLiteral("Lng")) + objectName().left(8) + QStringLiteral(".Lng");
    if (!ui().openWithAssociatedProgram(path))
        ShowError(path + QStringLiteral(": no text editor could open the file."));
    // The base handler runs whether the file opened or the error was shown.
    TFormML::mouseDoubleClickEvent(event);
}

} // namespace kb
