/*
 * Gives a report design six named dataset slots, and lets a detail slot list only the rows that
 * match one master row. ReportData holds the slots in order. bind points a slot at a dataset and
 * relate names its master and key fields, and both drop the slot's index. rowsFor builds a hash
 * from relation key to detail rows on its first call and answers later master rows from it, so
 * forgetIndex must be called whenever the rows or the master's fields change. Keys compare
 * integers as numbers and everything else as text.
 */
#include "banded/ReportData.h"

#include "data/dataset/DataSet.h"

namespace kb::banded {

namespace {

// The text a value compares by, an integer's as its number.
RelationKeyPart keyPart(const QVariant& value)
{
    RelationKeyPart part;
    // Integer types become number parts at once; any other type, doubles included, is compared
    // through its text below. A QVariant 5.0 gives "5", which reads back as 5 and matches the
    // integer 5, while 5.5 stays the text "5.5".
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        part.isNumber = true;
        part.number = value.toLongLong();
        return part;
    default:
        break;
    }
    part.text = value.toString();
    // An integer's own writing ("-12", not "012" or "-0") is that integer.
    bool ok = false;
    const qint64 number = part.text.toLongLong(&ok);
    // "012" reads as 12 but writes back as "12", so it stays text and does not match the number
    // 12.
    if (ok && QString::number(number) == part.text) {
        part.isNumber = true;
        part.number = number;
        part.text.clear();
    }
    return part;
}

} // namespace

bool operator==(const RelationKeyPart& a, const RelationKeyPart& b)
{
    // A number part never equals a text part, not even an empty one.
    return a.isNumber == b.isNumber && (a.isNumber ? a.number == b.number : a.text == b.text);
}

size_t qHash(const RelationKeyPart& part, size_t seed)
{
    return part.isNumber ? ::qHash(part.number, seed) : ::qHash(part.text, seed);
}

void DataSlot::bind(data::DataSet* dataSet)
{
    dataSet_ = dataSet;
    forgetIndex();
}

void DataSlot::relate(const QString& masterSlot, const QStringList& masterFields, const QStringList& detailFields)
{
    masterSlot_ = masterSlot;
    masterFields_ = masterFields;
    detailFields_ = detailFields;
    forgetIndex();
}

void DataSlot::forgetIndex()
{
    index_.clear();
    indexed_ = false;
}

int DataSlot::rowCount() const { return dataSet_ && dataSet_->active() ? dataSet_->recordCount() : 0; }

int DataSlot::fieldIndex(const QString& name) const
{
    if (!dataSet_ || !dataSet_->active())
        return -1;
    const data::Field* field = dataSet_->findField(name);
    return field ? field->index() : -1;
}

QStringList DataSlot::fieldNames() const
{
    QStringList names;
    if (dataSet_ && dataSet_->active())
        for (int i = 0; i < dataSet_->fieldCount(); ++i)
            names << dataSet_->field(i).fieldName();
    return names;
}

QVariant DataSlot::value(int row, int field) const
{
    // An unbound slot, a bad row or a bad field gives an invalid value, which keyPart turns into
    // empty text.
    if (!dataSet_ || row < 0 || row >= rowCount() || field < 0 || field >= dataSet_->fieldCount())
        return {};
    return dataSet_->valueAt(row, dataSet_->field(field));
}

RelationKey DataSlot::key(int row, const QList<int>& fields) const
{
    RelationKey key;
    for (int field : fields)
        key.append(keyPart(value(row, field)));
    return key;
}

QList<int> DataSlot::rowsFor(const DataSlot& master, int masterRow)
{
    const int count = rowCount();
    // An unrelated slot, or a call whose master is not the one named in relate, yields every row
    // in order.
    if (masterFields_.isEmpty() || detailFields_.isEmpty() || master.name() != masterSlot_) {
        QList<int> all;
        all.reserve(count);
        for (int row = 0; row < count; ++row)
            all << row;
        return all;
    }
    // A missing field name gives column -1, whose values are empty, so such a key only matches
    // empty values on the other side.
    if (!indexed_) {
        // One pass over the detail rows, so that each master row costs a look-up.
        QList<int> detailColumns;
        for (const QString& name : detailFields_)
            detailColumns << fieldIndex(name.trimmed());
        for (int row = 0; row < count; ++row)
            index_[key(row, detailColumns)] << row;
        masterColumns_.clear();
        for (const QString& name : masterFields_)
            masterColumns_ << master.fieldIndex(name.trimmed());
        indexed_ = true;
    }
    // The master columns are resolved once, against the master passed when indexing; a master row
    // with no matching detail rows gets an empty list.
    return index_.value(master.key(masterRow, masterColumns_));
}

ReportData::ReportData()
{
    for (int number = 1; number <= kSlotCount; ++number)
        slots_.append(DataSlot(slotName(number)));
}

QString ReportData::slotName(int number)
{
    return number == 1 ? QStringLiteral("frDB") : QStringLiteral("frDB%1").arg(number);
}

DataSlot* ReportData::slot(const QString& name)
{
    const int index = slotIndex(name);
    return index < 0 ? nullptr : &slots_[index];
}

int ReportData::slotIndex(const QString& name) const
{
    // Names are matched trimmed and without case, so " FRDB2" finds "frDB2".
    for (int i = 0; i < slots_.size(); ++i)
        if (slots_.at(i).name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReportData::bind(const QString& name, data::DataSet* dataSet)
{
    if (DataSlot* s = slot(name))
        s->bind(dataSet);
}

void ReportData::forgetIndexes()
{
    for (DataSlot& s : slots_)
        s.forgetIndex();
}

} // namespace kb::banded
