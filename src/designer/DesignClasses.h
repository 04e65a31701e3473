#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kb::designer {

// The controls a layout may hold, by their design class names, as the Qt
// controls that behave like them. The designer's palette, its field list and
// the replay of stored layouts make them through this one table, so what can
// be designed can also be replayed.

// The classes a layout may create (controls and the data sources' field classes).
bool IsCreatableClass(const QString& className);
// A control class (not a field class) the designer can make.
bool IsControlClass(const QString& className);
// A new control of the class as a child of Parent; null for a class that is
// not a control class.
QWidget* CreateDesignControl(const QString& className, QWidget& parent);
// The design class of a control: the one it was made as, else the class its
// Qt kind stands for (a line edit is a TcxDBTextEdit).
QString DesignClassName(const QWidget& control);
// Labels carry their caption in CAPTION.
bool IsLabelClass(const QString& className);
bool IsLookupClass(const QString& className);
bool IsComboClass(const QString& className);

// The designer's own widgets on a designed form (its overlay): never designed or saved.
void MarkDesignerPart(QWidget& widget);
bool IsDesignerPart(const QWidget& widget);

} // namespace kb::designer
