/*
 * Turns numbers, dates and arguments into text using the separators, formats and names in
 * FormatSettings. formatFloat splits a pattern into positive, negative and zero sections and lets
 * formatSection parse placeholders and lay out the digits. formatDateTime hands the pattern to
 * DateTimeFormatter, which scans runs of equal letters and expands the settings' own date and time
 * formats only one level deep. formatText walks % directives, taking arguments in order or from an
 * explicit index, and pads each result to its width. Bad directives and missing arguments throw
 * HostError.
 */
#include "script/Formatting.h"

#include "script/Conversions.h"
#include "script/HostError.h"

#include <algorithm>
#include <cmath>

namespace kb::script::detail {

namespace {

// Splits at ';' outside quotes.
QStringList sections(const QString& pattern)
{
    // Starts with one empty section so that an empty pattern or a leading ';' still yields a
    // section. Quote characters stay in the section text for formatSection to interpret. For
    // example, "0;(0);'none'" gives three sections.
    QStringList result(QString{});
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            result.append(QString());
            continue;
        }
        result.last() += c;
    }
    return result;
}

// Inserts the separator wherever the number of digits left is a multiple of three, so "1234567"
// with ',' becomes "1,234,567". The input must be digits only, with no sign.
QString grouped(const QString& digits, QChar separator)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits[i];
    }
    return result;
}

// Text before the first digit placeholder, quoted or not, goes to the prefix, and text after it
// goes to the suffix. Once the suffix has text, later placeholder characters are literal too. A
// '0' before the point sets a minimum integer digit, a '0' after it sets a minimum decimal, and
// each placeholder after the point adds a maximum decimal. Only a ',' before the point turns on
// grouping.
QString formatSection(const QString& section, double magnitude, bool negative, const FormatSettings& formats)
{
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool seenPlaceholder = false;
    bool afterPoint = false;
    QChar quote;
    auto literal = [&](QChar c) { (seenPlaceholder ? suffix : prefix) += c; };
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (QStringLiteral("0#.,").contains(c) && suffix.isEmpty()) {
            if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                grouping = grouping || !afterPoint;
            } else {
                seenPlaceholder = true;
                if (afterPoint) {
                    ++maxDec;
                    minDec += c == QLatin1Char('0') ? 1 : 0;
                } else if (c == QLatin1Char('0')) {
                    ++minInt;
                }
            }
        } else {
            literal(c);
        }
    }
    // A section without digit placeholders prints only its literal text, and the value is not
    // shown.
    if (!seenPlaceholder)
        return prefix;

    // For "#,##0.0#" and 1234.5, minInt is 1, minDec is 1 and maxDec is 2. fixed is "1234.50", the
    // fraction trims to "5", and the result is "1,234.5" with ',' and '.' as separators.
    const QString fixed = QString::number(magnitude, 'f', maxDec);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integerPart = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (fraction.size() > minDec && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a '0' integer placeholder, a zero integer part disappears. So 0.5 with "#.##" prints
    // only the decimal separator and "5".
    if (integerPart == QLatin1String("0") && minInt == 0)
        integerPart.clear();
    while (integerPart.size() < minInt)
        integerPart.prepend(QLatin1Char('0'));
    if (grouping)
        integerPart = grouped(integerPart, formats.thousandSeparator);
    QString number = integerPart;
    if (!fraction.isEmpty())
        number += formats.decimalSeparator + fraction;
    // A negative value that rounds to zero loses its sign. For example, -0.004 with "0.00" gives
    // "0.00" rather than "-0.00".
    const bool roundsToZero = QString(fixed).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty();
    const QString sign = negative && !roundsToZero ? QStringLiteral("-") : QString();
    return sign + prefix + number + suffix;
}

