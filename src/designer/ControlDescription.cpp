/*
 * Describes a live widget as the designer stores it. FieldClassName maps a field type to a class
 * name, and TabPosition counts the widget's place in the focus chain among its siblings.
 * DescribeControl fills a LayoutRow from geometry, visibility, caption, binding and list settings,
 * and adds the bound field's class, size and label.
 */
#include "designer/ControlDescription.h"

#include "designer/DesignClasses.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "db/FieldType.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace kb::designer {

QString FieldClassName(int fieldType)
{
    // An int outside the listed enumerators matches no case and falls through to TField below, as
    // Unknown does.
    switch (db::FieldType(fieldType)) {
    case db::FieldType::String: return QStringLiteral("TStringField");
    case db::FieldType::Memo: return QStringLiteral("TMemoField");
    case db::FieldType::Blob: return QStringLiteral("TBlobField");
    case db::FieldType::Smallint: return QStringLiteral("TSmallintField");
    case db::FieldType::Integer: return QStringLiteral("TIntegerField");
    case db::FieldType::Largeint: return QStringLiteral("TLargeintField");
    case db::FieldType::AutoInc: return QStringLiteral("TAutoIncField");
    case db::FieldType::Boolean: return QStringLiteral("TBooleanField");
    case db::FieldType::Float: return QStringLiteral("TFloatField");
    case db::FieldType::Currency: return QStringLiteral("TCurrencyField");
    case db::FieldType::BCD: return QStringLiteral("TBCDField");
    case db::FieldType::DateTime: return QStringLiteral("TDateTimeField");
    case db::FieldType::Unknown: break;
    }
    return QStringLiteral("TField");
}

int TabPosition(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (!parent || control.focusPolicy() == Qt::NoFocus)
        return 0;
    // Walk the chain from the control back to where it started, counting the
    // siblings met before it.
    int position = 1;
    const QWidget* step = control.previousInFocusChain();
    // The walk goes backwards through the focus chain and counts only focusable siblings that have
    // an object name. The guard stops it after 10000 steps if the chain never returns to the
    // control. Example: two named, focusable siblings met before reaching the window give position
    // 3.
    for (int guard = 0; step && step != &control && guard < 10000; ++guard, step = step->previousInFocusChain()) {
        if (step->parentWidget() == parent && step->focusPolicy() != Qt::NoFocus && !step->objectName().isEmpty())
            ++position;
        // The focus chain is circular, so going past the window would wrap round to controls that
        // come after this one.
        if (step == parent->window())
            break;
    }
    return position;
}

ControlDescription DescribeControl(const QWidget& control)
{
    ControlDescription d;
    LayoutRow& r = d.row;
    r.objectName = control.objectName();
    r.className = DesignClassName(control);
    r.parentName = control.parentWidget() ? control.parentWidget()->objectName() : QString();
    r.left = control.x();
    r.top = control.y();
    r.width = control.width();
    r.height = control.height();
    // isHidden reads the control's own hidden flag, so a control on a not-yet-shown form still
    // counts as visible.
    r.visible = !control.isHidden();
    r.tabOrder = TabPosition(control);
    // Only labels and buttons get a caption; for every other control it stays empty.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        r.caption = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        r.caption = button->text();
    r.dataSourceName = BoundDataSourceName(control);
    // Only a FieldBinding that is a direct child counts. Without a resolved field the field name
    // is kept, but the field class stays empty.
    if (const auto* binding = control.findChild<data::FieldBinding*>(QString(), Qt::FindDirectChildrenOnly)) {
        r.fieldName = binding->fieldName();
        if (const data::Field* field = binding->field()) {
            d.fieldClass = FieldClassName(int(field->dataType()));
            d.fieldSize = field->size();
            d.fieldLabel = field->displayLabel();
        }
    }
    // Look-ups are tested first because a TcxDBLookupComboBox is made as a QComboBox too, and its
    // items must not be stored as choices.
    if (IsLookupClass(r.className)) {
        const LookupSettings lookup = LookupSettingsOf(control);
        r.listSourceName = lookup.listSourceName;
        r.listField = lookup.listField;
        r.keyField = lookup.keyField;
        if (lookup.list)
            r.listSql = lookup.list->commandText();
    } else if (const auto* box = qobject_cast<const QComboBox*>(&control)) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Items are joined with CRLF. A box with no items gives an empty string.
        r.choices = items.join(QStringLiteral("\r\n"));
    }
    return d;
}

} // namespace kb::designer
