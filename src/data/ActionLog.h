#pragma once

#include <QString>

namespace kb {

// Adds the text to an action log in the folder "Actions" (the SQL trace, the
// card operations, the SMS sent): only the file name part of FileName is
// used, with "/" read as "."; ini form, section "Liste", key = the date and
// time and " (nn)" with a random nn from 10 to 98. An entry never replaces an
// earlier one: when the key is taken another number is drawn. The line is
// appended under a lock of the file, so programs writing the same log at
// once keep every line. False when the log could not be written (callers
// that must not go on without their line check it; the others ignore it).
bool AppendActionLog(const QString& fileName, const QString& text);

} // namespace kb
