/*
 * Implements a field as a view onto its owning dataset. The field holds no value itself: it reads
 * the current record through the owner and writes through the owner's storeFieldValue. The typed
 * readers first try the row store's typed reads for the browsed row, then fall back to converting
 * the current value with the FieldValues rules. Display text goes through the field's display
 * format.
 */
#include "data/dataset/Field.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/FieldValues.h"

namespace kb::data {

Field::Field(DataSet& owner, QString name, db::FieldType type, int size, FieldKind kind)
    : owner_(owner), name_(std::move(name)), type_(type), size_(size), kind_(kind),
      readOnly_(type == db::FieldType::AutoInc)
{
}

QVariant Field::value() const { return owner_.currentValue(index_); }

void Field::setValue(const QVariant& value) { owner_.storeFieldValue(*this, value); }

// Conversion uses the field's size, so a String field refuses text longer than size characters.
QVariant Field::converted(const QVariant& value) const { return fieldValueFor(type_, size_, value, name_); }

QVariant Field::oldValue() const
{
    // A record being inserted has no stored version, so its old value is null.
    if (owner_.state() == DataSetState::Insert)
        return {};
    return owner_.storedValue(index_);
}

// The typed readers take the stored value as it is when it already has the
// wanted type (straight from the row store while browsing), and convert it otherwise.
bool Field::isNull() const { return owner_.currentValue(index_).isNull(); }

QString Field::asString() const
{
    QString text;
    // A negative browsedRow, or a failed typed read, falls back to the canonical text of the
    // current value.
    if (const int row = owner_.browsedRow(); row >= 0 && owner_.rows_.readText(row, index_, text))
        return text;
    return fieldText(type_, owner_.currentValue(index_));
}

qlonglong Field::asInteger() const
{
    qlonglong stored = 0;
    if (const int row = owner_.browsedRow(); row >= 0 && owner_.rows_.readInteger(row, index_, stored))
        return stored;
    const QVariant& v = owner_.currentValue(index_);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.isNull())
        return 0;
    // A current value of another type, such as the text '12', is converted as for a Largeint
    // field. Text that is not a number throws DataSetError.
    return fieldValueFor(db::FieldType::Largeint, 0, v, name_).toLongLong();
}

double Field::asFloat() const
{
    double stored = 0;
    if (const int row = owner_.browsedRow(); row >= 0 && owner_.rows_.readFloat(row, index_, stored))
        return stored;
    const QVariant& v = owner_.currentValue(index_);
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    if (v.isNull())
        return 0;
    return fieldValueFor(db::FieldType::Float, 0, v, name_).toDouble();
}

QDateTime Field::asDateTime() const
{
    QDateTime stored;
    if (const int row = owner_.browsedRow(); row >= 0 && owner_.rows_.readDateTime(row, index_, stored))
        return stored;
    const QVariant& v = owner_.currentValue(index_);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.isNull())
        return {};
    return fieldValueFor(db::FieldType::DateTime, 0, v, name_).toDateTime();
}

bool Field::asBoolean() const
{
    // There is no row-store shortcut here. NULL reads as false, and texts such as 'True' or '-1'
    // convert by the Boolean rules.
    const QVariant& v = owner_.currentValue(index_);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.isNull())
        return false;
    return fieldValueFor(db::FieldType::Boolean, 0, v, name_).toBool();
}

QString Field::displayText() const { return displayTextOf(value()); }

QString Field::displayTextOf(const QVariant& value) const
{
    // Blobs are never rendered: a null blob shows '(blob)' and a filled one shows '(BLOB)'.
    if (type_ == db::FieldType::Blob)
        return value.isNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    return formattedText(type_, displayFormat_, value);
}

} // namespace kb::data
