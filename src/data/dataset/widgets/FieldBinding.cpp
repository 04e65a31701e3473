/*
 * Connects a Qt editor widget to one field of a data source's dataset. The binding shows the
 * field's value in the widget, keeps the widget's read-only state in step with the dataset, and
 * writes the widget's value back to the field. Typing calls userEdited, which puts a browsing
 * dataset into edit and marks a pending change. Leaving the editor, or clicking or choosing an
 * item, calls editorLeft, which commits that change. Each subclass supplies showValue, editorValue
 * and setEditorReadOnly for one widget type.
 */
#include "data/dataset/widgets/FieldBinding.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kb::data {

// The editor is the QObject parent, so the binding is deleted with the widget.
FieldBinding::FieldBinding(QWidget* editor, const QString& fieldName) : QObject(editor), fieldName_(fieldName) {}

void FieldBinding::attach(DataSource* source)
{
    // setDataSource comes first so that field() can find the dataset when showField runs.
    setDataSource(source);
    showField();
}

Field* FieldBinding::field() const
{
    DataSet* ds = dataSet();
    // Null while there is no dataset or it is closed; the field is looked up by name on every
    // call.
    return ds && ds->active() ? ds->findField(fieldName_) : nullptr;
}

void FieldBinding::recordChanged(Field* changed)
{
    // A null field means the whole record changed; otherwise only a change to this binding's own
    // field redraws the editor.
    if (!changed || changed == field())
        showField();
}

void FieldBinding::showField()
{
    if (startingEdit_)
        return;  // the dataset is entering edit because of what the person typed: keep it
    // showing_ marks the widget updates made here, so the change signals they fire are not taken
    // as user edits.
    showing_ = true;
    showValue(field());
    showing_ = false;
    // Any pending edit is dropped, because the editor now shows the stored value.
    pending_ = false;
    updateReadOnly();
}

void FieldBinding::updateReadOnly()
{
    const Field* f = field();
    const DataSource* source = dataSource();
    // Editable only for a data field that is not read-only, in a dataset that is not read-only,
    // and only when the source edits automatically or the dataset is already in edit or insert.
    const bool editable = f && f->kind() == FieldKind::Data && !f->readOnly() && !f->dataSet().readOnly()
                       && source && (source->autoEdit() || source->state() == DataSetState::Edit
                                     || source->state() == DataSetState::Insert);
    setEditorReadOnly(!editable);
}

void FieldBinding::userEdited()
{
    if (showing_)
        return;
    DataSet* ds = dataSet();
    if (!field() || !ds)
        return;
    if (ds->state() == DataSetState::Browse) {
        // startingEdit_ stops the record change that edit() raises from redrawing the editor over
        // the text just typed.
        startingEdit_ = true;
        try {
            ds->edit();
            startingEdit_ = false;
        } catch (const SilentAbort&) {
            startingEdit_ = false;
            showField();
            return;
        } catch (const std::exception& error) {
            startingEdit_ = false;
            ui().showError(errorText(error));
            showField();
            return;
        }
    }
    // pending_ is set only once the dataset is editing, whether it was already or edit() just
    // succeeded.
    pending_ = true;
}

void FieldBinding::commit()
{
    Field* f = field();
    if (!pending_ || !f)
        return;
    // If setValue throws, pending_ stays set, so the next time the editor is left the commit is
    // tried again.
    f->setValue(editorValue());
    pending_ = false;
}

void FieldBinding::editorLeft()
{
    try {
        commit();
    } catch (const SilentAbort&) {
        showField();
    } catch (const std::exception& error) {
        ui().showError(errorText(error));
    }
}

