/*
 * Holds the value rules that all fields share. fieldValueFor turns any input into the canonical
 * stored type of a field type, fieldText turns a stored value back into plain text, and
 * formattedText applies a Delphi-style display format. Integral types are stored as qlonglong,
 * floating types as double, dates as QDateTime, String and Memo as QString, and Blob as
 * QByteArray. Blank or null input becomes null before any conversion is tried. A conversion that
 * fails throws DataSetError with a message naming the field.
 */
#include "data/dataset/FieldValues.h"

#include "data/dataset/DataSetError.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kb::data {
namespace {

using db::FieldType;

bool isIntegral(FieldType type)
{
    // AutoInc counts as integral, so it is converted and range-checked like Integer.
    return type == FieldType::Smallint || type == FieldType::Integer || type == FieldType::Largeint
        || type == FieldType::AutoInc;
}

bool isFloating(FieldType type)
{
    // Currency and BCD are held as double, like Float.
    return type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD;
}

bool isNumberVariant(const QVariant& value)
{
    // Bool does not count as a number here; each caller checks for it separately, before this
    // check.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString textOfInput(const QVariant& input)
{
    // Typed input is rendered the way fieldText would render it. So a double 2.5 becomes '2.5' and
    // a date becomes 'dd.MM.yyyy' before it is parsed or stored as text.
    switch (input.typeId()) {
    case QMetaType::Bool:
        return fieldText(FieldType::Boolean, input);
    case QMetaType::Double:
    case QMetaType::Float:
        return fieldText(FieldType::Float, input);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return fieldText(FieldType::DateTime, input);
    case QMetaType::QByteArray:
        return QString::fromUtf8(input.toByteArray());
    default:
        return input.toString();
    }
}

[[noreturn]] void notValid(const QString& text, const char* what, const QString& fieldName)
{
    // For the text abc and the field Qty, the message reads: 'abc' is not a valid integer value
    // for field 'Qty'.
    throw DataSetError(QStringLiteral("'%1' is not a valid %2 for field '%3'")
                           .arg(text, QLatin1String(what), fieldName));
}

std::pair<qlonglong, qlonglong> rangeOf(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
        // The ranges follow the storage width: Smallint is 16-bit, Integer and AutoInc are 32-bit,
        // and all other types use the full 64-bit range.
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case FieldType::Integer:
    case FieldType::AutoInc:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max()};
    }
}

QVariant integerFor(FieldType type, const QVariant& input, const QString& fieldName)
{
    qlonglong number = 0;
    if (input.typeId() == QMetaType::Bool) {
        number = input.toBool() ? 1 : 0;
    } else if (input.typeId() == QMetaType::Double || input.typeId() == QMetaType::Float) {
        const double d = input.toDouble();
        // Only finite, whole doubles within about ±9.2e18 are accepted, so 3.0 gives 3 while 3.5
        // or NaN throw. The bound keeps the cast to qlonglong in range.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
            notValid(textOfInput(input), "integer value", fieldName);
        number = qlonglong(d);
    } else if (isNumberVariant(input)) {
        number = input.toLongLong();
    } else {
        const QString text = textOfInput(input).trimmed();
        bool ok = false;
        // Text such as ' 42 ' is trimmed and parsed. '4.0' or '1e3' are not integers here and
        // throw.
        number = text.toLongLong(&ok);
        if (!ok)
            notValid(textOfInput(input), "integer value", fieldName);
    }
    const auto [low, high] = rangeOf(type);
    // The range check applies to every input path. For example, 40000 for a Smallint throws with
    // the bounds -32768 to 32767.
    if (number < low || number > high)
        throw DataSetError(QStringLiteral("%1 is out of range for field '%2' (%3 to %4)")
                               .arg(number).arg(fieldName).arg(low).arg(high));
    return QVariant(number);
}

QVariant floatFor(const QVariant& input, const QString& fieldName)
{
    double number = 0;
    if (input.typeId() == QMetaType::Bool) {
        number = input.toBool() ? 1 : 0;
    } else if (isNumberVariant(input)) {
        number = input.toDouble();
    } else {
        // Desk staff type a decimal comma as often as a point.
        QString text = textOfInput(input).trimmed();
        // '3,5' becomes '3.5', but '1,234.5' and '1,2,3' keep their commas. Parsing uses the C
        // locale, so the point is the decimal separator.
        if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.')))
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            notValid(textOfInput(input), "floating point value", fieldName);
    }
    // Infinity or NaN that arrives as a number variant is refused here as well.
    if (!std::isfinite(number))
        notValid(textOfInput(input), "floating point value", fieldName);
    return QVariant(number);
}

