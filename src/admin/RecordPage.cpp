/*
 * Builds the scrolling record page of an editor: a form layout inside a scroll area fills the
 * given panel. Each add method creates an editor, binds it to a field of the data source and
 * places it on a labelled row. Labels are named after their editor so the form's translation can
 * find them. Check boxes go into a box the caller supplies instead of a form row.
 */
#include "admin/RecordPage.h"

#include "data/dataset/widgets/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kb::admin {

RecordPage::RecordPage(QFrame& panel, data::DataSource* source) : source_(source)
{
    auto* scroll = new QScrollArea(&panel);
    // Being resizable lets the editors widen with the panel; pages taller than the panel scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // This widget has no parent until setWidget hands it to the scroll area.
    editors_ = new QWidget;
    form_ = new QFormLayout(editors_);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    scroll->setWidget(editors_);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(scroll);
}

QLineEdit* RecordPage::addText(const QString& fieldName, const QString& label)
{
    auto* editor = new QLineEdit(editors_);
    editor->setObjectName(QStringLiteral("edt") + fieldName);
    editor->setMaximumWidth(360);
    data::bindField(editor, source_, fieldName);
    addRow(label, editor);
    return editor;
}

QComboBox* RecordPage::addChoice(const QString& fieldName, const QString& label, const QStringList& items, bool editable)
{
    auto* editor = new QComboBox(editors_);
    editor->setObjectName(QStringLiteral("cb") + fieldName);
    editor->setEditable(editable);
    editor->addItems(items);
    editor->setMaximumWidth(360);
    data::bindField(editor, source_, fieldName);
    addRow(label, editor);
    return editor;
}

QCheckBox* RecordPage::addCheck(const QString& fieldName, const QString& caption, QWidget& box)
{
    auto* editor = new QCheckBox(caption, &box);
    editor->setObjectName(QStringLiteral("cb") + fieldName);
    data::bindField(editor, source_, fieldName);
    // A box without a layout still parents the check box, but nothing places it.
    if (box.layout())
        box.layout()->addWidget(editor);
    return editor;
}

void RecordPage::addRow(const QString& label, QWidget* widget)
{
    // Named after its editor ("edtKODU", "pnlKODU" -> "lblKODU"), so that the form's translation finds it.
    const QString editor = widget->objectName();
    // For "cbCINSIYETI" the prefix is 2, which gives "lblCINSIYETI"; a name with no known prefix
    // is used whole after "lbl".
    const qsizetype prefix = editor.startsWith(QLatin1String("edt")) || editor.startsWith(QLatin1String("pnl")) ? 3
                           : editor.startsWith(QLatin1String("cb"))                                              ? 2
                                                                                                                 : 0;
    auto* caption = new QLabel(label + QStringLiteral(" :"), editors_);
    // An editor without an object name gets an unnamed label.
    if (!editor.isEmpty())
        caption->setObjectName(QStringLiteral("lbl") + editor.mid(prefix));
    form_->addRow(caption, widget);
}

void RecordPage::addRow(QWidget* widget) { form_->addRow(widget); }

} // namespace kb::admin
