/*
 * Builds and runs a modal dialog that picks the control class for a dropped field and whether a
 * caption label is made. The constructor fills the class box from the tool form's palette pages
 * and presets both editors from the caller's values. choose() runs the dialog and reads the two
 * editors back only when it is accepted.
 */
#include "designer/TFFieldProperty.h"

#include "designer/TFToolForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace kb::designer {

TFFieldProperty::TFFieldProperty(const QString& className, bool caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FFieldProperty"));
    setWindowTitle(QStringLiteral("Kontrol Özellikleri"));
    cbClass = new QComboBox(this);
    cbClass->setObjectName(QStringLiteral("cbClass"));
    // Every palette class except the five named here is offered, so "TcxLabel" or "TImage" never
    // appear, while "TDBEdit" from the "DB Controls" page does.
    for (const auto& page : TFToolForm::palettePages())
        for (const QString& name : page.second)
            if (name != QLatin1String("TcxLabel") && name != QLatin1String("TImage") && name != QLatin1String("TShape")
                && name != QLatin1String("TBevel") && name != QLatin1String("TStaticText"))
                cbClass->addItem(name);
    // A non-empty class that the palette does not offer is put first so that setCurrentText below
    // can select it. An empty name adds no entry.
    if (cbClass->findText(className) < 0 && !className.isEmpty())
        cbClass->insertItem(0, className);
    cbClass->setCurrentText(className);
    chkCaption = new QCheckBox(QStringLiteral("Başlık Oluştur"), this);
    chkCaption->setObjectName(QStringLiteral("chkCaption"));
    chkCaption->setChecked(caption);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Kontrol :"), cbClass);
    layout->addRow(chkCaption);
    layout->addRow(buttons);
}

std::optional<TFFieldProperty::Choice> TFFieldProperty::choose(const QString& className, bool caption, QWidget* parent)
{
    TFFieldProperty dialog(className, caption, parent);
    // Cancelling or closing the window gives nullopt. The dialog lives on the stack, so its
    // editors are read here, before it goes out of scope.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Choice{dialog.cbClass->currentText(), dialog.chkCaption->isChecked()};
}

} // namespace kb::designer
