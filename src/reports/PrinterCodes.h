#pragma once

#include <QString>

namespace kb {

// Printer commands written in a template as three-digit decimal codes in angle
// brackets: "<027015>" stands for ESC and SI. Each "<...>" span is blanked and
// the characters it decodes to are put in front of the blanks, so that the
// line keeps the printed width of the template. A group that is not a code
// (not three digits, or above 255) shows the warning "Yazıcı Komutları
// Hatalı; Formatı <027015> Şeklinde Olmalı" and keeps what was decoded before it.
QString ExpandPrinterCodes(const QString& line);

// The characters of the codes in a command text such as "<027099048004>"
// (angle brackets and blanks ignored), with the same warning for a bad group.
QString DecodePrinterCodes(const QString& codes);

// The character a printer code byte stands for in the program's texts: the
// byte as the ANSI code page reads it, so that converting the line back to
// bytes gives the code again.
QChar PrinterCodeChar(int code);

} // namespace kb
