/*
 * Reads loosely typed values, typed text or stored variants, as whole numbers, doubles, booleans,
 * date-times or times of day. The kind a field wants comes from valueKind. sqlLiteral turns a
 * value into an SQL literal of that kind, and typedValue turns it into a variant of that kind.
 * Each reader returns nullopt for input it cannot read, and both converters then return nullopt
 * too, so a caller can reject the value.
 */
#include "grid/GridValues.h"

#include "data/dataset/Field.h"

#include <QLocale>
#include <cmath>

namespace kb::grid {

namespace {

// A moment with only a time of day, for the time literal builder.
QDateTime atTime(const QTime& time) { return QDateTime(QDate(1899, 12, 30), time); }

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

} // namespace

// A DateTime field whose display format is HH:MM in any letter case counts as a time of day, and
// any other DateTime field as a date. String, Memo and Unknown fields are text.
ValueKind valueKind(const data::Field& field)
{
    using db::FieldType;
    switch (field.dataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::AutoInc: return ValueKind::WholeNumber;
    case FieldType::BCD: return ValueKind::Decimal;
    case FieldType::Float:
    case FieldType::Currency: return ValueKind::Float;
    case FieldType::Boolean: return ValueKind::Boolean;
    case FieldType::DateTime:
        return field.displayFormat().toUpper() == QLatin1String("HH:MM") ? ValueKind::TimeOfDay : ValueKind::Date;
    case FieldType::Blob: return ValueKind::Binary;
    case FieldType::Unknown:
    case FieldType::String:
    case FieldType::Memo: break;
    }
    return ValueKind::Text;
}

// Text is first parsed straight as an integer, which avoids the round trip through double.
// Otherwise it goes through readNumber and is refused when fractional or larger in size than
// 9.0e15. Examples: "12" gives 12, "12,0" gives 12 by way of 12.0, and "12,5" gives nullopt.
std::optional<qlonglong> readWholeNumber(const QVariant& value)
{
    if (isText(value)) {
        bool ok = false;
        const qlonglong number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    const std::optional<double> number = readNumber(value);
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9.0e15)
        return std::nullopt;
    return qlonglong(*number);
}

std::optional<double> readNumber(const QVariant& value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        // A comma is read as the decimal point, so "3,5" gives 3.5. "1.234,5" becomes "1.234.5"
        // and fails.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        number = text.toDouble(&ok);
        break;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: number = value.toDouble(&ok); break;
    default: break;
    }
    // Infinities and NaN are refused. So are types not listed above, such as dates.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A bool is returned as it is. Text is trimmed, lower-cased and matched against the listed words.
// Anything else counts as true when it reads as a nonzero number: "-1" gives true, "0" gives
// false, and "yes" gives nullopt.
std::optional<bool> readBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QStringLiteral("evet"))
            return true;
        if (text == QLatin1String("false") || text == QStringLiteral("hayır"))
            return false;
    }
    const std::optional<double> number = readNumber(value);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

std::optional<QDateTime> readDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate().startOfDay();
    if (!isText(value))
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Formats are tried in order and the first valid one wins. Formats with a time come before
    // date-only ones, so text carrying a time keeps it. The locale's short date format is the last
    // try.
    static const char* const dateTimeFormats[] = {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "yyyy-MM-dd HH:mm:ss",
                                                  "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"};
    for (const char* format : dateTimeFormats) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    static const char* const dateFormats[] = {"d.M.yyyy", "yyyy-MM-dd", "d/M/yyyy"};
    for (const char* format : dateFormats) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date.startOfDay();
    }
    const QDate regional = QLocale().toDate(text, QLocale::ShortFormat);
    if (regional.isValid())
        return regional.startOfDay();
    return std::nullopt;
}

std::optional<QTime> readTimeOfDay(const QVariant& value)
{
    if (value.typeId() == QMetaType::QTime && value.toTime().isValid())
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().time();
    if (!isText(value))
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Falls back on readDate, so full date-time text yields its time and date-only text yields
    // midnight.
    for (const char* format : {"H:mm", "H:mm:ss"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    if (const std::optional<QDateTime> moment = readDate(value))
        return moment->time();
    return std::nullopt;
}

// A null value never gives a literal, whatever its kind, and neither does Binary. Whole numbers
// and decimals are quoted, floats are not. A boolean gives '0', or '-1' under the Jet dialect and
// '1' otherwise.
std::optional<QString> sqlLiteral(const QVariant& value, ValueKind kind, SqlDialect dialect)
{
    if (value.isNull())
        return std::nullopt;
    switch (kind) {
    case ValueKind::Text: return QuotedSql(value.toString());
    case ValueKind::WholeNumber:
        if (const auto number = readWholeNumber(value))
            return QuotedSql(QString::number(*number));
        break;
    case ValueKind::Decimal:
        if (const auto number = readNumber(value))
            return QuotedSql(FloatSql(*number));
        break;
    case ValueKind::Float:
        if (const auto number = readNumber(value))
            return FloatSql(*number);
        break;
    case ValueKind::Boolean:
        if (const auto flag = readBoolean(value))
            return !*flag ? QStringLiteral("'0'")
                   : dialect == SqlDialect::Jet ? QStringLiteral("'-1'") : QStringLiteral("'1'");
        break;
    case ValueKind::Date:
        if (const auto moment = readDate(value))
            return DateSql(*moment, dialect);
        break;
    case ValueKind::TimeOfDay:
        if (const auto time = readTimeOfDay(value))
            return TimeSql(QStringLiteral("HH:MM"), atTime(*time), dialect);
        break;
    case ValueKind::Binary: break;
    }
    return std::nullopt;
}

// Text always succeeds. Decimal and Float both give a double. A time of day is wrapped by atTime
// into a QDateTime.
std::optional<QVariant> typedValue(const QVariant& value, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Text: return QVariant(value.toString());
    case ValueKind::WholeNumber:
        if (const auto number = readWholeNumber(value))
            return QVariant(*number);
        break;
    case ValueKind::Decimal:
    case ValueKind::Float:
        if (const auto number = readNumber(value))
            return QVariant(*number);
        break;
    case ValueKind::Boolean:
        if (const auto flag = readBoolean(value))
            return QVariant(*flag);
        break;
    case ValueKind::Date:
        if (const auto moment = readDate(value))
            return QVariant(*moment);
        break;
    case ValueKind::TimeOfDay:
        if (const auto time = readTimeOfDay(value))
            return QVariant(atTime(*time));
        break;
    case ValueKind::Binary: break;
    }
    return std::nullopt;
}

} // namespace kb::grid
