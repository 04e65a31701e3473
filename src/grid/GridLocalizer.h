#pragma once

#include "grid/GridTexts.h"

#include <QString>

namespace kb::grid {

// The texts every new grid view starts with: the built-in English ones until
// the program localizes them at start-up.
const GridTexts& StartingGridTexts();

// Reads a localizer file: an ini file with a section named after the locale
// (1055: Turkish) whose keys are the names of the grid's texts ("groupByBox",
// "sortAscending", ...). A key the file lacks keeps its text. False, with the
// texts as they were, when the file cannot be read or has no such section.
bool LocalizeGridTexts(const QString& iniPath, int locale);

// Back to the built-in texts.
void ResetGridTexts();

} // namespace kb::grid
