#pragma once

#include <QColor>
#include <QString>

namespace kb::grid {

// How a column is painted when it differs from the grid's own look; an
// invalid colour keeps the grid's.
struct ColumnLook {
    QColor background;        // the column's cells
    QColor titleBackground;
    QColor titleForeground;
    bool titleBold = false;
    bool titleRightAligned = false;
    QString editMask;         // input mask of the cell editor (Qt syntax), empty for none
};

} // namespace kb::grid
