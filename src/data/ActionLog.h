#pragma once

#include <QString>

namespace kb {

// Adds the text to an action log in the folder "Actions" (the SQL trace, the
// card writes, the SMS sent): only the file name part of FileName is used,
// with "/" read as "."; ini form, section "Liste", key = the date and time
// and " (nn)" with a random nn from 10 to 98. An entry never replaces an
// earlier one: when the key is taken another number is drawn. Errors are
// ignored.
void AppendActionLog(const QString& fileName, const QString& text);

} // namespace kb
