#pragma once

#include <QString>

namespace kb {

// The key a message is stored under: Turkish letters folded to their plain
// forms, a-z upper-cased, the first 255 characters.
QString SentenceKey(const QString& text);

// The text in the user's language from the sentence store. A text met for the
// first time is stored (with the web service's suggestion, when that is on) so
// that a translator can fill it in. While "LANG" / "Textlerin Tercumesini
// Onaylat" is "1" the user confirms or corrects every translation. Unchanged in
// Turkish, with a Jet database, and when the store fails (the failure goes to
// ReportError). Texts asked for while a look-up runs pass unchanged, so that
// reporting a failing store cannot look itself up again.
QString TranslateSentence(const QString& text, const QString& formName = QString(),
                          const QString& compName = QString());

// ReportError for a failure of the store: its message passes untranslated,
// so that reporting cannot meet the failing store again.
void ReportStoreError(const QString& text);

// TranslateSentence with the confirmation switched on for this one look-up:
// the message dialog's way to let a translator correct a message in place.
QString ConfirmSentenceTranslation(const QString& text);

} // namespace kb
