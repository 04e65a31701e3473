/*
 * Converts script values between the declared variable types and text, using the FormatSettings
 * passed in for the decimal separator and the date and time formats. coerce is the central switch:
 * per target VarType it passes matching values through, converts compatible ones and throws
 * HostError on the rest. Floats become integers only when whole, integers and dates become floats,
 * and text is read by parseInteger, parseFloat or parseDate. textOf and floatText go the other way
 * and give Delphi-style text. The parse functions return an empty optional instead of throwing and
 * leave the error message to their callers.
 */
#include "script/Conversions.h"

#include "script/Formatting.h"
#include "script/HostError.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kb::script::detail {

namespace {

[[noreturn]] void mismatch(VarType wanted, const Value& value)
{
    throw HostError(QStringLiteral("Type mismatch: %1 expected but %2 found").arg(typeName(wanted), value.typeName()));
}

// The order of day, month and year in a date format, as "dmy", "mdy" or "ymd".
QString dateOrder(const QString& format)
{
    QString order;
    // Only the first occurrence of each letter counts, case-insensitively: "yyyy-mm-dd" gives
    // "ymd". A format lacking one of the three falls back to "dmy".
    for (const QChar c : format.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

} // namespace

QString typeName(VarType type)
{
    switch (type) {
    case VarType::Variant:
        return QStringLiteral("Variant");
    case VarType::Integer:
        return QStringLiteral("Integer");
    case VarType::Float:
        return QStringLiteral("Float");
    case VarType::String:
        return QStringLiteral("String");
    case VarType::Boolean:
        return QStringLiteral("Boolean");
    case VarType::DateTime:
        return QStringLiteral("TDateTime");
    }
    return {};
}

Value defaultValue(VarType type)
{
    switch (type) {
    case VarType::Variant:
        return {};
    case VarType::Integer:
        return qint64(0);
    case VarType::Float:
        return 0.0;
    case VarType::String:
        return QString();
    case VarType::Boolean:
        return false;
    case VarType::DateTime:
        return DateTime{};
    }
    return {};
}

Value coerce(Value value, VarType type, const FormatSettings& formats)
{
    using T = Value::Type;
    switch (type) {
    case VarType::Variant:
        return value;
    case VarType::Integer:
        switch (value.type()) {
        case T::Integer:
            return value;
        case T::Float: {
            const double number = value.toFloat();
            // Only whole floats convert, and only below the qint64 limit: 3.0 gives 3, while 3.5
            // throws.
            if (number == std::trunc(number) && std::abs(number) < 9.2e18)
                return qint64(number);
            throw HostError(QStringLiteral("Could not convert %1 to Integer").arg(floatText(number, formats)));
        }
        case T::String:
            if (const auto number = parseInteger(value.toStringRef()))
                return *number;
            throw HostError(QStringLiteral("'%1' is not a valid integer value").arg(value.toStringRef()), QStringLiteral("EConvertError"));
        default:
            // mismatch never returns, which keeps control from falling through into the Float
            // case.
            mismatch(type, value);
        }
    case VarType::Float:
        switch (value.type()) {
        case T::Float:
            return value;
        case T::Integer:
        case T::DateTime:
            return value.toFloat();
        case T::String:
            if (const auto number = parseFloat(value.toStringRef(), formats))
                return *number;
            throw HostError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toStringRef()), QStringLiteral("EConvertError"));
        default:
            mismatch(type, value);
        }
    case VarType::String:
        // Text passes unchanged and every other value goes through textOf, so Null becomes an
        // empty string and objects or arrays throw.
        return value.type() == T::String ? value : Value(textOf(value, formats));
    case VarType::Boolean:
        // Nothing converts to Boolean; only Boolean values pass.
        if (value.type() != T::Boolean)
            mismatch(type, value);
        return value;
    case VarType::DateTime:
        switch (value.type()) {
        case T::DateTime:
            return value;
        case T::Integer:
        case T::Float:
            // Numbers are taken as the day count of the date.
            return DateTime{value.toFloat()};
        case T::String:
            // Times are allowed here, so a date with a time such as 10:30 after it is accepted.
            if (const auto date = parseDate(value.toStringRef(), formats, true))
                return *date;
            throw HostError(QStringLiteral("'%1' is not a valid date and time").arg(value.toStringRef()), QStringLiteral("EConvertError"));
        default:
            mismatch(type, value);
        }
    }
    return value;
}

