#pragma once

#include "grid/ColumnLook.h"

namespace kb::data {
class Field;
}

namespace kb::forms {

// How the classic grid form paints a column of a field: bold white titles on
// maroon, lookup and calculated columns in their own colours, numbers with
// right-aligned titles, a date mask on plain date fields.
grid::ColumnLook ClassicColumnLook(const data::Field& field);

// The caption of the column the classic list is sorted by.
QColor ClassicSortedTitleColour();

// A classic list shows booleans as "Evet"/"Hayır".
void PrepareClassicField(data::Field& field);

} // namespace kb::forms
