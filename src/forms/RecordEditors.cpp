/*
 * Builds a record page's editors at run time: one line edit per field, bound to the data source by
 * field name and paired with a label. The rows sit in a form layout inside a scroll area that
 * fills the panel.
 */
#include "forms/RecordEditors.h"

#include "data/dataset/widgets/FieldBinding.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kb::forms {

void FillRecordPanel(QFrame& panel, data::DataSource* source, const std::vector<EditorField>& fields)
{
    // Parented to the panel, so the panel owns every widget made here; setWidget hands the editors
    // widget to the scroll area.
    auto* scroll = new QScrollArea(&panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* editors = new QWidget;
    auto* form = new QFormLayout(editors);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const EditorField& field : fields) {
        auto* editor = new QLineEdit(editors);
        // The "edt" and "lbl" prefixes plus the field name give each field's widgets their own
        // names.
        editor->setObjectName(QStringLiteral("edt") + field.fieldName);
        editor->setMaximumWidth(480);
        // The binding is by name, so a field the source lacks does not stop the other rows.
        data::bindField(editor, source, field.fieldName);
        // Named after the field, so that the form's translation finds it.
        auto* caption = new QLabel(field.label + QStringLiteral(" :"), editors);
        caption->setObjectName(QStringLiteral("lbl") + field.fieldName);
        form->addRow(caption, editor);
    }
    scroll->setWidget(editors);
    // The panel must not have a layout yet, since Qt will not replace an existing one.
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(scroll);
}

} // namespace kb::forms
