#pragma once

#include <QString>

struct sqlite3;

namespace kb::db::embedded {

// Text rules of the Turkish case-insensitive, accent-sensitive collation the
// server databases use: "de" equals "DE", "ı" pairs with "I" and "i" with "İ",
// and ç, ğ, ı, ö, ş, ü sort after c, g, h, o, s, u.
namespace turkish {

// False when ICU has no Turkish collation rules.
bool available();
// Upper and lower case with the Turkish dotted and dotless i.
QString upper(const QString& text);
QString lower(const QString& text);
// One character per character, for case-insensitive searching.
QString fold(const QString& text);
// Three-way comparison of two UTF-8 texts under the collation.
int compare(const char* a, int aLength, const char* b, int bLength);
// The same order from the collator itself, for any text.
int compareWithCollator(const char* a, int aLength, const char* b, int bLength);
// T-SQL LIKE under the collation: % and _ wildcards, [abc], [a-z] and [^abc]
// classes, and an optional escape character.
bool like(const QString& text, const QString& pattern, QChar escape = QChar());

} // namespace turkish

// Registers the collation (as "TURKISH_CI") and replaces like(), so that LIKE
// follows the collation. Throws SqlError when ICU has no Turkish rules.
void registerTurkishText(sqlite3* db);

} // namespace kb::db::embedded