namespace {

class LineEditBinding final : public FieldBinding {
public:
    LineEditBinding(QLineEdit* editor, DataSource* source, const QString& fieldName)
        : FieldBinding(editor, fieldName), editor_(editor)
    {
        // textEdited fires for user typing but not for setText; editingFinished fires on Enter or
        // when focus leaves.
        connect(editor, &QLineEdit::textEdited, this, [this] { userEdited(); });
        connect(editor, &QLineEdit::editingFinished, this, [this] { editorLeft(); });
        attach(source);
    }

protected:
    void showValue(const Field* field) override { editor_->setText(field ? field->asString() : QString()); }
    QVariant editorValue() const override { return editor_->text(); }
    void setEditorReadOnly(bool readOnly) override { editor_->setReadOnly(readOnly); }

private:
    QLineEdit* editor_;
};

class CheckBoxBinding final : public FieldBinding {
public:
    CheckBoxBinding(QCheckBox* editor, DataSource* source, const QString& fieldName)
        : FieldBinding(editor, fieldName), editor_(editor)
    {
        // A click both starts the edit and commits it, since a check box has no separate leave
        // step.
        connect(editor, &QCheckBox::clicked, this, [this] {
            userEdited();
            editorLeft();
        });
        attach(source);
    }

protected:
    // A NULL field shows as unchecked.
    void showValue(const Field* field) override { editor_->setChecked(field && field->asBoolean()); }
    QVariant editorValue() const override { return editor_->isChecked(); }
    void setEditorReadOnly(bool readOnly) override { editor_->setEnabled(!readOnly); }

private:
    QCheckBox* editor_;
};

class ComboBoxBinding final : public FieldBinding {
public:
    ComboBoxBinding(QComboBox* editor, DataSource* source, const QString& fieldName)
        : FieldBinding(editor, fieldName), editor_(editor)
    {
        connect(editor, &QComboBox::activated, this, [this] {
            userEdited();
            editorLeft();
        });
        // An editable combo box also gets the typing and leave signals of its line edit.
        if (QLineEdit* line = editor->lineEdit()) {
            connect(line, &QLineEdit::textEdited, this, [this] { userEdited(); });
            connect(line, &QLineEdit::editingFinished, this, [this] { editorLeft(); });
        }
        attach(source);
    }

protected:
    void showValue(const Field* field) override
    {
        const QString text = field ? field->asString() : QString();
        const int item = editor_->findText(text);
        // An editable combo shows the text even when no item matches; a fixed one gets index -1,
        // an empty selection, for a text with no item.
        if (editor_->isEditable())
            editor_->setEditText(text);
        else
            editor_->setCurrentIndex(item);
    }
    QVariant editorValue() const override { return editor_->currentText(); }
    void setEditorReadOnly(bool readOnly) override { editor_->setEnabled(!readOnly); }

private:
    QComboBox* editor_;
};

class LookupComboBinding final : public FieldBinding {
public:
    LookupComboBinding(QComboBox* editor, DataSource* source, const QString& fieldName)
        : FieldBinding(editor, fieldName), editor_(editor)
    {
        connect(editor, &QComboBox::activated, this, [this] {
            userEdited();
            editorLeft();
        });
        QAbstractItemModel* items = editor->model();
        // A refilled item list may now hold the item for the current key, so the field is shown
        // again.
        connect(items, &QAbstractItemModel::modelReset, this, [this] { showField(); });
        connect(items, &QAbstractItemModel::rowsInserted, this, [this] { showField(); });
        attach(source);
    }

protected:
    void showValue(const Field* field) override
    {
        const QVariant key = field && !field->isNull() ? field->value() : QVariant();
        // A null value shows as the item without data (the "no choice" item), when there is one.
        int item = -1;
        for (int row = 0; row < editor_->count() && item < 0; ++row) {
            const QVariant data = editor_->itemData(row);
            // Keys compare as text, so a stored 5 matches item data "5".
            if (key.isValid() ? data.isValid() && data.toString() == key.toString() : !data.isValid())
                item = row;
        }
        // Signals are blocked so that setting the index here raises no index-change signals to
        // other listeners.
        const QSignalBlocker quiet(editor_);
        editor_->setCurrentIndex(item);
    }
    // With no item selected the field is set to NULL; otherwise it gets the item's data, not its
    // text.
    QVariant editorValue() const override { return editor_->currentIndex() >= 0 ? editor_->currentData() : QVariant(); }
    void setEditorReadOnly(bool readOnly) override { editor_->setEnabled(!readOnly); }

private:
    QComboBox* editor_;
};

class PlainTextEditBinding final : public FieldBinding {
public:
    PlainTextEditBinding(QPlainTextEdit* editor, DataSource* source, const QString& fieldName)
        : FieldBinding(editor, fieldName), editor_(editor)
    {
        // textChanged also fires on setPlainText, which showing_ filters out; the event filter
        // commits on focus loss.
        connect(editor, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
        editor->installEventFilter(this);
        attach(source);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == editor_ && event->type() == QEvent::FocusOut)
            editorLeft();
        return FieldBinding::eventFilter(watched, event);
    }
    void showValue(const Field* field) override { editor_->setPlainText(field ? field->asString() : QString()); }
    QVariant editorValue() const override { return editor_->toPlainText(); }
    void setEditorReadOnly(bool readOnly) override { editor_->setReadOnly(readOnly); }

private:
    QPlainTextEdit* editor_;
};

} // namespace

// The binding is owned by the editor through its QObject parent, so the caller need not delete the
// returned pointer.
FieldBinding* bindField(QLineEdit* editor, DataSource* source, const QString& fieldName)
{
    return new LineEditBinding(editor, source, fieldName);
}

FieldBinding* bindField(QCheckBox* editor, DataSource* source, const QString& fieldName)
{
    return new CheckBoxBinding(editor, source, fieldName);
}

FieldBinding* bindField(QComboBox* editor, DataSource* source, const QString& fieldName)
{
    return new ComboBoxBinding(editor, source, fieldName);
}

FieldBinding* bindField(QPlainTextEdit* editor, DataSource* source, const QString& fieldName)
{
    return new PlainTextEditBinding(editor, source, fieldName);
}

FieldBinding* bindLookupField(QComboBox* editor, DataSource* source, const QString& fieldName)
{
    return new LookupComboBinding(editor, source, fieldName);
}

} // namespace kb::data
