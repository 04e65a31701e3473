/*
 * Folds a column's values, one record at a time, into a running count, sum, minimum or maximum,
 * and formats the result through the column's field. Only the figures the kind asks for are
 * updated; the others keep their starting values.
 */
#include "grid/GridSummary.h"

#include "data/dataset/Field.h"
#include "grid/GridValueOrder.h"

#include <cmath>

namespace kb::grid {

void SummaryAccumulator::add(const QVariant& value)
{
    ++records_;
    if (value.isNull())
        return;
    ++values_;
    if (kind_ == SummaryKind::Sum || kind_ == SummaryKind::Average) {
        const double number = value.toDouble();
        sum_ += number;
        // One double among the inputs makes the sum print as a fraction; otherwise the sum is
        // rounded to a qlonglong. Example: 2 and 3 give 5 as a whole number, while 2 and 3.5 give
        // 5.5.
        wholeNumbers_ = wholeNumbers_ && value.typeId() != QMetaType::Double;
    }
    // A null min_ means no value yet, so the first non-null value always becomes the minimum; the
    // maximum works the same way.
    if (kind_ == SummaryKind::Min && (min_.isNull() || compareFieldValues(value, min_) < 0))
        min_ = value;
    if (kind_ == SummaryKind::Max && (max_.isNull() || compareFieldValues(value, max_) > 0))
        max_ = value;
}

QString SummaryAccumulator::text(const data::Field& field) const
{
    switch (kind_) {
    case SummaryKind::None: return {};
    case SummaryKind::Count: return QString::number(records_);
    case SummaryKind::Sum:
        if (values_ == 0)
            return {};
        return wholeNumbers_ ? field.displayTextOf(QVariant(qlonglong(std::llround(sum_))))
                             : field.displayTextOf(QVariant(sum_));
    case SummaryKind::Average:
        // The average divides by values_, not records_, so nulls do not pull it down: 4, null and
        // 8 give 6.
        return values_ == 0 ? QString() : field.displayTextOf(QVariant(sum_ / values_));
    case SummaryKind::Min: return min_.isNull() ? QString() : field.displayTextOf(min_);
    case SummaryKind::Max: return max_.isNull() ? QString() : field.displayTextOf(max_);
    }
    return {};
}

} // namespace kb::grid