// Zeros go after a leading minus, so "-5" padded to 3 digits becomes "-005". A minimum at or below
// the length, including -1, leaves the text unchanged.
QString padded(QString number, int minDigits)
{
    const bool negative = number.startsWith(QLatin1Char('-'));
    QString digits = negative ? number.mid(1) : number;
    while (digits.size() < minDigits)
        digits.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// A date format element repeated "count" times, as one piece of text.
class DateTimeFormatter {
public:
    // The raw DateTime is kept next to the QDateTime because 'c' tests value_.days for a
    // fractional part.
    DateTimeFormatter(DateTime value, const FormatSettings& formats)
        : moment_(value.toQDateTime()), value_(value), formats_(formats)
    {
    }

    QString format(const QString& pattern, int depth = 0)
    {
        // The 12-hour decision is made once for the whole pattern, so an 'h' before the marker
        // already uses it.
        const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                                || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
                                || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
        QString out;
        bool afterHour = false;
        for (qsizetype i = 0; i < pattern.size();) {
            const QChar original = pattern[i];
            // A run groups equal letters without regard to case, and its length selects the form,
            // such as d, dd, ddd or dddd.
            const QChar c = original.toLower();
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run].toLower() == c)
                ++run;
            const QDate date = moment_.date();
            const QTime time = moment_.time();
            // Quoted text is copied without its quotes, and an unclosed quote runs to the end of
            // the pattern.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype close = pattern.indexOf(original, i + 1);
                const qsizetype end = close < 0 ? pattern.size() : close;
                out += pattern.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            // A marker mixes different letters, so it is measured by ampm rather than by the run.
            if (c == QLatin1Char('a')) {
                i += ampm(pattern, i, time, out);
                continue;
            }
            i += run;
            switch (c.unicode()) {
            case 'c':
                out += nested(formats_.shortDateFormat, depth);
                // A whole day prints the date only. A day with a fractional part, such as 45000.5,
                // adds a space and the long time.
                if (value_.days != std::floor(value_.days))
                    out += QLatin1Char(' ') + nested(formats_.longTimeFormat, depth);
                break;
            case 'd':
                afterHour = false;
                if (run <= 2)
                    out += padded(QString::number(date.day()), int(run));
                else if (run <= 4)
                    out += formats_.names.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                else
                    out += nested(formats_.shortDateFormat, depth);
                break;
            case 'm':
                // 'm' means minutes directly after an hour field, because ':' and 'n' do not clear
                // afterHour. So "hh:mm" shows minutes, while "mm" after a 'd' or 'y' field shows
                // the month.
                if (afterHour && run <= 2) {
                    out += padded(QString::number(time.minute()), int(run));
                } else if (run <= 2) {
                    out += padded(QString::number(date.month()), int(run));
                } else {
                    out += formats_.names.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                }
                afterHour = false;
                break;
            case 'y':
                afterHour = false;
                // "yy" prints the year modulo 100, so 2005 becomes "05". Three or more y's print
                // the year padded to four digits.
                out += run <= 2 ? padded(QString::number(date.year() % 100), 2) : padded(QString::number(date.year()), 4);
                break;
            case 'h': {
                afterHour = true;
                int hour = time.hour();
                if (twelveHour)
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                out += padded(QString::number(hour), run >= 2 ? 2 : 1);
                break;
            }
            case 'n':
                out += padded(QString::number(time.minute()), run >= 2 ? 2 : 1);
                break;
            case 's':
                out += padded(QString::number(time.second()), run >= 2 ? 2 : 1);
                break;
            case 'z':
                // Both "zz" and "zzz" give three digits of milliseconds, and a single 'z' gives no
                // padding.
                out += padded(QString::number(time.msec()), run >= 2 ? 3 : 1);
                break;
            case 't':
                out += nested(run == 1 ? formats_.shortTimeFormat : formats_.longTimeFormat, depth);
                break;
            case '/':
                // Each '/' becomes the settings' date separator, and each ':' below becomes the
                // time separator.
                out += QString(formats_.dateSeparator).repeated(run);
                break;
            case ':':
                out += QString(formats_.timeSeparator).repeated(run);
                break;
            default:
                // A character with no meaning is copied as often as it repeats.
                out += pattern.mid(i - run, run);
                break;
            }
        }
        return out;
    }

private:
    // The settings' own formats are expanded once; they cannot refer to themselves.
    QString nested(const QString& pattern, int depth)
    {
        // At depth 1 this returns empty, so a 'c' or 't' inside a settings format prints nothing.
        return depth == 0 ? format(pattern, depth + 1) : QString();
    }

    // Writes an AM/PM marker starting at index and returns its length; a lone
    // "a" is plain text.
    qsizetype ampm(const QString& pattern, qsizetype index, const QTime& time, QString& out) const
    {
        const QStringView rest = QStringView(pattern).mid(index);
        const bool morning = time.hour() < 12;
        // The marker copies the pattern's case only when it is written all in lowercase, so
        // "Am/Pm" and "AM/PM" both print uppercase. "ampm" uses the locale's own AM and PM texts.
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            const QString marker = morning ? QStringLiteral("am") : QStringLiteral("pm");
            out += rest.startsWith(QLatin1String("am/pm")) ? marker : marker.toUpper();
            return 5;
        }
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            const QString marker = morning ? QStringLiteral("a") : QStringLiteral("p");
            out += rest.startsWith(QLatin1String("a/p")) ? marker : marker.toUpper();
            return 3;
        }
        if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            out += morning ? formats_.names.amText() : formats_.names.pmText();
            return 4;
        }
        out += pattern[index];
        return 1;
    }

    QDateTime moment_;
    DateTime value_;
    const FormatSettings& formats_;
};

[[noreturn]] void badDirective(const QString& directive)
{
    throw HostError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(directive));
}

// Only number arguments are accepted, and they are read as floating point.
double numberArgument(const Value& value, const QString& directive)
{
    if (!value.isNumber())
        badDirective(directive);
    return value.toFloat();
}

