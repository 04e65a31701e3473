#pragma once

namespace kb::designer {

// Registers, once per process, what form scripts reach of list and text
// controls besides the common members: a combo or list box's Items, a memo's
// Lines (both string lists: Add, Text, Strings[i], ...), a grid's Cells[c, r],
// ColCount and RowCount.
void registerWidgetScriptObjects();

} // namespace kb::designer
