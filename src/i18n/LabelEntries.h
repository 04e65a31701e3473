#pragma once

#include <QString>

namespace kb {

// A form's own label captions, kept in its FORMLAR row (column ETIKETLER) as
// entries "name=caption;". The label's old entry goes, the new one is appended.
QString ReplaceLabelEntry(const QString& entries, const QString& labelName, const QString& caption);

// Stores a renamed label in the form's FORMLAR row; nothing when the form has
// no row. A failure goes to ReportError.
void StoreLabelCaption(const QString& formName, const QString& labelName, const QString& caption);

// Stores a translator's translation of a label in the user's language under
// the form's own (upper-case) name, the label's source row made when missing.
// A failure goes to ReportError; false then.
bool StoreLabelTranslation(const QString& formName, const QString& labelName, const QString& caption,
                           const QString& translation);

} // namespace kb
