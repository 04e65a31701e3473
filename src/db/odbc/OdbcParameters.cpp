/*
 * Turns each QVariant parameter into an ODBC C type, SQL type, size and byte buffer, then binds it
 * to its "?" marker on the statement. bindingOf picks the types and fills the bytes. The
 * Parameters constructor moves those bytes into its own buffers and binds their addresses, so the
 * driver reads them only when the statement runs. The Parameters object must therefore outlive the
 * statement's execution.
 */
#include "db/odbc/OdbcParameters.h"

#include "db/odbc/OdbcHandle.h"

#include <QDateTime>

namespace kb::db::odbc {
namespace {

// Longer values go as long types (ntext, image), which have no size limit.
constexpr qsizetype kLongestWideText = 4000;
// Byte arrays up to this many bytes go as VARBINARY; a 9000-byte array goes as LONGVARBINARY.
constexpr qsizetype kLongestBinary = 8000;

// The defaults describe a one-character wide text, so a null whose type the switch does not name
// binds as NULL NVARCHAR(1).
struct Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT decimalDigits = 0;
    bool isNull = false;
    QByteArray data;
};

template <typename T>
QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(value));
}

SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime& value)
{
    SQL_TIMESTAMP_STRUCT ts{};
    const QDate date = value.date();
    const QTime time = value.time();
    ts.year = SQLSMALLINT(date.year());
    ts.month = SQLUSMALLINT(date.month());
    ts.day = SQLUSMALLINT(date.day());
    ts.hour = SQLUSMALLINT(time.hour());
    ts.minute = SQLUSMALLINT(time.minute());
    ts.second = SQLUSMALLINT(time.second());
    // ODBC counts the fraction in nanoseconds, so 123 ms becomes 123000000.
    ts.fraction = SQLUINTEGER(time.msec()) * 1000000u;
    return ts;
}

Binding bindingOf(const QVariant& value)
{
    const bool isNull = !value.isValid() || value.isNull();
    Binding b;
    b.isNull = isNull;
    switch (value.typeId()) {
    case QMetaType::Bool:
        b.cType = SQL_C_BIT;
        b.sqlType = SQL_BIT;
        if (!isNull)
            b.data = bytesOf(SQLCHAR(value.toBool() ? 1 : 0));
        return b;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        b.cType = SQL_C_SLONG;
        b.sqlType = SQL_INTEGER;
        b.columnSize = 10;
        if (!isNull)
            b.data = bytesOf(SQLINTEGER(value.toInt()));
        return b;
    // Unsigned 32-bit values above 2147483647 do not fit SQL_INTEGER, so they go as BIGINT along
    // with the 64-bit integers.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        b.cType = SQL_C_SBIGINT;
        b.sqlType = SQL_BIGINT;
        b.columnSize = 19;
        if (!isNull)
            b.data = bytesOf(SQLBIGINT(value.toLongLong()));
        return b;
    case QMetaType::Double:
    case QMetaType::Float:
        b.cType = SQL_C_DOUBLE;
        b.sqlType = SQL_DOUBLE;
        b.columnSize = 15;
        if (!isNull)
            b.data = bytesOf(SQLDOUBLE(value.toDouble()));
        return b;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        b.cType = SQL_C_TYPE_TIMESTAMP;
        b.sqlType = SQL_TYPE_TIMESTAMP;
        b.columnSize = 23;   // yyyy-mm-dd hh:mm:ss.fff
        b.decimalDigits = 3;
        const QDateTime dateTime = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                                       : value.toDateTime();
        // A date or date-time that does not convert to a valid QDateTime binds as NULL.
        b.isNull = isNull || !dateTime.isValid();
        if (!b.isNull)
            b.data = bytesOf(timestampOf(dateTime));
        return b;
    }
    case QMetaType::QByteArray: {
        b.cType = SQL_C_BINARY;
        b.data = isNull ? QByteArray() : value.toByteArray();
        b.sqlType = b.data.size() > kLongestBinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
        // A declared size of 0 is avoided, so an empty or null array still declares a size of 1.
        b.columnSize = SQLULEN(qMax<qsizetype>(b.data.size(), 1));
        return b;
    }
    default: {
        if (isNull)
            return b;
        const QString text = value.toString();
        // Sizes count UTF-16 code units: 5000 characters exceed 4000 and go as a long wide text,
        // and the byte length is twice the count.
        b.sqlType = text.size() > kLongestWideText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        b.columnSize = SQLULEN(qMax<qsizetype>(text.size(), 1));
        b.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(SQLWCHAR)));
        return b;
    }
    }
}

} // namespace

Parameters::Parameters(SQLHSTMT statement, const QVariantList& values)
{
    buffers_.reserve(values.size());   // bound addresses must not move
    for (qsizetype i = 0; i < values.size(); ++i) {
        Binding binding = bindingOf(values[i]);
        Buffer& buffer = buffers_.emplace_back();
        buffer.data = std::move(binding.data);
        // The indicator holds the byte length the driver reads, or SQL_NULL_DATA, which makes the
        // driver ignore the buffer.
        buffer.indicator = binding.isNull ? SQL_NULL_DATA : SQLLEN(buffer.data.size());
        // Markers are numbered from 1, so the list's first value binds to the first "?".
        const SQLRETURN rc = SQLBindParameter(statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, binding.cType,
                                              binding.sqlType, binding.columnSize, binding.decimalDigits,
                                              buffer.data.data(), SQLLEN(buffer.data.size()), &buffer.indicator);
        if (!succeeded(rc))
            throwDiagnostics(SQL_HANDLE_STMT, statement);
    }
}

} // namespace kb::db::odbc