QVariant booleanFor(const QVariant& input, const QString& fieldName)
{
    if (input.typeId() == QMetaType::Bool)
        return input;
    if (isNumberVariant(input))
        return QVariant(input.toDouble() != 0);
    const QString text = textOfInput(input).trimmed();
    // '-1' counts as true, alongside '1' and 'true' in any case. A number given as text, such as
    // '2', throws, while a numeric variant is true whenever it is non-zero.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")
        || text == QLatin1String("-1"))
        return QVariant(true);
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return QVariant(false);
    notValid(text, "boolean value", fieldName);
}

QDateTime parseDateTime(const QString& text)
{
    // The formats are tried in order and the first valid parse wins. Dotted day-first forms come
    // before ISO forms, which are accepted with or without the T.
    static const char* const formats[] = {
        "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "d.M.yyyy",
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss"};
    for (const char* format : formats) {
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    return {};
}

QVariant dateTimeFor(const QVariant& input, const QString& fieldName)
{
    if (input.typeId() == QMetaType::QDateTime)
        return input.toDateTime().isValid() ? input : QVariant();
    if (input.typeId() == QMetaType::QDate)
        return input.toDate().isValid() ? QVariant(input.toDate().startOfDay()) : QVariant();
    const QString text = textOfInput(input).trimmed();
    const QDateTime value = parseDateTime(text);
    if (!value.isValid())
        notValid(text, "date and time", fieldName);
    return value;
}

QVariant textFor(int size, const QVariant& input, const QString& fieldName)
{
    const QString text = textOfInput(input);
    // A size of 0 or less means no limit. The length is counted in QString UTF-16 units.
    if (size > 0 && text.size() > size)
        throw DataSetError(QStringLiteral("The value for field '%1' is too long: %2 characters, at most %3 fit")
                               .arg(fieldName).arg(text.size()).arg(size));
    return text;
}

bool isNullInput(FieldType type, const QVariant& input)
{
    if (!input.isValid() || input.isNull())
        return true;
    const bool textField = type == FieldType::String || type == FieldType::Memo;
    // For non-text types a blank string means null, so clearing an integer cell stores null. For
    // String and Memo, a non-null empty string is kept as a string.
    return !textField && input.typeId() == QMetaType::QString && input.toString().trimmed().isEmpty();
}

QString dateText(const QDateTime& value)
{
    // Midnight times print as the date alone, in 'dd.MM.yyyy' form.
    if (value.time() == QTime(0, 0))
        return value.toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Delphi-style number format: "0" a digit always shown, "#" a digit shown when
// needed, "," grouping, "." the decimal point. Literal text around is kept.
QString formatNumber(const QString& format, double number)
{
    // Only the first run of format characters forms the number pattern. With '#,##0.00 kg', the
    // pattern is '#,##0.00' and ' kg' is kept as it is.
    const int first = int(format.indexOf(QRegularExpression(QStringLiteral("[#0,.]"))));
    if (first < 0)
        return format;
    int last = first;
    while (last + 1 < format.size() && QStringLiteral("#0,.").contains(format[last + 1]))
        ++last;
    const QString pattern = format.mid(first, last - first + 1);
    const int point = int(pattern.indexOf(QLatin1Char('.')));
    const QString decimals = point < 0 ? QString() : pattern.mid(point + 1);
    // Example: for '#,##0.0#' with 1234.5, the decimals '0#' allow at most 2 and at least 1 digit,
    // and the comma before the point turns grouping on.
    const int maxDecimals = int(decimals.count(QLatin1Char('0')) + decimals.count(QLatin1Char('#')));
    const int minDecimals = int(decimals.count(QLatin1Char('0')));
    const bool grouping = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));

    QLocale locale;
    // Separators come from the default locale, so in an English locale the text is '1,234.50' at
    // this point.
    locale.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(number, 'f', maxDecimals);
    if (maxDecimals > minDecimals) {
        const QChar decimalPoint = locale.decimalPoint().front();
        int keep = int(text.size());
        int trailing = 0;
        // Trailing zeros beyond the minimum are dropped, so '1,234.50' becomes '1,234.5'. A
        // decimal point left at the end is removed too.
        while (trailing < maxDecimals - minDecimals && text[keep - 1] == QLatin1Char('0')) {
            --keep;
            ++trailing;
        }
        if (text[keep - 1] == decimalPoint)
            --keep;
        text.truncate(keep);
    }
    return format.left(first) + text + format.mid(last + 1);
}

// Delphi date tokens to Qt's: "m" after an hour means minutes, "n" is minutes.
QString qtDateFormat(const QString& delphi)
{
    QString result;
    bool afterHour = false;
    for (int i = 0; i < delphi.size();) {
        // Tokens are matched case-insensitively and read as runs. For example, 'dd.mm.yyyy hh:nn'
        // becomes 'dd.MM.yyyy HH:mm'.
        const QChar c = delphi[i].toLower();
        int run = 1;
        while (i + run < delphi.size() && delphi[i + run].toLower() == c)
            ++run;
        // A quoted literal is copied into Qt's single quotes; an unclosed quote runs to the end of
        // the format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(delphi.indexOf(delphi[i], i + 1));
            const int stop = end < 0 ? int(delphi.size()) : end + 1;
            result += QLatin1Char('\'') + delphi.mid(i + 1, stop - i - 2) + QLatin1Char('\'');
            i = stop;
            continue;
        }
        QChar target = c;
        if (c == QLatin1Char('m'))
            target = afterHour ? QLatin1Char('m') : QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            target = QLatin1Char('m');
        else if (c == QLatin1Char('h'))
            target = QLatin1Char('H');
        else if (!QStringLiteral("dysz").contains(c))
            target = delphi[i];
        // Only letters change the hour context. In 'hh:mm' the minutes stay minutes across the
        // colon, but in 'hh d mm' the 'mm' reads as month.
        if (c.isLetter())
            afterHour = c == QLatin1Char('h');
        result += QString(run, target);
        i += run;
    }
    return result;
}

} // namespace

