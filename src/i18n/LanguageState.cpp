/*
 * Holds the current language and remembers the last translated message, so the message dialog can
 * map a shown translation back to its source for correction.
 */
#include "i18n/LanguageState.h"

#include "i18n/SentenceStore.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

// The last message the routines translated, so that the dialog showing it can
// look its source up again.
struct LastMessage {
    QString source;
    QString shown;
};
LastMessage lastMessage;

QString translateMessage(const QString& text)
{
    const QString shown = TranslateSentence(text);
    // Only the latest pair is kept; an older message shown again is looked up by its own text.
    lastMessage = {text, shown};
    return shown;
}

} // namespace

void InstallMessageTranslator() { setTranslator(translateMessage); }

void SetLanguage(const QString& code)
{
    QString language = code;
    if (language.isEmpty() || language == QLatin1String("TURKISH") || language == QLatin1String("TR"))
        language = QStringLiteral("tr");
    FSDM->LanguageCode = language;
    FSDM->TranslationOn = language != QLatin1String("tr");
    FSDM->DB.eUserLang = language;
    InstallMessageTranslator();
    // Cleared so that a message translated into the old language is not mapped to its source.
    lastMessage = {};
}

QString RetranslateShownMessage(const QString& shown)
{
    if (!FSDM || !FSDM->TranslationOn)
        return shown;
    const QString source = shown == lastMessage.shown ? lastMessage.source : shown;
    return ConfirmSentenceTranslation(source);
}

} // namespace kb
