#include "banded/ValueFormat.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace kb::banded {
namespace {

bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString withSeparator(QString text, const QString& separator)
{
    if (!separator.isEmpty())
        text.replace(QLocale().decimalPoint(), separator);
    return text;
}

// The default locale's number symbols, read again only when that locale
// changes: a long report formats hundreds of thousands of numbers, and asking
// the locale for each was most of its formatting time.
struct NumberLocale {
    QLocale source;
    QLocale plain;  // without thousands separators
    bool latinDigits = false;
    QString point;
    QString minus;
};

const NumberLocale& numberLocale()
{
    thread_local std::optional<NumberLocale> cached;
    const QLocale current;
    if (!cached || !(cached->source == current)) {
        NumberLocale n;
        n.source = current;
        n.plain = current;
        n.plain.setNumberOptions(current.numberOptions() | QLocale::OmitGroupSeparator);
        n.latinDigits = current.zeroDigit() == QLatin1String("0");
        n.point = current.decimalPoint();
        n.minus = current.negativeSign();
        cached = n;
    }
    return *cached;
}

// Digits written in the C locale, in the locale's decimal point and minus sign.
QString localised(const char* begin, const char* end, const NumberLocale& locale)
{
    if (locale.point.size() == 1 && locale.minus.size() == 1) {
        QString text(end - begin, Qt::Uninitialized);
        QChar* out = text.data();
        for (const char* c = begin; c != end; ++c, ++out)
            *out = *c == '.' ? locale.point.front() : *c == '-' ? locale.minus.front() : QChar(QLatin1Char(*c));
        return text;
    }
    QString text;
    text.reserve(end - begin);
    for (const char* c = begin; c != end; ++c) {
        if (*c == '.')
            text += locale.point;
        else if (*c == '-')
            text += locale.minus;
        else
            text += QLatin1Char(*c);
    }
    return text;
}

bool isWhole(double number) { return std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15; }

QString wholeNumber(long long number, const NumberLocale& locale)
{
    if (!locale.latinDigits)
        return locale.plain.toString(qlonglong(number));
    char digits[24];
    return localised(digits, std::to_chars(digits, digits + sizeof digits, number).ptr, locale);
}

// The shortest C digits that read back as a number ("2.5", "-0.0001"). With
// at most fifteen significant digits they are what the locale writes with
// fifteen, in its symbols.
struct ShortDigits {
    char text[64];
    int size = 0;
    int significant = 0;
};

// Size -1: too long to be worth it (a tiny number's leading zeros).
ShortDigits shortestDigits(double number)
{
    ShortDigits d;
    const auto written = std::to_chars(d.text, d.text + sizeof d.text, number, std::chars_format::fixed);
    if (written.ec != std::errc()) {
        d.size = -1;
        return d;
    }
    d.size = int(written.ptr - d.text);
    bool leading = true;
    for (int i = 0; i < d.size; ++i) {
        const char c = d.text[i];
        if (c >= '0' && c <= '9') {
            leading = leading && c == '0';
            d.significant += leading ? 0 : 1;
        }
    }
    return d;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// scaled / 10^decimals, in the locale's symbols ("-12.05" of -1205 and 2).
QString scaledNumber(long long scaled, int decimals, const NumberLocale& locale)
{
    char digits[48];
    char* out = digits;
    if (scaled < 0)
        *out++ = '-';
    char whole[24];
    const unsigned long long magnitude = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
    const int length = int(std::to_chars(whole, whole + sizeof whole, magnitude).ptr - whole);
    const int integerDigits = length > decimals ? length - decimals : 0;
    if (integerDigits == 0)
        *out++ = '0';
    out = std::copy(whole, whole + integerDigits, out);
    if (decimals > 0) {
        *out++ = '.';
        out = std::fill_n(out, decimals - (length - integerDigits), '0');
        out = std::copy(whole + integerDigits, whole + length, out);
    }
    return localised(digits, out, locale);
}

QString plainNumber(double number)
{
    const NumberLocale& locale = numberLocale();
    if (isWhole(number))
        return wholeNumber((long long)number, locale);
    // Fifteen digits, and no exponent between 1e-4 and 1e15.
    const double magnitude = std::abs(number);
    if (locale.latinDigits && std::isfinite(number) && magnitude >= 1e-4 && magnitude < 1e15) {
        // Most numbers have a few decimals, found by trying: n / 10^d reads
        // back as the number. Far from 2^53, n is the only candidate.
        if (magnitude < 1e9) {
            for (int decimals = 1; decimals <= 6; ++decimals) {
                const double scaled = std::round(number * kPowersOfTen[decimals]);
                if (scaled / kPowersOfTen[decimals] == number)
                    return scaledNumber((long long)scaled, decimals, locale);
            }
        }
        const ShortDigits d = shortestDigits(number);
        if (d.size >= 0 && d.significant <= 15)
            return localised(d.text, d.text + d.size, locale);
    }
    return locale.plain.toString(number, 'g', 15);
}

// Whether the number lies exactly halfway between two of its roundings to
// the decimals: m * 2^e * 10^d = k + 1/2 with m odd holds only when
// e = -(d + 1). C and the locale round every other number alike (correctly,
// from its exact binary value); a half C rounds to even, the locale away from zero.
bool exactHalf(double number, int decimals)
{
    if (number == 0 || !std::isfinite(number))
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::abs(number), &exponent);
    auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
    exponent -= 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    return exponent == -(decimals + 1);
}

QString fixedNumber(double number, int decimals)
{
    const NumberLocale& locale = numberLocale();
    // Below 2^52 every half of the last decimal is a double.
    const bool exactEnough = decimals >= 0 && decimals <= 15 && std::abs(number) * kPowersOfTen[decimals] < 4503599627370496.0;
    // A negative number that rounds to zero keeps the locale's own writing ("-0.00").
    const bool clearSign = exactEnough && (number > 0 || -number >= 1 / kPowersOfTen[decimals]);
    if (locale.latinDigits && std::isfinite(number) && clearSign) {
        // Halves are doubles here, and the product rounds to the nearest
        // double: it lies on the side of a half the exact product lies on,
        // or on the half itself, which is settled below.
        const double scaled = number * kPowersOfTen[decimals];
        if (std::abs(scaled - std::trunc(scaled)) != 0.5)
            return scaledNumber(std::llround(scaled), decimals, locale);
        if (!exactHalf(number, decimals)) {
            char digits[64];
            const auto written = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, decimals);
            if (written.ec == std::errc())
                return localised(digits, written.ptr, locale);
        }
    }
    return locale.plain.toString(number, 'f', decimals);
}

