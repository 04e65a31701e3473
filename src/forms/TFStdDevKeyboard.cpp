// The standard form's keyboard: it sees the keys before its controls do.
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kb::forms {

namespace {

// A control that edits text: the filter row, in-place editors of the grids,
// line edits, combo boxes, date and number boxes, memos.
bool editsText(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    // A memo's keys may arrive at its viewport.
    const QWidget* parent = widget->parentWidget();
    return parent && (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent));
}

// Keys of the form's table that an editor uses for its own text.
bool editorKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Home || key == Qt::Key_End; }

} // namespace

void TFStdDev::keyPressEvent(QKeyEvent* event)
{
    if (!keyPreview(*event, this))
        QDialog::keyPressEvent(event);
}

// The form sees the keys before its controls do.
bool TFStdDev::keyPreview(QKeyEvent& event, QWidget* target)
{
    // An editable combo box has its line edit focused.
    auto* combo = qobject_cast<QComboBox*>(target);
    if (!combo && target)
        combo = qobject_cast<QComboBox*>(target->parentWidget());
    if (combo) {
        bool handled = false;
        if (!runGuarded([&] { handled = comboKey(event, *combo); }) || handled)
            return true;
    }
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    // The focused editor sees its keys first. What it leaves travels up to
    // the form: Home and End stay in the text, and Esc may take a record
    // page back to the list but never closes the form.
    QWidget* focused = focusWidget();
    if (mods == Qt::NoModifier && editorKey(key) && focused && focused != this && editsText(focused)) {
        if (target == focused)
            return false;
        if (key == Qt::Key_Escape && controller_.escapeEffect() == EscapeEffect::BackToList)
            showPage(FormPage::List);
        event.accept();
        return true;
    }
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        switch (controller_.escapeEffect()) {
        case EscapeEffect::CloseForm:
            close();
            break;
        case EscapeEffect::BackToList:
            showPage(FormPage::List);
            break;
        case EscapeEffect::Nothing:
            break;
        }
        return true;
    }
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && (key == Qt::Key_F12 || key == Qt::Key_F11)) {
        // The address book itself stays as it is: opening it again would free it under its own key.
        if (key == Qt::Key_F11) {
            if (objectName() != QLatin1String("FRehber"))
                runGuarded([] { OpenRegisteredForm(QStringLiteral("TFRehber"), ListMode, false, QString()); });
        } else {
            ShowNotYetAvailable(QStringLiteral("Calc.Exe"));
        }
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete)
        return true;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert && currentPage() == FormPage::Record) {
        static const QStringList excluded = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
                                             QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
        if (!excluded.contains(objectName()))
            runGuarded([this] { controller_.SaveAndNew(); });
        return true;
    }
    if (mods == Qt::NoModifier && currentPage() == FormPage::List && (key == Qt::Key_Home || key == Qt::Key_End)) {
        runGuarded([this, key] { key == Qt::Key_Home ? controller_.First() : controller_.Last(); });
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && listEditorInLastColumn(target)) {
        // The editor hands in its value first; then the next record starts.
        QMetaObject::invokeMethod(
            this, [this] { runGuarded([this] { controller_.Insert(); }); }, Qt::QueuedConnection);
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (currentPage() == FormPage::List) {
            controller_.refreshRecordCounter();
            return false;
        }
        // Outside grids and memos Enter moves on to the next control.
        QWidget* focused = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused)) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

// Del empties a combo box (its field, or a lookup's key fields); Up and Down
// drop its list down; Enter closes it.
bool TFStdDev::comboKey(QKeyEvent& event, QComboBox& combo)
{
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool dropped = combo.view() && combo.view()->isVisible();
    switch (event.key()) {
    case Qt::Key_Delete:
        if (auto* binding = combo.findChild<data::FieldBinding*>(QString(), Qt::FindDirectChildrenOnly)) {
            data::Field* field = binding->field();
            if (!field)
                return true;
            data::DataSet& dataSet = field->dataSet();
            if (dataSet.state() == data::DataSetState::Browse)
                dataSet.edit();
            if (field->kind() == data::FieldKind::Lookup) {
                for (const QString& key : field->keyField.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    dataSet.fieldByName(key.trimmed()).clear();
            } else {
                field->clear();
            }
        } else {
            combo.setCurrentIndex(-1);
            combo.clearEditText();
            combo.showPopup();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (dropped)
            return false;
        combo.showPopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!dropped)
            return false;
        combo.hidePopup();
        return true;
    default:
        return false;
    }
}

bool TFStdDev::listEditorInLastColumn(QWidget* target) const
{
    grid::GridRowsView& rows = DBG->rows();
    // In-place editors live on the rows' viewport; the filter row's editor
    // lives on the header and never starts a record.
    if (currentPage() != FormPage::List || !target || !rows.viewport()->isAncestorOf(target))
        return false;
    const QStringList fields = visibleColumnFields();
    const data::Field* field = DBG->model().fieldAt(rows.currentIndex().column());
    return !fields.isEmpty() && field && field->fieldName() == fields.last();
}

} // namespace kb::forms
