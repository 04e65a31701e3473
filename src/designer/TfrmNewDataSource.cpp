/*
 * Asks for the SQL text of a new data source in a modal dialog; ask() returns it only when the
 * dialog was accepted with some non-blank text.
 */
#include "designer/TfrmNewDataSource.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kb::designer {

TfrmNewDataSource::TfrmNewDataSource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDataSource"));
    setWindowTitle(QStringLiteral("Yeni Veri Kaynağı"));
    SQL = new QPlainTextEdit(this);
    SQL->setObjectName(QStringLiteral("SQL"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("SQL :"), this));
    layout->addWidget(SQL);
    layout->addWidget(buttons);
    resize(420, 220);
}

std::optional<QString> TfrmNewDataSource::ask(QWidget* parent)
{
    TfrmNewDataSource dialog(parent);
    if (dialog.exec() != QDialog::Accepted || dialog.SQL->toPlainText().trimmed().isEmpty())
        return std::nullopt;
    // The text comes back as typed, untrimmed, although the blank check above looks at the trimmed
    // text.
    return dialog.SQL->toPlainText();
}

} // namespace kb::designer
