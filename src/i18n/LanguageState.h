#pragma once

#include <QString>

namespace kb {

// Puts the sentence store behind the message routines, which consult it
// while translation is on.
void InstallMessageTranslator();

// Switches the user's language: an empty code, "TURKISH" and "TR" mean
// Turkish ("tr"); translation is on for every other code. Sets LanguageCode,
// TranslationOn and the main connection's eUserLang, and makes sure the
// message routines translate through the store. The login calls it, then
// translates the main window (SwitchLanguage does both).
void SetLanguage(const QString& code);

// The message dialog's double-click: the source of a message the dialog shows
// looked up again with the confirmation on, so that a translator may correct
// it; the message as shown when translation is off.
QString RetranslateShownMessage(const QString& shown);

} // namespace kb
