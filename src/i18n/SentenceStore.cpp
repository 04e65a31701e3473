/*
 * Translates program texts through a sentence store on the setup connection. Each text is keyed
 * and its LANGSENT row is found or created. Its LANGSENTD translation for the current language is
 * then found, or created from the web suggestion, and may be shown to the user for confirmation. A
 * global flag, set by LookupGuard for the length of a look-up or an error report, makes nested
 * calls pass texts through unchanged, so a message raised inside the store is not looked up in it
 * again.
 */
#include "i18n/SentenceStore.h"

#include "core/UserInterface.h"
#include "data/Counters.h"
#include "data/ErrorLog.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "i18n/OnlineTranslation.h"
#include "i18n/SetupStore.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

constexpr int kKeyLength = 255;

const QString kConfirmSection = QStringLiteral("LANG");
const QString kConfirmKey = QStringLiteral("Textlerin Tercumesini Onaylat");

// True only while a LookupGuard lives. Each function that creates a guard checks it first, because
// an inner guard's destructor would clear it early.
bool lookupRunning = false;

class LookupGuard {
public:
    LookupGuard() { lookupRunning = true; }
    ~LookupGuard() { lookupRunning = false; }
    LookupGuard(const LookupGuard&) = delete;
    LookupGuard& operator=(const LookupGuard&) = delete;
};

bool isTurkish(const QString& language)
{
    // The stored code is "tr", so the check ignores case.
    return language.isEmpty() || language.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
}

// The LANGSENTID of the text's row, the row stored first when missing.
qint64 sentenceId(const QString& key, const QString& formName, const QString& compName)
{
    // Null form and component names are treated as empty, so a text asked for without a form finds
    // rows stored with either.
    const QList<i18n::SetupRow> rows = i18n::setupRows(
        QStringLiteral("SELECT * FROM LANGSENT WHERE ISNULL(FORMNAME,'')=") + QuotedSql(formName)
        + QStringLiteral(" AND ISNULL(COMPNAME,'')=") + QuotedSql(compName) + QStringLiteral(" AND  LANGSENT=")
        + QuotedSql(key));
    if (!rows.isEmpty())
        return rows.first().value(QStringLiteral("LANGSENTID")).toLongLong();
    const qint64 id = NextCounterOn(QStringLiteral("LANGSENT"), &FSDM->DBSetup);
    i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (")
                       + QString::number(id) + QLatin1Char(',') + QuotedSql(formName) + QLatin1Char(',')
                       + QuotedSql(compName) + QLatin1Char(',') + QuotedSql(key) + QLatin1Char(')'));
    return id;
}

QString translationCondition(const QString& language, qint64 id)
{
    return QStringLiteral(" WHERE LANGCODE=") + QuotedSql(language) + QStringLiteral(" AND LANGSENTID=0")
         + QString::number(id);
}

// The stored translation of the text, a row with the web suggestion stored first when missing.
QString storedTranslation(const QString& text, const QString& language, qint64 id)
{
    const QList<i18n::SetupRow> rows =
        i18n::setupRows(QStringLiteral("SELECT * FROM LANGSENTD") + translationCondition(language, id));
    if (!rows.isEmpty())
        return rows.first().value(QStringLiteral("TRANSLATION")).toString();
    // A missing translation is stored even when the suggestion is empty, so a translator finds the
    // row; the caller then falls back to the text.
    const QString suggestion = TranslateOnline(text, language);
    i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (")
                       + QString::number(id) + QLatin1Char(',') + QuotedSql(language) + QLatin1Char(',')
                       + QuotedSql(suggestion) + QStringLiteral(",0)"));
    return suggestion;
}

QString confirmedTranslation(const QString& text, const QString& language, qint64 id, const QString& translation)
{
    if (GetParam(kConfirmSection, kConfirmKey, QStringLiteral("0")) != QLatin1String("1"))
        return translation;
    const std::optional<QString> answer =
        ui().askText(QStringLiteral("Please Enter ") + language + QStringLiteral(" Translation :"), text, translation,
                     false);
    // Cancelling, or keeping the proposal, writes nothing.
    if (!answer || *answer == translation)
        return translation;
    i18n::setupExecute(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION=") + QuotedSql(*answer)
                       + translationCondition(language, id));
    return *answer;
}

} // namespace

QString SentenceKey(const QString& text)
{
    QString key = FoldTurkishChars(text);
    // Only ASCII letters are upper-cased; any other characters left by the folding stay as they
    // are.
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key.left(kKeyLength);
}

QString TranslateSentence(const QString& text, const QString& formName, const QString& compName)
{
    if (lookupRunning || !i18n::storeAvailable() || isTurkish(FSDM->LanguageCode))
        return text;
    LookupGuard guard;
    const QString language = FSDM->LanguageCode;
    try {
        const qint64 id = sentenceId(SentenceKey(text), formName, compName);
        const QString translation = confirmedTranslation(text, language, id, storedTranslation(text, language, id));
        // An empty stored translation, as left by a switched-off service, shows the original text.
        return translation.isEmpty() ? text : translation;
    } catch (const std::exception& error) {
        ReportError(data::errorText(error));  // the guard keeps its message untranslated
        return text;
    }
}

void ReportStoreError(const QString& text)
{
    if (lookupRunning) {
        ReportError(text);
        return;
    }
    LookupGuard guard;
    ReportError(text);
}

QString ConfirmSentenceTranslation(const QString& text)
{
    // The setting is left at "0" afterwards, whatever it was before the call.
    SetParam(kConfirmSection, kConfirmKey, QStringLiteral("1"));
    const QString translation = TranslateSentence(text);
    SetParam(kConfirmSection, kConfirmKey, QStringLiteral("0"));
    return translation;
}

} // namespace kb
