/*
 * Reports whether the system language is Turkish; on Windows only the primary language id is
 * compared.
 */
#include "platform/Locale.h"

#include <QLocale>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kb::platform {

bool systemLanguageIsTurkish()
{
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_TURKISH;
#else
    return QLocale::system().language() == QLocale::Turkish;
#endif
}

} // namespace kb::platform
