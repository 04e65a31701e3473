/*
 * Asks for the name and type of a new field in a modal dialog; ask() returns both only when the
 * dialog was accepted with a non-blank name.
 */
#include "designer/TfrmNewField.h"

#include "designer/DesignDataSources.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kb::designer {

TfrmNewField::TfrmNewField(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewField"));
    setWindowTitle(QStringLiteral("Yeni Alan"));
    FieldName = new QLineEdit(this);
    FieldName->setObjectName(QStringLiteral("FieldName"));
    FieldType = new QComboBox(this);
    FieldType->setObjectName(QStringLiteral("FieldType"));
    // The combo box is not editable, so the answer's type is always one of the strings from
    // NewFieldTypes(), or empty when it gives none.
    FieldType->addItems(NewFieldTypes());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Alan Adı :"), FieldName);
    layout->addRow(QStringLiteral("Alan Tipi :"), FieldType);
    layout->addRow(buttons);
}

std::optional<TfrmNewField::Answer> TfrmNewField::ask(QWidget* parent)
{
    TfrmNewField dialog(parent);
    if (dialog.exec() != QDialog::Accepted || dialog.FieldName->text().trimmed().isEmpty())
        return std::nullopt;
    // The name comes back trimmed: "  Price " gives "Price".
    return Answer{dialog.FieldName->text().trimmed(), dialog.FieldType->currentText()};
}

} // namespace kb::designer