QVariant fieldValueFor(FieldType type, int size, const QVariant& input, const QString& fieldName)
{
    // Null handling comes first, so every converter below sees a non-null input.
    if (isNullInput(type, input))
        return {};
    if (isIntegral(type))
        return integerFor(type, input, fieldName);
    if (isFloating(type))
        return floatFor(input, fieldName);
    switch (type) {
    case FieldType::Boolean:
        return booleanFor(input, fieldName);
    case FieldType::DateTime:
        return dateTimeFor(input, fieldName);
    case FieldType::String:
        return textFor(size, input, fieldName);
    case FieldType::Memo:
        // Memo has no length limit, unlike String.
        return textOfInput(input);
    case FieldType::Blob:
        // Input that is not a byte array is stored as its UTF-8 text.
        return input.typeId() == QMetaType::QByteArray ? input : QVariant(textOfInput(input).toUtf8());
    default:
        // Other types keep the input unchanged.
        return input;
    }
}

QString fieldText(FieldType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Doubles print with up to 15 significant digits, so 0.1 prints as '0.1' rather than its
        // full binary expansion.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
        return dateText(value.toDate().startOfDay());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        // A Boolean field holding a number prints as True or False; for example, 1 prints as
        // 'True'.
        if (type == FieldType::Boolean && isNumberVariant(value))
            return fieldText(type, QVariant(value.toLongLong() != 0));
        return value.toString();
    }
}

QString formattedText(FieldType type, const QString& displayFormat, const QVariant& value)
{
    if (displayFormat.isEmpty() || !value.isValid() || value.isNull())
        return fieldText(type, value);
    // A number value in a numeric field uses the pattern. For example, 0.5 with '0.00%' gives
    // '0.50%'.
    if ((isIntegral(type) || isFloating(type)) && isNumberVariant(value))
        return formatNumber(displayFormat, value.toDouble());
    // Delphi date tokens are translated to Qt's before formatting.
    if (type == FieldType::DateTime && value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(qtDateFormat(displayFormat));
    if (type == FieldType::Boolean) {
        const QStringList texts = displayFormat.split(QLatin1Char(';'));
        // A Boolean format has the form 'true text;false text', such as 'Yes;No'. Any other number
        // of parts falls back to True or False.
        if (texts.size() == 2)
            return fieldText(type, value) == QLatin1String("True") ? texts[0] : texts[1];
    }
    return fieldText(type, value);
}

} // namespace kb::data
