/*
 * Turns printer commands written as three-digit decimal groups into the characters that the
 * Windows-1254 code page maps those bytes to. ExpandPrinterCodes finds each angle-bracket span in
 * a line and hands it to DecodePrinterCodes, which converts each group through PrinterCodeChar.
 */
#include "reports/PrinterCodes.h"

#include "core/CodePage.h"
#include "session/Messages.h"

namespace kb {

QChar PrinterCodeChar(int code)
{
    const QString text = CodePage::decode(QByteArray(1, char(code)), CodePage::Id::Windows1254);
    // When the code page yields nothing for the byte, the code is taken directly as the
    // character's Unicode value.
    return text.isEmpty() ? QChar(code) : text.at(0);
}

QString DecodePrinterCodes(const QString& codes)
{
    QString digits = codes;
    digits.remove(QLatin1Char('<'));
    digits.remove(QLatin1Char('>'));
    digits.remove(QLatin1Char(' '));
    QString decoded;
    // Digits are read in threes once brackets and blanks are gone: "<027 015>" gives the groups
    // 027 and 015. A trailing group of one or two digits fails the check.
    for (qsizetype at = 0; at < digits.size(); at += 3) {
        const QString group = digits.mid(at, 3);
        bool isNumber = group.size() == 3 && group.at(0).isDigit() && group.at(1).isDigit() && group.at(2).isDigit();
        const int code = isNumber ? group.toInt() : -1;
        if (!isNumber || code > 255) {
            ShowWarning(QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
            break;
        }
        decoded += PrinterCodeChar(code);
    }
    return decoded;
}

QString ExpandPrinterCodes(const QString& line)
{
    QString result = line;
    // Searching on after what was decoded: a code may stand for "<" or ">" itself.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = result.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        const QString span = result.mid(open, close - open + 1);
        // The span is blanked, and then the decoded characters are inserted before the blanks, so
        // two codes make the line two characters longer.
        result.replace(open, span.size(), QString(span.size(), QLatin1Char(' ')));
        const QString decoded = DecodePrinterCodes(span);
        result.insert(open, decoded);
        from = open + decoded.size();
    }
    return result;
}

} // namespace kb
