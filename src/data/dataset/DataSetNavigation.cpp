/*
 * Moves the dataset's cursor and reads row values. Every move ends in moveTo, which changes
 * current_ and then notifies linked sources and runs the after-scroll step, but only when the
 * index really changed; each caller sets bof_ and eof_ before that. Each public move first
 * requires an active dataset in browse mode. locate and lookup scan the row store in order with
 * one shared matching rule. valueAt serves grids from the edit buffer while the current row is
 * being edited.
 */
#include "data/dataset/DataSet.h"

#include "data/dataset/DataSetError.h"
#include "data/dataset/FieldValues.h"

namespace kb::data {

int DataSet::recNo() const
{
    // Record numbers are 1-based. A value of 0 means the new record being inserted, or no current
    // record.
    if (state_ == DataSetState::Insert || current_ < 0)
        return 0;
    return current_ + 1;
}

void DataSet::moveTo(int index)
{
    // Moving to the current index sends no notification and does not run the after-scroll step.
    if (index == current_)
        return;
    current_ = index;
    notifyRecordChanged(nullptr);
    doAfterScroll();
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (rows_.empty())
        return;
    bof_ = eof_ = false;
    // Out-of-range numbers are clamped. With 5 rows, 0 goes to record 1 and 99 goes to record 5.
    moveTo(std::clamp(recNo, 1, recordCount()) - 1);
}

void DataSet::first()
{
    checkActive();
    checkBrowseMode();
    bof_ = true;
    // On an empty dataset, both flags are set and the cursor stays where it is.
    eof_ = rows_.empty();
    if (!rows_.empty())
        moveTo(0);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    eof_ = true;
    bof_ = rows_.empty();
    if (!rows_.empty())
        moveTo(recordCount() - 1);
}

void DataSet::next() { moveBy(1); }

void DataSet::prior() { moveBy(-1); }

int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    // Example: with current 2, distance 5 and 4 rows, the target is 3 and moved is 1. eof_ is set
    // because the move fell short, and the return value tells how far the cursor went.
    const int target = std::clamp(current_ + distance, 0, recordCount() - 1);
    const int moved = target - current_;
    eof_ = distance > 0 && moved < distance;
    bof_ = distance < 0 && moved > distance;
    moveTo(target);
    return moved;
}

namespace {

bool matches(const Field& field, const QVariant& stored, const QVariant& wanted, LocateOptions options)
{
    if (wanted.isNull())
        return stored.isNull();
    if (stored.isNull())
        return false;
    const db::FieldType type = field.dataType();
    if (type == db::FieldType::String || type == db::FieldType::Memo) {
        const QString text = stored.toString();
        const QString key = wanted.toString();
        const Qt::CaseSensitivity cs =
            options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // PartialKey makes 'Sm' match 'Smith'. CaseInsensitive applies in both modes.
        return options.testFlag(LocateOption::PartialKey) ? text.startsWith(key, cs) : text.compare(key, cs) == 0;
    }
    try {
        // Other types convert the wanted value the same way setValue would. So the text '42' finds
        // an integer field that holds 42.
        return fieldValueFor(type, 0, wanted, field.fieldName()) == stored;
    } catch (const DataSetError&) {
        return false;  // a key that cannot be a value of this field matches nothing
    }
}

} // namespace

bool DataSet::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    // Names are separated by ';' and trimmed, as in 'Name; City' with two values. The first row
    // where every key matches becomes current.
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DataSetError(QStringLiteral("Locate needs one value per field"));
    std::vector<const Field*> keys;
    for (const QString& name : names)
        keys.push_back(&fieldByName(name.trimmed()));
    for (int r = 0; r < rows_.count(); ++r) {
        bool all = true;
        for (size_t k = 0; k < keys.size() && all; ++k)
            all = matches(*keys[k], rows_.value(r, keys[k]->index()), values[int(k)], options);
        if (all) {
            bof_ = eof_ = false;
            moveTo(r);
            return true;
        }
    }
    // When no row matches, the position and the bof/eof flags stay as they were.
    return false;
}

QVariant DataSet::lookup(const QString& keyField, const QVariant& key, const QString& resultField) const
{
    const Field& keyF = fieldByName(keyField);
    const Field& result = fieldByName(resultField);
    // A null key finds nothing, even a row whose key is null. lookup never moves the cursor and
    // always compares exactly and case-sensitively.
    if (key.isNull())
        return {};
    for (int r = 0; r < rows_.count(); ++r) {
        if (matches(keyF, rows_.value(r, keyF.index()), key, {}))
            return rows_.value(r, result.index());
    }
    return {};
}

QVariant DataSet::valueAt(int row, const Field& field) const
{
    // While editing, the current row's values come from the edit buffer, not from the row store.
    if (row == current_ && (state_ == DataSetState::Edit))
        return editBuffer_[size_t(field.index())];
    if (row < 0 || row >= recordCount())
        return {};
    return rows_.value(row, field.index());
}

} // namespace kb::data
