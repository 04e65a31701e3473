/*
 * Maps result columns that an ODBC driver describes onto the program's FieldType and size, and
 * reads the columns of the current row into QVariants. describeColumn asks the driver for a
 * column's name, SQL type, size, nullability, identity flag, server type name and base table and
 * column, and passes the type facts to columnInfoFromOdbc. readColumn picks a C type from that
 * FieldType. Integers, flags, floating and decimal numbers and timestamps take one SQLGetData call
 * in readFixed. Binaries and every kind of text go through readChunks, which gathers a value in 32
 * KiB pieces. Both throw through throwDiagnostics on a driver failure and give an empty QVariant
 * for NULL.
 */
#include "db/odbc/OdbcColumns.h"

#include "db/odbc/OdbcHandle.h"

#include <QDateTime>
#include <optional>

namespace kb::db::odbc {
namespace {

// SQL Server's own type codes (Microsoft's driver; FreeTDS reports most as standard types).
constexpr int kSqlServerVariant = -150;
constexpr int kSqlServerXml = -152;
constexpr int kSqlServerTime2 = -154;
constexpr int kSqlServerTimestampOffset = -155;

// Texts and binaries come in pieces of this many bytes.
constexpr SQLLEN kChunkBytes = 32 * 1024;

// nvarchar(max) and varchar(max) report a size of 0; anything larger than a page
// is no field an edit box can hold either.
constexpr qulonglong kLargestSizedText = 8000;

// Reads a text attribute of a column into a 256-unit buffer, giving empty text when the driver
// refuses. The driver reports the length in bytes, so it is divided by the size of SQLWCHAR and
// capped one unit below the buffer, which holds the terminator. A 300-character name reports 600
// bytes, 600 / 2 = 300, and it comes back cut to 255 characters.
QString stringAttribute(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field)
{
    QString text(256, Qt::Uninitialized);
    SQLSMALLINT lengthBytes = 0;
    const SQLRETURN rc = SQLColAttributeW(statement, column, field, wide(text),
                                          SQLSMALLINT(text.size() * sizeof(SQLWCHAR)), &lengthBytes, nullptr);
    if (!succeeded(rc))
        return {};
    text.truncate(qMin<qsizetype>(lengthBytes / qsizetype(sizeof(SQLWCHAR)), text.size() - 1));
    return text;
}

// Reads a text or binary value piece by piece; nullopt for NULL.
std::optional<QByteArray> readChunks(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType)
{
    // A wide-text piece ends with a terminator in its last SQLWCHAR, so only kChunkBytes minus one
    // unit of each piece is data. Binary pieces carry no terminator and use the whole buffer.
    const qsizetype terminatorBytes = cType == SQL_C_WCHAR ? qsizetype(sizeof(SQLWCHAR)) : 0;
    QByteArray data;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, cType, chunk.data(), kChunkBytes, &indicator);
        // Once the last piece has been taken, a further call returns SQL_NO_DATA, and the loop
        // ends with what was gathered.
        if (rc == SQL_NO_DATA)
            break;
        if (!succeeded(rc))
            throwDiagnostics(SQL_HANDLE_STMT, statement);
        // NULL is reported on the first call and gives nullopt rather than an empty array, so NULL
        // and empty text stay apart.
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        const qsizetype room = kChunkBytes - terminatorBytes;
        // The indicator holds the bytes still left before this call, or SQL_NO_TOTAL when the
        // driver cannot tell. Above the room, the buffer was filled and more follows. A
        // 70,000-byte binary gives 70000 > 32768 and appends 32768, then 37232 > 32768 and appends
        // 32768, then 4464, which is appended before the loop stops.
        const bool filled = indicator == SQL_NO_TOTAL || indicator > room;
        data.append(chunk.constData(), filled ? room : qsizetype(indicator));
        if (!filled)
            break;
    }
    return data;
}

// One SQLGetData call into a value-initialized T, with sizeof(T) as the buffer length. It throws
// on failure and gives nullopt when the indicator reports NULL.
template <typename T>
std::optional<T> readFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType)
{
    T value{};
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement, column, cType, &value, sizeof(value), &indicator);
    if (!succeeded(rc))
        throwDiagnostics(SQL_HANDLE_STMT, statement);
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    return value;
}

} // namespace

