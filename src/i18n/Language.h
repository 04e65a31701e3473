#pragma once

#include <QString>

class QWidget;

namespace kb {

// The translation behind the message routines and the message dialog's
// double-click correction; for the start of the program, before the login.
void InstallTranslation();

// The login's language switch: SetLanguage and InstallTranslation, then the
// main window translated into the new language.
void SwitchLanguage(QWidget* mainWindow, const QString& code);

} // namespace kb
