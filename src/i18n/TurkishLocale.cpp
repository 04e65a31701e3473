/*
 * Decides whether the system locale is Turkish. It builds the English language-and-territory name
 * followed by the native names, cuts the result to 50 characters and searches it for fixed Turkish
 * words.
 */
#include "i18n/TurkishLocale.h"

#include <QLocale>
#include <QStringList>

namespace kb {
namespace {

// Any part of the combined name past this length is not searched.
constexpr int kNameLength = 50;

// The system language's name in the manner of "Turkish (Turkey)", followed by
// its native form.
QString systemLanguageName()
{
    const QLocale system = QLocale::system();
    const QString english = QLocale::languageToString(system.language()) + QStringLiteral(" (")
                          + QLocale::territoryToString(system.territory()) + QLatin1Char(')');
    const QString native = system.nativeLanguageName() + QLatin1Char(' ') + system.nativeTerritoryName();
    // For example, "Turkish (Turkey) Türkçe Türkiye" is 31 characters long and is kept whole.
    return (english + QLatin1Char(' ') + native).left(kNameLength);
}

} // namespace

bool LanguageNameIsTurkish(const QString& name)
{
    static const QStringList words = {
        QStringLiteral("TURKISH"), QStringLiteral("TURKEY"),  QStringLiteral("TÜRKİYE"), QStringLiteral("TÜRKÇE"),
        QStringLiteral("Turkish"), QStringLiteral("Turkey"),  QStringLiteral("Türkiye"), QStringLiteral("Türkçe"),
    };
    // The match is case-sensitive, which is why upper-case and capitalised spellings are both
    // listed. An all-lower-case "turkish" does not match.
    for (const QString& word : words)
        if (name.contains(word, Qt::CaseSensitive))
            return true;
    return false;
}

bool IsTurkishLocale() { return LanguageNameIsTurkish(systemLanguageName()); }

} // namespace kb
