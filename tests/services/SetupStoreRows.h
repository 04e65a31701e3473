#pragma once

#include <QString>
#include <QVariant>

namespace kb::data {
class TZenvaroDB;
}

namespace kb::test {

// The sentence store's rows as the translation tests read and write them on
// the setup connection.
QVariant SetupScalar(data::TZenvaroDB& setup, const QString& sql);
int SetupCount(data::TZenvaroDB& setup, const QString& table, const QString& condition = QString());
// A stored source text of a form's component (LANGSENT) and its translation
// (LANGSENTD; CTYPE 0 a caption, else an item list) under the id given.
void AddSentenceRow(data::TZenvaroDB& setup, int id, const QString& formName, const QString& compName,
                    const QString& caption, const QString& language, const QString& translation, int itemList = 0);

} // namespace kb::test