// 12345.678 with precision 4 becomes "1.235e+04" from QString::number and then "1.235E+004". The
// exponent is always padded to three digits.
QString scientific(double value, int precision, const FormatSettings& formats)
{
    // Delphi: one digit, the point, precision-1 digits, then E+ddd.
    QString text = QString::number(value, 'e', std::max(0, precision - 1));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const int power = text.mid(e + 1).toInt();
    text = text.left(e) + (power < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
           + padded(QString::number(std::abs(power)), 3);
    text.replace(QLatin1Char('.'), formats.decimalSeparator);
    return text;
}

// The sign is removed before grouping so that it does not count as a digit. -1234.5 with precision
// 2 and grouping gives "-1,234.50".
QString fixedText(double value, int precision, bool grouping, const FormatSettings& formats)
{
    QString text = QString::number(value, 'f', precision);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integerPart = point < 0 ? text : text.left(point);
    if (grouping)
        integerPart = grouped(integerPart, formats.thousandSeparator);
    QString result = integerPart;
    if (point >= 0)
        result += formats.decimalSeparator + text.mid(point + 1);
    return negative ? QLatin1Char('-') + result : result;
}

} // namespace

QString formatFloat(const QString& pattern, double value, const FormatSettings& formats)
{
    // An empty pattern falls back to the general float text.
    if (pattern.isEmpty())
        return floatText(value, formats);
    const QStringList parts = sections(pattern);
    // The negative section formats the magnitude with no sign, so "0.00;(0.00)" and -3 give
    // "(3.00)". An empty second section falls through to the first section with a minus.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(parts[1], -value, false, formats);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(parts[2], 0, false, formats);
    return formatSection(parts[0], std::abs(value), value < 0, formats);
}

QString formatDateTime(const QString& pattern, DateTime value, const FormatSettings& formats)
{
    return DateTimeFormatter(value, formats).format(pattern);
}

// A directive reads %, an optional index with ':', an optional '-', then width, '.precision' and
// the type letter. "%%" prints a single percent sign. next advances after each argument, so "%1:s
// %s" with (a, b, c) gives "b c".
QString formatText(const QString& pattern, const ValueList& args, const FormatSettings& formats)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            out += pattern[i];
            continue;
        }
        const qsizetype start = i++;
        if (i < pattern.size() && pattern[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        auto readNumber = [&]() {
            int number = -1;
            while (i < pattern.size() && pattern[i].isDigit()) {
                // The first digit turns the -1 meaning "none" into 0. Any value above 1000 is
                // rejected.
                number = std::max(number, 0) * 10 + pattern[i].digitValue();
                if (number > 1000)
                    badDirective(pattern.mid(start, i - start + 1));
                ++i;
            }
            return number;
        };
        int width = readNumber();
        // A number followed by ':' is the argument index rather than the width, which is then read
        // after the '-'.
        if (i < pattern.size() && pattern[i] == QLatin1Char(':')) {
            next = width;
            width = -1;
            ++i;
        }
        const bool left = i < pattern.size() && pattern[i] == QLatin1Char('-');
        if (left)
            ++i;
        if (width < 0)
            width = readNumber();
        int precision = -1;
        if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
            ++i;
            precision = std::max(readNumber(), 0);
        }
        const QString directive = pattern.mid(start, i - start + 1);
        // A pattern that ends inside a directive, such as "50%", throws.
        if (i >= pattern.size())
            badDirective(directive);
        if (next < 0 || next >= args.size())
            throw HostError(QStringLiteral("No argument for format '%1'").arg(directive));
        const Value& arg = args[next++];
        QString text;
        switch (pattern[i].toLower().unicode()) {
        case 'd':
        case 'u':
            if (!arg.isInteger())
                badDirective(directive);
            // 'u' reads the integer as unsigned 64-bit, so -1 prints as 18446744073709551615.
            text = pattern[i].toLower() == QLatin1Char('u') ? QString::number(quint64(arg.toInteger()))
                                                            : QString::number(arg.toInteger());
            // Precision sets the minimum digit count for integers, so "%.3d" of 7 gives "007".
            text = padded(text, precision);
            break;
        case 'x':
            if (!arg.isInteger())
                badDirective(directive);
            // Hexadecimal output is uppercase, and negative numbers print in their unsigned 64-bit
            // form.
            text = padded(QString::number(quint64(arg.toInteger()), 16).toUpper(), precision);
            break;
        case 's':
            if (arg.type() == Value::Type::Object || arg.type() == Value::Type::Array)
                badDirective(directive);
            text = textOf(arg, formats);
            // For 's', precision is the maximum length of the text.
            if (precision >= 0)
                text.truncate(precision);
            break;
        case 'f':
            // Fixed and grouped numbers use 2 decimals unless a precision is given, and 'e' uses
            // 15.
            text = fixedText(numberArgument(arg, directive), precision < 0 ? 2 : precision, false, formats);
            break;
        case 'n':
            text = fixedText(numberArgument(arg, directive), precision < 0 ? 2 : precision, true, formats);
            break;
        case 'e':
            text = scientific(numberArgument(arg, directive), precision < 0 ? 15 : precision, formats);
            break;
        case 'g':
            text = floatText(numberArgument(arg, directive), formats);
            break;
        default:
            badDirective(directive);
        }
        // Shorter results are padded with spaces to the width, on the right when '-' is given.
        // Longer results are not cut.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

} // namespace kb::script::detail
