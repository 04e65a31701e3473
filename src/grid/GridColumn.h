#pragma once

#include <QString>

namespace kb::grid {

// What a column's footer and group footers show.
enum class SummaryKind { None, Sum, Count, Min, Max, Average };

// A column of a grid view: the dataset field it shows and how.
struct GridColumn {
    QString fieldName;
    QString caption;        // empty: the field's display label
    int width = 0;          // pixels; 0 lets the view choose
    bool visible = true;
    bool masked = false;    // every character shown as "*" (card numbers)
    SummaryKind summary = SummaryKind::None;
};

} // namespace kb::grid
