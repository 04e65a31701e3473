/*
 * Keeps the three query properties the grid drives (user filter, top and order) together, so they
 * can be compared, set and rolled back as one. Each Apply function copies the current set, changes
 * only its own part and passes it to reopenWith, which is the only code here that changes the
 * dataset.
 */
#include "grid/GridServerMode.h"

#include "data/TDDSet.h"

namespace kb::grid {

namespace {

struct QueryProperties {
    QString filterUser;
    QString top;
    QString order;

    bool operator==(const QueryProperties& other) const = default;
};

QueryProperties propertiesOf(const data::TDDSet& dataSet)
{
    return {dataSet.eFilterUser, dataSet.eTop, dataSet.eOrder};
}

void setProperties(data::TDDSet& dataSet, const QueryProperties& properties)
{
    dataSet.eFilterUser = properties.filterUser;
    dataSet.eTop = properties.top;
    dataSet.eOrder = properties.order;
}

bool reopenWith(data::TDDSet& dataSet, const QueryProperties& wanted)
{
    const QueryProperties previous = propertiesOf(dataSet);
    // Equal properties mean no reopen, and the caller gets false.
    if (wanted == previous)
        return false;
    const bool wasOpen = dataSet.active();
    setProperties(dataSet, wanted);
    try {
        // A closed dataset only takes the new properties and is not opened here; the call still
        // returns true.
        if (wasOpen)
            data::ReopenDataSet(dataSet);
    } catch (...) {
        setProperties(dataSet, previous);
        dataSet.close();
        // The failed SELECT is still the command text; the properties make it anew.
        if (!dataSet.eNotClrCT)
            dataSet.setCommandText(QString());
        try {
            dataSet.open();
        } catch (...) {
            // The first failure is the one to report.
        }
        // Re-raises the reopen's exception; a failure of the recovery open is swallowed above.
        throw;
    }
    return true;
}

} // namespace

bool ApplyGridFilter(data::TDDSet& dataSet, const QString& condition, const QString& defaultTop)
{
    QueryProperties wanted = propertiesOf(dataSet);
    wanted.filterUser = condition;
    // Example: a condition of only spaces trims to empty, so top becomes defaultTop; a condition
    // like A=1 clears top, so every matching row is fetched.
    wanted.top = condition.trimmed().isEmpty() ? defaultTop : QString();
    return reopenWith(dataSet, wanted);
}

bool ApplyGridOrder(data::TDDSet& dataSet, const QString& order)
{
    QueryProperties wanted = propertiesOf(dataSet);
    wanted.order = order;
    return reopenWith(dataSet, wanted);
}

} // namespace kb::grid
