/*
 * Keeps the two-way registration between datasets, sources and links. A source attaches itself to
 * one dataset and holds a list of links, and each side unregisters itself when destroyed or
 * rebound. Dataset events fan out through the notify methods, which first tell every registered
 * link and then emit the matching Qt signal.
 */
#include "data/dataset/DataSource.h"

#include "data/dataset/DataLink.h"

namespace kb::data {

DataLink::~DataLink()
{
    if (source_)
        source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    // Both callbacks run after rebinding, even when the new source is null, so the link can clear
    // what it showed.
    dataSetChanged();
    stateChanged();
}

DataSource* DataLink::dataSource() const { return source_; }

DataSet* DataLink::dataSet() const { return source_ ? source_->dataSet() : nullptr; }

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detachSource(this);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->detachSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->attachSource(this);
    // Every link is told about the swap, even though no link changed its source.
    notifyDataSetChanged();
    notifyStateChanged();
}

DataSetState DataSource::state() const { return dataSet_ ? dataSet_->state() : DataSetState::Inactive; }

void DataSource::addLink(DataLink* link)
{
    // Adding a link twice keeps a single entry, so each link is told once per event.
    if (!links_.contains(link))
        links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) { links_.removeAll(link); }

// A link may detach itself, or others, while it is being told.
template <typename Call> void DataSource::forEachLink(Call call)
{
    // The loop runs over a copy and rechecks membership. A link removed during the loop is not
    // called, and the removal cannot disturb the iteration.
    const QList<DataLink*> links = links_;
    for (DataLink* link : links) {
        if (links_.contains(link))
            call(*link);
    }
}

void DataSource::notifyStateChanged()
{
    forEachLink([](DataLink& link) { link.stateChanged(); });
    emit stateChanged();
}

void DataSource::notifyDataSetChanged()
{
    forEachLink([](DataLink& link) { link.dataSetChanged(); });
    emit dataChanged();
}

void DataSource::notifyRecordChanged(Field* field)
{
    forEachLink([field](DataLink& link) { link.recordChanged(field); });
    emit recordChanged(field);
}

void DataSource::notifyUpdateRecord()
{
    // This event has no Qt signal; only links receive it.
    forEachLink([](DataLink& link) { link.updateRecord(); });
}

} // namespace kb::data
