#pragma once

#include <QString>

class QWidget;

namespace kb {

// The login's language switch: SetLanguage, the message dialog's double-click
// correction, then the main window translated into the new language.
void SwitchLanguage(QWidget* mainWindow, const QString& code);

} // namespace kb
