#pragma once

#include "db/tsql/DateText.h"

#include <QString>
#include <optional>
#include <sqlite3.h>

// Small helpers shared by the run-time functions registered on SQLite.
namespace kb::db::embedded::values {

inline bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

inline bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

inline QString text(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

inline void resultText(sqlite3_context* context, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultError(sqlite3_context* context, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

// A whole number as SQL Server reads one from a text: blanks around, a sign.
inline std::optional<qint64> strictInteger(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

inline std::optional<double> strictNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || trimmed.contains(QLatin1String("inf"), Qt::CaseInsensitive)
        || trimmed.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        return std::nullopt;
    return value;
}

inline QString conversionFailed(const QString& value, const char* type)
{
    return QStringLiteral("Conversion failed when converting the nvarchar value '%1' to data type %2.")
        .arg(value, QLatin1String(type));
}

inline const char* kDateConversionFailed = "Conversion failed when converting date and/or time from character string.";

// A number as text the way SQL Server prints it when converting to a text.
inline QString numberText(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

// A date argument: a stored or otherwise readable date text, or days from 1900.
inline std::optional<QDateTime> date(sqlite3_value* v, int style = 0)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return tsql::datetext::fromDays(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return tsql::datetext::parse(text(v), style);
    default:
        return std::nullopt;
    }
}

} // namespace kb::db::embedded::values
