/*
 * Offers a list of print forms, with the first one selected, plus the path of the file that lists
 * them. Ending with PrepareResult (prepare button or a double click) or CancelResult lets the
 * caller tell the two cases apart and then read selectedForm(). The "+" button asks for the system
 * password before handing the list file to the program associated with it.
 */
#include "reportdesign/TFRPFSec.h"

#include "core/UserInterface.h"
#include "session/Messages.h"
#include "users/PasswordPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::reports {

TFRPFSec::TFRPFSec(const QStringList& printForms, const QString& listFile, QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRPFSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    auto* layout = new QVBoxLayout(this);
    LBForms = new QListWidget(this);
    LBForms->setObjectName(QStringLiteral("LBForms"));
    LBForms->addItems(printForms);
    // Preselecting row 0 lets prepare work without a click. An empty list has no current row, so
    // selectedForm() then returns an empty string.
    LBForms->setCurrentRow(printForms.isEmpty() ? -1 : 0);
    layout->addWidget(LBForms, 1);
    auto* fileRow = new QHBoxLayout;
    LDosya = new QLabel(listFile, this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    btnYeni = new QPushButton(QStringLiteral("+"), this);
    btnYeni->setObjectName(QStringLiteral("btnYeni"));
    btnYeni->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    fileRow->addWidget(LDosya, 1);
    fileRow->addWidget(btnYeni);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    btnHazirla = new QPushButton(QStringLiteral("Seçili Olanı &Hazırla"), this);
    btnHazirla->setObjectName(QStringLiteral("btnHazirla"));
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    buttons->addStretch();
    buttons->addWidget(btnHazirla);
    buttons->addWidget(btnVazgec);
    layout->addLayout(buttons);
    connect(btnHazirla, &QPushButton::clicked, this, [this] { done(PrepareResult); });
    // A double click ends the dialog just like the prepare button.
    connect(LBForms, &QListWidget::itemDoubleClicked, this, [this] { done(PrepareResult); });
    connect(btnVazgec, &QPushButton::clicked, this, [this] { done(CancelResult); });
    connect(btnYeni, &QPushButton::clicked, this, &TFRPFSec::editListFile);
}

void TFRPFSec::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // The list takes focus on every show, so arrow keys and double clicks work at once.
    LBForms->setFocus();
}

QString TFRPFSec::selectedForm() const
{
    const QListWidgetItem* item = LBForms->currentItem();
    // With no current item, the result is an empty string rather than a null dereference.
    return item ? item->text() : QString();
}

void TFRPFSec::editListFile()
{
    // A refused or cancelled password ends the edit silently.
    if (!users::AskSystemPassword())
        return;
    // The path shown in the label is what gets opened. A failure reports that path.
    if (!ui().openWithAssociatedProgram(LDosya->text()))
        ShowError(LDosya->text() + QStringLiteral(": no program opens this file."));
}

} // namespace kb::reports
