#pragma once

#include <QString>

namespace kb {

// True when the system's language is Turkish, decided from its name as the
// system spells it (English and native names, language and country).
bool IsTurkishLocale();

// The test on such a name: it contains one of the English or Turkish words
// for the language or the country (case-sensitive).
bool LanguageNameIsTurkish(const QString& name);

} // namespace kb
