#pragma once

#include <QPointer>

namespace kb::data {

class DataSet;
class DataSource;
class Field;

// Something that follows the dataset of a data source: a bound editor, a grid
// model, a detail dataset. The dataset calls these directly, so an exception
// thrown here (a value that does not fit, a detail that cannot open) reaches
// whoever started the operation.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);
    // The source's dataset; null without a source or dataset.
    DataSet* dataSet() const;

protected:
    friend class DataSource;
    // The rows were read again, added or removed, or the dataset opened or closed.
    virtual void dataSetChanged() {}
    // field null: another record became current, or the whole record changed.
    virtual void recordChanged(Field* field) {}
    virtual void stateChanged() {}
    // Before a post: hand pending editor contents to the fields.
    virtual void updateRecord() {}

private:
    QPointer<DataSource> source_;
};

} // namespace kb::data
