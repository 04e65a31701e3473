/*
 * Orders two stored field values for a list. compareFieldValues returns a negative, zero or
 * positive result, sorting nulls first, numbers as doubles, date-times by time and anything else
 * as locale-compared text.
 */
#include "grid/GridValueOrder.h"

#include <QDateTime>

namespace kb::grid {

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Uses only operator<, so values that are neither less nor greater than each other count as equal.
template <typename T> int threeWay(const T& left, const T& right) { return left < right ? -1 : (right < left ? 1 : 0); }

} // namespace

int compareFieldValues(const QVariant& left, const QVariant& right)
{
    const bool leftNull = left.isNull();
    const bool rightNull = right.isNull();
    // Both null gives 0, only the left null gives -1, and only the right null gives 1.
    if (leftNull || rightNull)
        return int(rightNull) - int(leftNull);
    // Bools count as numbers, so true against 0.5 compares 1.0 with 0.5 and gives 1. A number
    // paired with text falls through to the text comparison.
    if (isNumber(left) && isNumber(right))
        return threeWay(left.toDouble(), right.toDouble());
    if (left.typeId() == QMetaType::QDateTime && right.typeId() == QMetaType::QDateTime)
        return threeWay(left.toDateTime(), right.toDateTime());
    return left.toString().localeAwareCompare(right.toString());
}

} // namespace kb::grid
