#include "banded/ReportData.h"

#include "data/dataset/DataSet.h"

namespace kb::banded {

void DataSlot::bind(data::DataSet* dataSet)
{
    dataSet_ = dataSet;
    index_.clear();
    indexed_ = false;
}

void DataSlot::relate(const QString& masterSlot, const QStringList& masterFields, const QStringList& detailFields)
{
    masterSlot_ = masterSlot;
    masterFields_ = masterFields;
    detailFields_ = detailFields;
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
    if (!dataSet_ || row < 0 || row >= rowCount() || field < 0 || field >= dataSet_->fieldCount())
        return {};
    return dataSet_->valueAt(row, dataSet_->field(field));
}

QString DataSlot::key(const DataSlot& slot, int row, const QList<int>& fields) const
{
    QString text;
    for (int field : fields)
        text += slot.value(row, field).toString() + QChar(0x1f);
    return text;
}

QList<int> DataSlot::rowsFor(const DataSlot& master, int masterRow)
{
    const int count = rowCount();
    QList<int> all;
    if (masterFields_.isEmpty() || detailFields_.isEmpty() || master.name() != masterSlot_) {
        all.reserve(count);
        for (int row = 0; row < count; ++row)
            all << row;
        return all;
    }
    QList<int> masterColumns, detailColumns;
    for (const QString& name : masterFields_)
        masterColumns << master.fieldIndex(name.trimmed());
    for (const QString& name : detailFields_)
        detailColumns << fieldIndex(name.trimmed());
    if (!indexed_) {
        // One pass over the detail rows, so that each master row costs a look-up.
        for (int row = 0; row < count; ++row)
            index_[key(*this, row, detailColumns)] << row;
        indexed_ = true;
    }
    return index_.value(key(master, masterRow, masterColumns));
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

} // namespace kb::banded