struct CFormat {
    bool understood = false;
    int precision = -1;
    char16_t type = 'f';
};

// A report formats the same few patterns for every row: each is read once.
const CFormat& parsedCFormat(const QString& format)
{
    thread_local QHash<QString, CFormat> parsed;
    auto it = parsed.constFind(format);
    if (it != parsed.constEnd())
        return *it;
    static const QRegularExpression pattern(QStringLiteral("^%-?(\\d*)(?:\\.(\\d+))?([fndgemFNDGEM])$"));
    const QRegularExpressionMatch match = pattern.match(format.trimmed());
    CFormat f;
    f.understood = match.hasMatch();
    if (f.understood) {
        f.precision = match.captured(2).isEmpty() ? -1 : match.captured(2).toInt();
        f.type = match.captured(3).at(0).toLower().unicode();
    }
    return *parsed.insert(format, f);
}

// "%[width][.precision](f|n|d|g|e)"
QString cFormat(double number, const QString& format, bool* understood)
{
    const CFormat& f = parsedCFormat(format);
    *understood = f.understood;
    if (!*understood)
        return {};
    const int precision = f.precision;
    const QLocale locale;
    QString text;
    switch (f.type) {
    case 'd': return wholeNumber(std::llround(number), numberLocale());
    case 'n': case 'm': text = locale.toString(number, 'f', precision < 0 ? 2 : precision); return text;
    case 'e': text = locale.toString(number, 'e', precision < 0 ? 6 : precision); break;
    case 'g': text = locale.toString(number, 'g', precision < 0 ? 15 : precision); break;
    default: return fixedNumber(number, precision < 0 ? 2 : precision);
    }
    return text.remove(locale.groupSeparator());
}

// "#,##0.00": decimals after the point, thousands when it holds ",".
QString pictureFormat(double number, const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    return format.contains(QLatin1Char(',')) ? QLocale().toString(number, 'f', decimals) : fixedNumber(number, decimals);
}

} // namespace

QString QtDateFormat(const QString& designFormat)
{
    QString result;
    const QString f = designFormat;
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i).toLower();
        qsizetype run = 1;
        while (i + run < f.size() && f.at(i + run).toLower() == c)
            ++run;
        switch (c.unicode()) {
        case 'd': result += QString(int(qMin<qsizetype>(run, 4)), QLatin1Char('d')); break;
        case 'y': result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('H')); afterHour = true; break;
        case 'n': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('m')); break;
        case 's': result += QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('s')); break;
        case 'm':
            // After an hour "mm" are minutes, as the designs' letters have it.
            result += afterHour ? QString(int(qMin<qsizetype>(run, 2)), QLatin1Char('m'))
                                : QString(int(qMin<qsizetype>(run, 4)), QLatin1Char('M'));
            break;
        default:
            if (c.isLetter())
                result += QLatin1Char('\'') + f.mid(i, run) + QLatin1Char('\'');
            else
                result += f.mid(i, run);
            break;
        }
        if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            afterHour = false;
        i += run;
    }
    return result;
}

QString FormatValue(const QVariant& value, const DisplayFormat& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (format.kind == DisplayFormat::Kind::Numeric && !format.format.isEmpty()) {
        bool numberOk = isNumeric(value);
        const double number = numberOk ? value.toDouble() : value.toString().toDouble(&numberOk);
        if (numberOk) {
            bool understood = false;
            QString text = format.format.startsWith(QLatin1Char('%')) ? cFormat(number, format.format, &understood)
                                                                      : pictureFormat(number, format.format);
            if (!understood && format.format.startsWith(QLatin1Char('%')))
                text = plainNumber(number);
            return withSeparator(text, format.decimalSeparator);
        }
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate
        || value.typeId() == QMetaType::QTime) {
        const QDateTime moment = value.typeId() == QMetaType::QTime ? QDateTime(QDate::currentDate(), value.toTime())
                                                                    : value.toDateTime();
        if (format.kind == DisplayFormat::Kind::DateTime && !format.format.isEmpty())
            return moment.toString(QtDateFormat(format.format));
        if (value.typeId() == QMetaType::QTime)
            return QLocale().toString(value.toTime(), QLocale::ShortFormat);
        if (moment.time() == QTime(0, 0))
            return QLocale().toString(moment.date(), QLocale::ShortFormat);
        return QLocale().toString(moment, QLocale::ShortFormat);
    }
    // Integers are written whole, past the fifteen digits a double keeps.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt)
        return wholeNumber(value.toLongLong(), numberLocale());
    if (isNumeric(value))
        return withSeparator(plainNumber(value.toDouble()), format.decimalSeparator);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace kb::banded
