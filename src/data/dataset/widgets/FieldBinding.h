#pragma once

#include "data/dataset/DataLink.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kb::data {

// Binds an editor widget to a field of a data source's dataset: the editor
// shows the current record's value, typing starts editing (when the source
// allows it), and the text is handed to the field when the editor is left or
// the record is posted. A value that does not fit is reported and stays in the
// editor for correction; during a post it stops the post.
class FieldBinding : public QObject, public DataLink {
    Q_OBJECT

public:
    FieldBinding(QWidget* editor, const QString& fieldName);

    const QString& fieldName() const { return fieldName_; }
    // Null while the dataset is closed or has no such field.
    Field* field() const;

protected:
    void dataSetChanged() override { showField(); }
    void recordChanged(Field* changed) override;
    void stateChanged() override { updateReadOnly(); }
    void updateRecord() override { commit(); }

    virtual void showValue(const Field* field) = 0;  // null: no value to show
    virtual QVariant editorValue() const = 0;
    virtual void setEditorReadOnly(bool readOnly) = 0;

    // Called by the editors when the person changes them, and when they are left.
    void userEdited();
    void editorLeft();
    // The editors call this once they are ready to show values.
    void attach(DataSource* source);
    void showField();

private:
    void commit();
    void updateReadOnly();

    QString fieldName_;
    bool pending_ = false;
    bool showing_ = false;
    bool startingEdit_ = false;
};

// The bindings own themselves through the editor: they go when it goes.
FieldBinding* bindField(QLineEdit* editor, DataSource* source, const QString& fieldName);
FieldBinding* bindField(QCheckBox* editor, DataSource* source, const QString& fieldName);
// The field holds the combo box's text (an item's text or, when editable, what was typed).
FieldBinding* bindField(QComboBox* editor, DataSource* source, const QString& fieldName);
FieldBinding* bindField(QPlainTextEdit* editor, DataSource* source, const QString& fieldName);
// A look-up choice: the field holds the chosen item's data (its key) and the
// item's text is shown; a value no item has shows as no choice. Refilling the
// items shows the field's value among the new ones.
FieldBinding* bindLookupField(QComboBox* editor, DataSource* source, const QString& fieldName);

} // namespace kb::data
