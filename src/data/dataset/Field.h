#pragma once

#include "db/FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace kb::data {

class DataSet;

enum class FieldKind {
    Data,        // read from and written to the table
    Calculated,  // filled by the dataset's OnCalcFields
    Lookup,      // looked up in another dataset by a key field of this one
};

// One column of a dataset; its value is the current record's. Values are stored
// in the canonical types of FieldValues.h.
class Field {
public:
    Field(DataSet& owner, QString name, db::FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return owner_; }
    const QString& fieldName() const { return name_; }
    db::FieldType dataType() const { return type_; }
    int size() const { return size_; }
    FieldKind kind() const { return kind_; }
    // Position in the dataset's field list.
    int index() const { return index_; }
    bool isBlob() const { return db::isBlobLike(type_); }

    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Where the column comes from; empty for an expression or when the engine does not say.
    const QString& originTable() const { return originTable_; }
    QString originColumn() const { return originColumn_.isEmpty() ? name_ : originColumn_; }

    QVariant value() const;
    // Stores the value converted to the field's type. A value that does not fit,
    // a read-only field or a dataset that is not editing throws DataSetError and
    // changes nothing; so does an exception from OnValidate.
    void setValue(const QVariant& value);
    void setAsString(const QString& text) { setValue(text); }
    void clear() { setValue(QVariant()); }
    // The value before the current edit; NULL while inserting.
    QVariant oldValue() const;

    bool isNull() const;
    QString asString() const;
    // NULL reads as 0, false or an invalid date; a text that is no number throws.
    qlonglong asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    // The text for grids and labels (the display format applied).
    QString displayText() const;
    QString displayTextOf(const QVariant& value) const;

    // Lookup definition: this field shows lookupDataSet's lookupResultField on
    // the row whose lookupKeyField equals this dataset's keyField.
    DataSet* lookupDataSet = nullptr;
    QString keyField;
    QString lookupKeyField;
    QString lookupResultField;

    std::function<void(Field&)> onValidate;  // throw to refuse the new value
    std::function<void(Field&)> onChange;

private:
    friend class DataSet;
    QVariant converted(const QVariant& value) const;

    DataSet& owner_;
    QString name_;
    db::FieldType type_;
    int size_;
    FieldKind kind_;
    int index_ = -1;
    QString displayLabel_;
    QString displayFormat_;
    bool required_ = false;
    bool visible_ = true;
    bool readOnly_ = false;
    QString originTable_;
    QString originColumn_;
};

} // namespace kb::data
