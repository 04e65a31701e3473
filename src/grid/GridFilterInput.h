#pragma once

#include "grid/GridFilter.h"

#include <QString>
#include <functional>
#include <optional>

namespace kb::data {
class Field;
}

namespace kb::grid {

// What typing Text into a column's filter-row cell asks for: a prefix search
// on a text column, equality on any other. Nothing for an empty text or one
// that does not read as the column's kind of value (the cell shows it as
// wrong and filters nothing).
std::optional<FilterItem> filterRowItem(const data::Field& field, const QString& text);

// One line of the custom filter dialog: an operator and the text typed for it
// (ignored by the null tests).
struct CustomCondition {
    FilterOperator op = FilterOperator::Equal;
    QString text;
};

// The column's criterion from the custom filter dialog: one condition, or two
// joined by Join. Nothing when a value does not read as the column's kind.
std::optional<FilterCriterion> customFilterCriterion(const data::Field& field, const CustomCondition& first,
                                                     FilterBoolOperator join,
                                                     const std::optional<CustomCondition>& second);

// The filter as the filter box shows it to people: captions, operator words
// and values, as in  Adı like 'AHM' and Oda No = 7 . CaptionOf gives a field's
// column caption.
QString describeFilter(const FilterList& root, const std::function<QString(const QString&)>& captionOf);

} // namespace kb::grid