// Only sized text gets info.size; every other type leaves the size as ColumnInfo sets it. Type
// codes not listed become Unknown, which readColumn reads as text.
ColumnInfo columnInfoFromOdbc(const QString& name, int sqlType, qulonglong columnSize,
                              const QString& typeName, bool autoUnique)
{
    ColumnInfo info;
    info.name = name;
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // A size of 0 (the max types) or above 8000 becomes Memo. nvarchar(50) stays String with
        // size 50, and nvarchar(max) becomes Memo.
        if (columnSize == 0 || columnSize > kLargestSizedText) {
            info.type = FieldType::Memo;
        } else {
            info.type = FieldType::String;
            info.size = int(columnSize);
        }
        break;
    case SQL_GUID:
        info.type = FieldType::String;
        info.size = 38;
        break;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
    case kSqlServerXml:
    case kSqlServerVariant:
        info.type = FieldType::Memo;
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        info.type = FieldType::Blob;
        break;
    case SQL_TINYINT:
    case SQL_SMALLINT:
        info.type = FieldType::Smallint;
        break;
    case SQL_INTEGER:
        info.type = FieldType::Integer;
        break;
    case SQL_BIGINT:
        info.type = FieldType::Largeint;
        break;
    case SQL_BIT:
        info.type = FieldType::Boolean;
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        info.type = FieldType::Float;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Decimal and numeric columns whose server type name contains "money" in any case become
        // Currency; the others become BCD.
        info.type = typeName.contains(QLatin1String("money"), Qt::CaseInsensitive) ? FieldType::Currency
                                                                                    : FieldType::BCD;
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case kSqlServerTime2:
    case kSqlServerTimestampOffset:
        info.type = FieldType::DateTime;
        break;
    default:
        info.type = FieldType::Unknown;
        break;
    }
    // Runs after the switch, so an identity column keeps its integer or BCD reading path but is
    // typed AutoInc. An identity flag on any other type is ignored.
    if (autoUnique && (info.type == FieldType::Integer || info.type == FieldType::Largeint
                       || info.type == FieldType::Smallint || info.type == FieldType::BCD))
        info.type = FieldType::AutoInc;
    return info;
}

ColumnInfo describeColumn(SQLHSTMT statement, SQLUSMALLINT column)
{
    QString name(256, Qt::Uninitialized);
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    SQLRETURN rc = SQLDescribeColW(statement, column, wide(name), SQLSMALLINT(name.size()), &nameLength, &sqlType,
                                   &columnSize, &decimalDigits, &nullable);
    // With SQL_SUCCESS_WITH_INFO and a name length at or beyond the buffer, the name was cut. The
    // buffer grows to the length plus one for the terminator, and the call is repeated.
    if (rc == SQL_SUCCESS_WITH_INFO && nameLength >= name.size()) {
        name.resize(nameLength + 1);
        rc = SQLDescribeColW(statement, column, wide(name), SQLSMALLINT(name.size()), &nameLength, &sqlType,
                             &columnSize, &decimalDigits, &nullable);
    }
    if (!succeeded(rc))
        throwDiagnostics(SQL_HANDLE_STMT, statement);
    name.truncate(qMin<qsizetype>(nameLength, name.size() - 1));

    SQLLEN autoUnique = SQL_FALSE;
    // The identity flag is a numeric attribute. A driver that cannot answer counts as reporting no
    // identity column.
    if (!succeeded(SQLColAttributeW(statement, column, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique)))
        autoUnique = SQL_FALSE;
    ColumnInfo info = columnInfoFromOdbc(name, sqlType, columnSize,
                                         stringAttribute(statement, column, SQL_DESC_TYPE_NAME),
                                         autoUnique == SQL_TRUE);
    info.nullable = nullable != SQL_NO_NULLS;
    info.baseTable = stringAttribute(statement, column, SQL_DESC_BASE_TABLE_NAME);
    // The base column is asked for only when the driver names a base table.
    if (!info.baseTable.isEmpty())
        info.baseColumn = stringAttribute(statement, column, SQL_DESC_BASE_COLUMN_NAME);
    return info;
}

QVariant readColumn(SQLHSTMT statement, SQLUSMALLINT column, FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        // Every integer kind is read as a signed 64-bit value, so smallint, int, bigint and
        // identity columns share one path.
        if (const auto value = readFixed<SQLBIGINT>(statement, column, SQL_C_SBIGINT))
            return QVariant(qlonglong(*value));
        return {};
    case FieldType::Boolean:
        if (const auto value = readFixed<SQLCHAR>(statement, column, SQL_C_BIT))
            return QVariant(*value != 0);
        return {};
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        // Currency and BCD values are asked for as SQL_C_DOUBLE, and the driver converts them.
        if (const auto value = readFixed<SQLDOUBLE>(statement, column, SQL_C_DOUBLE))
            return QVariant(double(*value));
        return {};
    case FieldType::DateTime:
        // The fraction is in nanoseconds, and dividing by 1,000,000 gives milliseconds: 123456789
        // becomes 123 ms.
        if (const auto value = readFixed<SQL_TIMESTAMP_STRUCT>(statement, column, SQL_C_TYPE_TIMESTAMP))
            return QDateTime(QDate(value->year, value->month, value->day),
                             QTime(value->hour, value->minute, value->second, int(value->fraction / 1000000)));
        return {};
    case FieldType::Blob:
        if (const auto bytes = readChunks(statement, column, SQL_C_BINARY))
            return *bytes;
        return {};
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
        break;
    }
    // String, Memo and Unknown all fall through to here. The bytes are UTF-16 units, so their
    // count halves into characters: 10 bytes make 5 QChars.
    if (const auto bytes = readChunks(statement, column, SQL_C_WCHAR))
        return QString(reinterpret_cast<const QChar*>(bytes->constData()), bytes->size() / qsizetype(sizeof(SQLWCHAR)));
    return {};
}

} // namespace kb::db::odbc
