#pragma once

#include <QString>

class QMenuBar;
class QWidget;

namespace kb::menus {

// Adds the form's TDMENU items to its menu bar: earlier built items are
// removed, each row finds its item by caption (letter case and "&" aside) or
// gets a new one, takes the row's MENUID as its tag and runs RunMenuCommand
// when chosen; sub-items follow to any depth. A form without rows keeps its
// menu as it is.
void BuildFormMenu(const QString& formName, QMenuBar& menu);

// The same for a form window: its menu bar (the one named "StdMenu" first),
// made when it has none; the form's object name is its name.
void BuildFormMenu(QWidget& form);

// The form's menu bar; null when it has none.
QMenuBar* formMenuBar(QWidget& form);
// The form's menu bar, made (and placed in its layout) when it has none.
QMenuBar& ensureFormMenuBar(QWidget& form);

} // namespace kb::menus
