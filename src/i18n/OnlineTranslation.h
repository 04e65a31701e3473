#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace kb {

// Machine translation by a web service that answers a GET with the keys v,
// q and langpair by a JSON object holding a "translatedText" member.
// Settings ("Sistem"): "Use Google Translation" switches it on ("1"),
// "Translation Service Address" is the service's translate endpoint and
// "Translation Wait Round (ms)" the length of one of the 1000 rounds a
// request may wait.

// The request for Text from Source into Target; every value is URL-encoded.
QString TranslationRequestUrl(const QString& address, const QString& text, const QString& source,
                              const QString& target);

// The translatedText of an answer with its escapes turned back into
// characters; empty when the answer has none.
QString ParseTranslationAnswer(const QByteArray& answer);

// The translation of Text, or Text itself when the request fails or the
// answer is empty. Fails with the user's message when a language is missing.
// OnProgress is called while the request waits.
QString RequestTranslation(const QString& text, const QString& source, const QString& target,
                           const std::function<void()>& onProgress = {});

// The web service's Turkish-to-Language suggestion for Text ("&" and "%"
// removed first); empty while the service is switched off or the text is empty.
QString TranslateOnline(const QString& text, const QString& language);

// How long a request may wait: 1000 rounds of the configured length.
int TranslationTimeoutMs();

} // namespace kb
