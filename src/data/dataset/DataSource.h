#pragma once

#include "data/dataset/DataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace kb::data {

class DataLink;

// Connects widgets and detail datasets to a dataset; swapping the dataset of a
// source rebinds everything attached to it.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet);
    DataSetState state() const;

    // Editing a bound control starts editing the dataset.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

signals:
    void stateChanged();
    // The rows were read again, added or removed, or the dataset opened or closed.
    void dataChanged();
    // field null: another record became current or the whole record changed.
    void recordChanged(kb::data::Field* field);

private:
    friend class DataLink;
    friend class DataSet;
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    template <typename Call> void forEachLink(Call call);

    void notifyStateChanged();
    void notifyDataSetChanged();
    void notifyRecordChanged(Field* field);
    void notifyUpdateRecord();

    QPointer<DataSet> dataSet_;
    QList<DataLink*> links_;
    bool autoEdit_ = true;
};

} // namespace kb::data
