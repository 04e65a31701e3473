#pragma once

#include "designer/LayoutReplay.h"

class QWidget;

namespace kb::designer {

// A control as a FORMDETAY row: class, parent, place, visibility, tab order,
// caption, its data binding with the bound field's class, size and label,
// a combo box's items and a look-up's list. What the designer saves, copies
// and shows in the inspector.
struct ControlDescription {
    LayoutRow row;
    QString fieldClass;   // ALANTIPI, empty without a bound field
    int fieldSize = 0;    // ALANUZUNLUK
    QString fieldLabel;   // ALANETIKETI
};
ControlDescription DescribeControl(const QWidget& control);

// The field class of a dataset field's type (TStringField, TIntegerField, ...).
QString FieldClassName(int fieldType);

// The 1-based place of the control among its parent's focusable children in
// the tab chain; 0 when it takes no focus.
int TabPosition(const QWidget& control);

} // namespace kb::designer
