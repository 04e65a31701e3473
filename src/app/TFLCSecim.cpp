/*
 * Shows a modal check-box list built from parallel lists of row texts and initial checks, and
 * gives back the checks the user leaves at OK. The constructor fills the list, checkedRows reads
 * it back in row order, and choose ties the two around exec.
 */
#include "app/TFLCSecim.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

TFLCSecim::TFLCSecim(const QStringList& rows, const QList<bool>& checked, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    auto* layout = new QVBoxLayout(this);
    lstSecim = new QListWidget(this);
    lstSecim->setObjectName(QStringLiteral("lstSecim"));
    for (qsizetype at = 0; at < rows.size(); ++at) {
        auto* item = new QListWidgetItem(rows.at(at), lstSecim);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // value() yields false past the end of Checked, so a shorter flag list leaves the
        // remaining rows unchecked; extra flags are ignored.
        item->setCheckState(checked.value(at) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(lstSecim);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&Tamam"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<bool> TFLCSecim::checkedRows() const
{
    QList<bool> checked;
    for (int row = 0; row < lstSecim->count(); ++row)
        checked.append(lstSecim->item(row)->checkState() == Qt::Checked);
    return checked;
}

std::optional<QList<bool>> TFLCSecim::choose(const QStringList& rows, const QList<bool>& checked)
{
    TFLCSecim dialog(rows, checked);
    // Cancel, Escape or closing the window all reject, giving nullopt rather than the unchanged
    // checks.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.checkedRows();
}

} // namespace kb
