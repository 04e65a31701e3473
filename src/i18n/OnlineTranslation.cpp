/*
 * Asks a web translation service: it builds a GET URL, fetches it through HttpGet with a timeout
 * taken from the settings, and cuts the translatedText out of the answer. RequestTranslation falls
 * back to the input text whenever a step fails or gives nothing. TranslateOnline adds the on/off
 * setting and a Turkish source.
 */
#include "i18n/OnlineTranslation.h"

#include "data/ParameterStore.h"
#include "i18n/HttpGet.h"

#include <QUrl>
#include <stdexcept>

namespace kb {
namespace {

const QString kSection = QStringLiteral("Sistem");
constexpr int kWaitRounds = 1000;

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace

int TranslationTimeoutMs()
{
    const int round = GetParam(kSection, QStringLiteral("Translation Wait Round (ms)"), QStringLiteral("10")).toInt();
    // Example: the default round of 10 gives 10000 ms; a round of 0 or a non-number gives 1000 ms.
    return kWaitRounds * qMax(round, 1);
}

QString TranslationRequestUrl(const QString& address, const QString& text, const QString& source,
                              const QString& target)
{
    // The "|" of the language pair is encoded too, so "tr|en" becomes "tr%7Cen".
    return address + QStringLiteral("?v=1.0&q=") + encoded(text) + QStringLiteral("&langpair=")
         + encoded(source + QLatin1Char('|') + target);
}

QString ParseTranslationAnswer(const QByteArray& answer)
{
    QByteArray text = answer;
    const std::pair<const char*, const char*> escapes[] = {
        {"\\u0026", "&"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&lt;", "<"},
        {"&gt;", ">"},    {"&#39;", "'"}, {"&#34;", "\""},
    };
    // Escapes are turned back on the raw bytes, before UTF-8 decoding and the search.
    for (const auto& [escape, character] : escapes)
        text.replace(escape, character);
    const QString decoded = QString::fromUtf8(text);
    const QString member = QStringLiteral("\"translatedText\"");
    const qsizetype name = decoded.indexOf(member);
    if (name < 0)
        return {};
    const qsizetype open = decoded.indexOf(QLatin1Char('"'), name + member.size());
    if (open < 0)
        return {};
    // The value ends at the first "}, after it; an answer whose object closes without a following
    // comma yields empty.
    const qsizetype close = decoded.indexOf(QLatin1String("\"},"), open + 1);
    if (close < 0)
        return {};
    return decoded.mid(open + 1, close - open - 1);
}

QString RequestTranslation(const QString& text, const QString& source, const QString& target,
                           const std::function<void()>& onProgress)
{
    if (source.isEmpty())
        throw std::runtime_error("Hangi Dilden Çevirileceğini Seçiniz!");
    if (target.isEmpty())
        throw std::runtime_error("Hangi Dile Çevirileceğini Seçiniz!");
    const QString address = GetParam(kSection, QStringLiteral("Translation Service Address"), QString());
    // With no address configured no request is made, and the text comes back unchanged.
    if (address.isEmpty())
        return text;
    const auto answer =
        i18n::HttpGet(TranslationRequestUrl(address, text, source, target), TranslationTimeoutMs(), onProgress);
    if (!answer)
        return text;
    const QString translation = ParseTranslationAnswer(*answer);
    return translation.isEmpty() ? text : translation;
}

QString TranslateOnline(const QString& text, const QString& language)
{
    if (GetParam(kSection, QStringLiteral("Use Google Translation"), QStringLiteral("0")) != QLatin1String("1"))
        return {};
    QString source = text;
    // "&" and "%" are dropped before sending; a text made only of them yields empty without a
    // request.
    source.remove(QLatin1Char('&'));
    source.remove(QLatin1Char('%'));
    if (source.isEmpty())
        return {};
    return RequestTranslation(source, QStringLiteral("tr"), language.toLower());
}

} // namespace kb