QString textOf(const Value& value, const FormatSettings& formats)
{
    switch (value.type()) {
    case Value::Type::Null:
        return {};
    case Value::Type::Boolean:
        return value.toBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Integer:
        return QString::number(value.toInteger());
    case Value::Type::Float:
        return floatText(value.toFloat(), formats);
    case Value::Type::String:
        return value.toStringRef();
    case Value::Type::DateTime:
        return dateTimeText(value.toDateTime(), formats);
    case Value::Type::Object:
    case Value::Type::Array:
        break;
    }
    // Objects and arrays have no text form.
    mismatch(VarType::String, value);
}

QString floatText(double value, const FormatSettings& formats)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Fifteen significant digits in 'g' form: 0.1 gives "0.1" and 1e20 gives "1e+20".
    QString text = QString::number(value, 'g', 15);
    const qsizetype exponent = text.indexOf(QLatin1Char('e'));
    if (exponent >= 0) {
        // Delphi writes 1E20 and 1.5E-7, not 1e+20 and 1.5e-07.
        const QString mantissa = text.left(exponent);
        // toLongLong reads "+20" as 20 and "-07" as -7, so "1e+20" becomes "1E20".
        qint64 power = text.mid(exponent + 1).toLongLong();
        text = mantissa + QLatin1Char('E') + QString::number(power);
    }
    // Only the decimal point is localized; no digit grouping is ever added.
    text.replace(QLatin1Char('.'), formats.decimalSeparator);
    return text;
}

QString dateText(DateTime value, const FormatSettings& formats)
{
    return formatDateTime(formats.shortDateFormat, value, formats);
}

QString timeText(DateTime value, const FormatSettings& formats)
{
    return formatDateTime(formats.longTimeFormat, value, formats);
}

QString dateTimeText(DateTime value, const FormatSettings& formats)
{
    // A whole day count has no time part, so such a value prints only the date, while a half day
    // adds the time after a space.
    if (value.days == std::floor(value.days))
        return dateText(value, formats);
    return dateText(value, formats) + QLatin1Char(' ') + timeText(value, formats);
}

std::optional<qint64> parseInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qint64 number = 0;
    // A leading $ selects hexadecimal. An out-of-range number, or "$" alone, leaves ok false and
    // gives no value.
    if (trimmed.startsWith(QLatin1Char('$')))
        number = trimmed.mid(1).toLongLong(&ok, 16);
    else
        number = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> parseFloat(const QString& text, const FormatSettings& formats)
{
    // Accepts an optional sign, digits with an optional fraction or a bare fraction, and an
    // optional exponent; hex, thousands separators and "INF" are rejected.
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString trimmed = text.trimmed();
    // With a separator other than the dot, text containing a dot is refused before the separator
    // is swapped for a dot, so "1,5" parses as 1.5 and "1.5" fails.
    if (formats.decimalSeparator != QLatin1Char('.')) {
        if (trimmed.contains(QLatin1Char('.')))
            return std::nullopt;
        trimmed.replace(formats.decimalSeparator, QLatin1Char('.'));
    }
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    // The C locale reads the normalized text independently of the system language.
    return QLocale::c().toDouble(trimmed);
}

std::optional<DateTime> parseDate(const QString& text, const FormatSettings& formats, bool allowTime)
{
    // Three numbers separated by any single non-digit, optionally followed by hours:minutes and
    // optional seconds.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\d{1,4})\\D(\\d{1,2})\\D(\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch match = shape.match(text);
    // Text with a time part is refused when allowTime is false.
    if (!match.hasMatch() || (!allowTime && match.hasCaptured(4)))
        return std::nullopt;
    const QString order = dateOrder(formats.shortDateFormat);
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        const int number = match.captured(i + 1).toInt();
        // order holds exactly three letters, so i stays within it.
        const QChar part = order[i];
        if (part == QLatin1Char('d'))
            day = number;
        else if (part == QLatin1Char('m'))
            month = number;
        else
            year = match.captured(i + 1).size() <= 2 ? (number < 50 ? 2000 + number : 1900 + number) : number;
    }
    const QDate date(year, month, day);
    // Time groups that are absent capture empty text, which toInt reads as 0, giving midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // Impossible dates such as day 31 of month 2, or times such as 25:00, give no value.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateTime::fromQDateTime(QDateTime(date, time));
}

} // namespace kb::script::detail
