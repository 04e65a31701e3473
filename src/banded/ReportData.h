#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

namespace kb::data {
class DataSet;
}

namespace kb::banded {

// A row's relation fields as their texts compare: 5, 5.0 and "5" are one key.
// Integers stay numbers, so a long detail table is indexed without writing
// each key as text.
struct RelationKeyPart {
    qint64 number = 0;
    QString text;
    bool isNumber = false;
};
bool operator==(const RelationKeyPart& a, const RelationKeyPart& b);
size_t qHash(const RelationKeyPart& part, size_t seed = 0);
using RelationKey = QVarLengthArray<RelationKeyPart, 2>;

// One of the six named dataset slots ("frDB", "frDB2" ... "frDB6") a design
// reads. Rows are read by position without moving the dataset's cursor. A
// detail slot follows a master slot: for a master row it shows the rows whose
// detail fields equal the master's master fields (every row without a relation).
class DataSlot {
public:
    explicit DataSlot(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    data::DataSet* dataSet() const { return dataSet_; }
    void bind(data::DataSet* dataSet);
    void relate(const QString& masterSlot, const QStringList& masterFields, const QStringList& detailFields);
    const QString& masterSlot() const { return masterSlot_; }

    int rowCount() const;
    int fieldIndex(const QString& name) const;  // -1 when missing
    QStringList fieldNames() const;
    QVariant value(int row, int field) const;
    // The rows of this slot for the master's row; every row when unrelated.
    QList<int> rowsFor(const DataSlot& master, int masterRow);
    // The rows (or the master's fields) may have changed since the last report: index them again.
    void forgetIndex();

private:
    RelationKey key(int row, const QList<int>& fields) const;

    QString name_;
    data::DataSet* dataSet_ = nullptr;
    QString masterSlot_;
    QStringList masterFields_, detailFields_;
    // Built at first use in a report, with the master's key fields.
    QHash<RelationKey, QList<int>> index_;
    QList<int> masterColumns_;
    bool indexed_ = false;
};

class ReportData {
public:
    static constexpr int kSlotCount = 6;
    ReportData();

    // "frDB" for 1, "frDB2" ... "frDB6".
    static QString slotName(int number);
    DataSlot* slot(const QString& name);
    int slotIndex(const QString& name) const;  // -1 when there is no such slot
    DataSlot& at(int index) { return slots_[index]; }
    const DataSlot& at(int index) const { return slots_[index]; }
    void bind(const QString& name, data::DataSet* dataSet);
    void forgetIndexes();

private:
    QList<DataSlot> slots_;
};

} // namespace kb::banded
