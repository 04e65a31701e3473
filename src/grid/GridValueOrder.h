#pragma once

#include <QVariant>

namespace kb::grid {

// Orders two stored field values the way a list shows them: nulls first,
// numbers by value, dates by time, texts by the locale's collation.
int compareFieldValues(const QVariant& left, const QVariant& right);

} // namespace kb::grid
