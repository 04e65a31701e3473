#pragma once

#include <QString>

namespace kb {

// An error of a shared routine: shown with ShowError while "Error Handling" /
// "Error Mesajlarini Goster" is "1", written to the error log while "Error
// Handling" / "Error Mesajlarini Kaydet" is "1" (both by default).
void ReportError(const QString& text);

// Adds the text to "Errors/ErrorLog.Txt" (ini form: section = today's short
// date, key = the time and the user code). A log that cannot be written is
// put aside under a dated name, so the next error starts a new one; the text
// is then dropped. Never fails.
void WriteErrorLog(const QString& text);

} // namespace kb
