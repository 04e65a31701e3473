#pragma once

#include "grid/GridColumn.h"

#include <QString>
#include <QVariant>

namespace kb::data {
class Field;
}

namespace kb::grid {

// Adds up the values of one column over a run of records for a footer.
// Nulls count as records but not as values.
class SummaryAccumulator {
public:
    explicit SummaryAccumulator(SummaryKind kind) : kind_(kind) {}

    void add(const QVariant& value);
    // The summary as the column's field shows its values; empty for None and
    // for a sum, minimum, maximum or average over no values.
    QString text(const data::Field& field) const;

private:
    SummaryKind kind_;
    int records_ = 0;
    int values_ = 0;
    double sum_ = 0;
    bool wholeNumbers_ = true;
    QVariant min_;
    QVariant max_;
};

} // namespace kb::grid
