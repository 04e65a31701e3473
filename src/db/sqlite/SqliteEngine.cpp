/*
 * Runs statements on a SQLite file and hands back their results as cursors with typed columns.
 * execute prepares a Statement, binds the parameters and takes the first step under a Deadline. A
 * statement with result columns is then passed, already stepped, to a SqliteCursor; any other
 * statement reports a change count. The cursor types each column from its declared type, from
 * types the caller supplies for computed columns, or from the first row's stored value. bindValue
 * writes dates as ISO texts, and parseDateTime reads them back as wall-clock milliseconds plus a
 * UTC offset that LocalDates caches per day.
 */
#include "db/sqlite/SqliteEngine.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <ctime>
#include <limits>
#include <sqlite3.h>

namespace kb::db {
namespace {

// Shared stations wait this long for another station's write to finish.
constexpr int kBusyTimeoutMs = 10000;

QString errorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// SQLite's parser takes only a few dozen nested calls or parentheses: a
// deeply nested expression ends here.
QString prepareErrorText(sqlite3* db)
{
    // The two texts checked are SQLite's own messages for nesting that goes too deep; any other
    // error passes through unchanged.
    const QString text = errorText(db);
    if (text == QLatin1String("parser stack overflow") || text.startsWith(QLatin1String("Expression tree is too large")))
        return QStringLiteral("The embedded database does not support expressions nested this deeply (%1).").arg(text);
    return text;
}

// Dates are kept as ISO texts so that they sort and compare as dates.
QString dateTimeText(const QDateTime& value)
{
    // Every field has a fixed width, so for four-digit years the order of the texts is the order
    // in time.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Seconds east of UTC at an instant, by the C library's zone rules (the ones
// local date-times follow), or RawValue::kZoneRule when it cannot say.
qint32 utcOffsetAt(qint64 utcSeconds)
{
    const time_t t = time_t(utcSeconds);
    tm parts{};
#ifdef _WIN32
    if (localtime_s(&parts, &t) != 0)
        return RawValue::kZoneRule;
    // _mkgmtime reads the local broken-down time as if it were UTC, and its difference from the
    // instant is the offset, e.g. 7200 in a zone two hours east.
    return qint32(_mkgmtime(&parts) - t);
#else
    if (!localtime_r(&t, &parts))
        return RawValue::kZoneRule;
    return qint32(parts.tm_gmtoff);
#endif
}

// The offset at a wall-clock time: the offset at the wall clock read as UTC,
// corrected once (exact away from a change of the clocks).
qint32 utcOffsetAtWallClock(qint64 wallSeconds)
{
    const qint32 guess = utcOffsetAt(wallSeconds);
    // Reading the wall clock as UTC is off by the offset itself. At 12:00 in a UTC+2 zone the
    // first guess is taken at 14:00 local; subtracting that guess of 7200 seconds lands on the
    // true instant, 10:00 UTC, whose offset is returned.
    return guess == RawValue::kZoneRule ? guess : utcOffsetAt(wallSeconds - guess);
}

// Local dates and times. A list has thousands of dates but few distinct days:
// a day's offset from UTC is worked out once per result and reused, except on
// a day when the clocks change, which keeps the time zone's own rule. (Asking
// Qt for a local time's offset reads the zone anew, a file access per value.)
class LocalDates {
public:
    qint32 utcOffset(QDate date)
    {
        const qint64 day = date.toJulianDay();
        if (day == lastDay_)
            return lastOffset_;  // rows often come in order of their dates
        auto known = offsets_.constFind(day);
        if (known == offsets_.cend()) {
            const qint64 start = wallClockMs(date, QTime(0, 0)) / 1000;
            const qint32 atStart = utcOffsetAtWallClock(start);
            // The day's first and last seconds are compared. When their offsets differ, the clocks
            // change that day, and kZoneRule is cached instead of a number.
            const qint32 atEnd = utcOffsetAtWallClock(start + 86399);
            known = offsets_.insert(day, atStart == atEnd ? atStart : RawValue::kZoneRule);
        }
        lastDay_ = day;
        lastOffset_ = *known;
        return lastOffset_;
    }

private:
    QHash<qint64, qint32> offsets_;
    qint64 lastDay_ = std::numeric_limits<qint64>::min();
    qint32 lastOffset_ = 0;
};

// The stored shape "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" (or with a "T") read by
// position: a list of dates is read without a format parser per value.
// False when the text is not a date.
bool parseDateTime(const char* text, int size, LocalDates& dates, RawValue& out)
{
    // Reads length digits starting at position at; any non-digit gives -1, which then fails the
    // QDate or QTime check.
    const auto number = [text](int at, int length) {
        int value = 0;
        for (int i = at; i < at + length; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    // The shortest accepted text is "yyyy-MM-dd": 10 characters with dashes at positions 4 and 7.
    if (size < 10 || text[4] != '-' || text[7] != '-')
        return false;
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    // Sixteen characters reach the minutes. Lengths 11 to 15 are refused below, and lengths 17 or
    // 18 leave the seconds at 0.
    if (size >= 16) {
        if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':')
            return false;
        hour = number(11, 2);
        minute = number(14, 2);
        if (size >= 19)
            second = text[16] == ':' ? number(17, 2) : -1;
        if (size >= 23)
            millisecond = text[19] == '.' ? number(20, 3) : -1;
    } else if (size != 10) {
        return false;
    }
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid())
        return false;
    out.kind = RawValue::Kind::DateTime;
    // The value is in wall-clock milliseconds. The offset for its day lets a reader place it in
    // UTC, or is kZoneRule on a day the clocks change.
    out.integer = wallClockMs(date, time);
    out.utcOffset = dates.utcOffset(date);
    return true;
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // Both an invalid QVariant and a typed null bind as SQL NULL.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer type binds as 64 bits, so unsigned 32-bit values keep their full range.
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QDateTime: {
        const QByteArray text = dateTimeText(value.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is a local that dies when the
        // case ends.
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        // A date binds as the midnight at its start, in the same text shape as a date-time, so
        // dates and date-times compare with each other.
        const QByteArray text = dateTimeText(value.toDate().startOfDay()).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Owns a prepared statement and finalizes it on destruction; the constructor throws SqlError with
// SQLite's message when preparing fails.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
            throw SqlError(prepareErrorText(db));
        // Text with no statement in it, only spaces or comments, prepares with SQLITE_OK but a
        // null handle.
        if (!stmt_)
            throw SqlError(QStringLiteral("Empty statement"));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Stops a statement that runs past its time-out.
class Deadline {
public:
    // A time-out of 0 or less installs nothing. Otherwise SQLite calls check about every 1000
    // virtual-machine instructions, and a nonzero return interrupts the statement with
    // SQLITE_INTERRUPT.
    Deadline(sqlite3* db, int timeoutSeconds) : db_(db), limitMs_(qint64(timeoutSeconds) * 1000)
    {
        if (limitMs_ > 0) {
            timer_.start();
            sqlite3_progress_handler(db_, 1000, &Deadline::check, this);
        }
    }
    ~Deadline()
    {
        // The handler is removed when the Deadline goes, so only the steps taken while it lives
        // are timed.
        if (limitMs_ > 0)
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    bool expired() const { return limitMs_ > 0 && timer_.elapsed() >= limitMs_; }

private:
    static int check(void* self) { return static_cast<Deadline*>(self)->expired() ? 1 : 0; }
    sqlite3* db_;
    qint64 limitMs_;
    QElapsedTimer timer_;
};

// Reads the rows of a statement that execute has already stepped once. next hands out that first
// row before stepping further, and once SQLite reports anything but a row the cursor stays at its
// end.
class SqliteCursor final : public Cursor {
public:
    // Takes over a statement that has produced its first row (or none).
    SqliteCursor(std::unique_ptr<Statement> stmt, bool hasRow, const QList<ColumnInfo>& computed)
        : stmt_(std::move(stmt)), pendingFirstRow_(hasRow), atEnd_(!hasRow)
    {
        sqlite3_stmt* s = stmt_->get();
        const int count = sqlite3_column_count(s);
        columns_.reserve(count);
        for (int i = 0; i < count; ++i) {
            const char* decl = sqlite3_column_decltype(s, i);
            ColumnInfo info = columnInfoFromDeclaredType(QString::fromUtf8(sqlite3_column_name(s, i)),
                                                         decl ? QString::fromUtf8(decl) : QString());
            // A column read straight from a table takes its origin and nullability from the
            // table's metadata, and an autoincrement key becomes AutoInc.
            if (const char* table = sqlite3_column_table_name(s, i)) {
                info.baseTable = QString::fromUtf8(table);
                info.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(s, i));
                int notNull = 0, primary = 0, autoinc = 0;
                if (sqlite3_table_column_metadata(stmt_->db(), sqlite3_column_database_name(s, i), table,
                                                  sqlite3_column_origin_name(s, i), nullptr, nullptr,
                                                  &notNull, &primary, &autoinc) == SQLITE_OK) {
                    info.nullable = !notNull;
                    if (autoinc)
                        info.type = FieldType::AutoInc;
                }
            } else if (!decl && i < computed.size() && computed.at(i).type != FieldType::Unknown) {
                // A computed column, for which SQLite declares no type, takes the caller's type at
                // the same position when one is known.
                const ColumnInfo& known = computed.at(i);
                info.type = known.type;
                info.size = known.size;
                info.precision = known.precision;
                info.scale = known.scale;
            } else if (!decl && hasRow) {
                // Otherwise the first row's storage class decides, and a text in the stored date
                // shape counts as a date; with no row the type stays Unknown.
                info.type = typeOfStoredValue(sqlite3_column_type(s, i));
                if (info.type == FieldType::String && looksLikeStoredDateTime(text(i)))
                    info.type = FieldType::DateTime;
            }
            columns_.push_back(info);
        }
    }

    const QList<ColumnInfo>& columns() const override { return columns_; }

    bool next() override
    {
        if (pendingFirstRow_) {
            pendingFirstRow_ = false;
            return true;
        }
        if (atEnd_)
            return false;
        const int rc = sqlite3_step(stmt_->get());
        if (rc == SQLITE_ROW)
            return true;
        atEnd_ = true;
        // atEnd_ is set before the throw, so later calls return false instead of stepping again.
        if (rc != SQLITE_DONE)
            throw SqlError(errorText(stmt_->db()));
        return false;
    }

    QVariant value(int column) const override
    {
        RawValue raw;
        if (rawValue(column, raw))
            return variantOf(raw);
        return QDateTime();  // a date column holding a text that is no date
    }

    // Pointers set in out point into SQLite's memory for the current row and stay valid only until
    // the next step.
    bool rawValue(int column, RawValue& out) const override
    {
        sqlite3_stmt* s = stmt_->get();
        const int storage = sqlite3_column_type(s, column);
        // NULL is checked first, so a null in a column of any type comes back as Null.
        if (storage == SQLITE_NULL) {
            out.kind = RawValue::Kind::Null;
            return true;
        }
        switch (columns_[column].type) {
        case FieldType::Boolean:
            out.kind = RawValue::Kind::Boolean;
            out.integer = sqlite3_column_int64(s, column) != 0;
            return true;
        case FieldType::DateTime:
            // A date column's text is parsed; a date column that stores a number or a blob falls
            // through to the storage class below.
            if (storage == SQLITE_TEXT)
                return parseDateTime(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                     sqlite3_column_bytes(s, column), dates_, out);
            break;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
            // A whole amount may be kept as an integer; it is still a number with decimals.
            if (storage == SQLITE_INTEGER) {
                out.kind = RawValue::Kind::Float;
                out.real = double(sqlite3_column_int64(s, column));
                return true;
            }
            break;
        default:
            break;
        }
        switch (storage) {
        case SQLITE_INTEGER:
            out.kind = RawValue::Kind::Integer;
            out.integer = sqlite3_column_int64(s, column);
            break;
        case SQLITE_FLOAT:
            out.kind = RawValue::Kind::Float;
            out.real = sqlite3_column_double(s, column);
            break;
        case SQLITE_BLOB:
            out.kind = RawValue::Kind::Blob;
            out.data = static_cast<const char*>(sqlite3_column_blob(s, column));
            out.size = sqlite3_column_bytes(s, column);
            break;
        default:
            out.kind = RawValue::Kind::Text;
            out.data = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            out.size = sqlite3_column_bytes(s, column);
        }
        return true;
    }

private:
    // An expression has no declared type; a text in exactly the shape dates
    // are stored in (GETDATE(), DATEADD(...)) is a date.
    static bool looksLikeStoredDateTime(const QString& value)
    {
        // Matches only the full shape dateTimeText writes, milliseconds included; a date-only or
        // minute-precision text stays a String.
        static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
        return shape.match(value).hasMatch();
    }

    static FieldType typeOfStoredValue(int storage)
    {
        switch (storage) {
        case SQLITE_INTEGER: return FieldType::Integer;
        case SQLITE_FLOAT: return FieldType::Float;
        case SQLITE_BLOB: return FieldType::Blob;
        default: return FieldType::String;
        }
    }

    QString text(int column) const
    {
        sqlite3_stmt* s = stmt_->get();
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(s, column));
    }

    std::unique_ptr<Statement> stmt_;
    QList<ColumnInfo> columns_;
    mutable LocalDates dates_;
    bool pendingFirstRow_;
    bool atEnd_;
};

} // namespace

ColumnInfo columnInfoFromDeclaredType(const QString& name, const QString& declaredType)
{
    ColumnInfo info;
    info.name = name;
    // The tests run in order on the upper-cased name, and the order matters. NVARCHAR(50) becomes
    // a String of size 50, while NVARCHAR(MAX) or NTEXT becomes a Memo. BIGINT and SMALLINT are
    // matched before the test for INT, which they also contain.
    const QString decl = declaredType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^N?(VAR)?CHAR(ACTER)?\\s*\\(\\s*(\\d+)\\s*\\)"));
    if (decl.isEmpty()) {
        info.type = FieldType::Unknown;
    } else if (const auto m = sized.match(decl); m.hasMatch()) {
        info.type = FieldType::String;
        info.size = m.captured(3).toInt();
    } else if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT"))
               || decl.contains(QLatin1String("CLOB"))) {
        info.type = FieldType::Memo;
    } else if (decl.startsWith(QLatin1String("BIT")) || decl.startsWith(QLatin1String("BOOL"))) {
        info.type = FieldType::Boolean;
    } else if (decl.startsWith(QLatin1String("SMALLINT")) || decl.startsWith(QLatin1String("TINYINT"))) {
        info.type = FieldType::Smallint;
    } else if (decl.startsWith(QLatin1String("BIGINT"))) {
        info.type = FieldType::Largeint;
    } else if (decl.contains(QLatin1String("INT")) || decl.startsWith(QLatin1String("COUNTER"))) {
        info.type = FieldType::Integer;
    } else if (decl.contains(QLatin1String("MONEY"))) {
        info.type = FieldType::Currency;
        // SMALLMONEY gets precision 10 and other money types get 19, each with 4 decimals.
        info.precision = decl.startsWith(QLatin1String("SMALL")) ? 10 : 19;
        info.scale = 4;
    } else if (decl.startsWith(QLatin1String("DECIMAL")) || decl.startsWith(QLatin1String("NUMERIC"))) {
        static const QRegularExpression digits(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
        const auto m = digits.match(decl);
        info.type = FieldType::BCD;
        // DECIMAL(10,2) gives precision 10 and scale 2; DECIMAL(10) gives scale 0 from the empty
        // second capture; a bare DECIMAL gives 18 and 0.
        info.precision = m.hasMatch() ? m.captured(1).toInt() : 18;
        info.scale = m.hasMatch() ? m.captured(2).toInt() : 0;
    } else if (decl.startsWith(QLatin1String("FLOAT")) || decl.startsWith(QLatin1String("REAL"))
               || decl.startsWith(QLatin1String("DOUBLE"))) {
        info.type = FieldType::Float;
    } else if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIME"))) {
        info.type = FieldType::DateTime;
    } else if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("IMAGE"))
               || decl.contains(QLatin1String("BINARY"))) {
        info.type = FieldType::Blob;
    } else {
        info.type = FieldType::String;
    }
    return info;
}

SqliteEngine::SqliteEngine(QString filePath) : filePath_(std::move(filePath)) {}

SqliteEngine::~SqliteEngine() { close(); }

void SqliteEngine::open()
{
    if (db_)
        return;
    const QByteArray path = filePath_.toUtf8();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file is an error, not a new empty database.
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle after a failure means SQLite could not allocate one. The message names the
        // file by its base name only.
        const QString message = db ? errorText(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw SqlError(QStringLiteral("Cannot open database \"%1\": %2")
                           .arg(QFileInfo(filePath_).completeBaseName(), message));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A misspelt column in double quotes must be an error, not a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Errors come back as primary codes, so comparisons such as rc == SQLITE_INTERRUPT in execute
    // match without masking.
    sqlite3_extended_result_codes(db, 0);
    db_ = db;
    execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    execute(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void SqliteEngine::close()
{
    if (db_) {
        // sqlite3_close_v2 defers the actual close while statements are still unfinalized, such as
        // one held by a live cursor.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

ExecResult SqliteEngine::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    return execute(sql, params, timeoutSeconds, {});
}

ExecResult SqliteEngine::execute(const QString& sql, const QVariantList& params, int timeoutSeconds,
                                 const QList<ColumnInfo>& resultColumns)
{
    if (!db_)
        throw SqlError(QStringLiteral("The connection is not open"));
    auto stmt = std::make_unique<Statement>(db_, sql);
    // Parameters bind by position from 1, and a marker left unbound stays NULL.
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt->get(), i + 1, params[i]);

    Deadline deadline(db_, timeoutSeconds);
    const int rc = sqlite3_step(stmt->get());
    // An interrupt counts as a time-out only when the deadline has passed; any other interrupt
    // reports SQLite's own message.
    if (rc == SQLITE_INTERRUPT && deadline.expired())
        throw SqlError(QStringLiteral("Query timeout expired"));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw SqlError(errorText(db_));

    ExecResult result;
    // A statement with result columns returns a cursor even when it has no rows, and from here on
    // the cursor owns the statement.
    if (sqlite3_column_count(stmt->get()) > 0) {
        result.cursor = std::make_unique<SqliteCursor>(std::move(stmt), rc == SQLITE_ROW, resultColumns);
    } else {
        const bool changesData = !sqlite3_stmt_readonly(stmt->get());
        // A read-only statement without result columns, such as BEGIN, reports -1 instead of a
        // change count.
        result.rowsAffected = changesData ? sqlite3_changes64(db_) : -1;
    }
    return result;
}

QVariant SqliteEngine::lastIdentity()
{
    if (!db_)
        return {};
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    // SQLite reports 0 when no row has been inserted on the connection, and that gives a null
    // QVariant.
    return id ? QVariant(qlonglong(id)) : QVariant();
}

QStringList SqliteEngine::primaryKey(const QString& table)
{
    QList<QPair<int, QString>> keyed;
    ExecResult info = execute(QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {table});
    while (info.cursor->next()) {
        const int position = info.cursor->value(1).toInt();
        if (position > 0)
            keyed.push_back({position, info.cursor->value(0).toString()});
    }
    // Sorting by that position restores the key's order: with PRIMARY KEY (b, a), b has 1 and a
    // has 2, giving [b, a].
    std::sort(keyed.begin(), keyed.end());
    QStringList key;
    for (const auto& k : keyed)
        key << k.second;
    return key;
}

// completeBaseName drops the folder and the last extension, so data/shop.db gives shop.
QString SqliteEngine::databaseName() const { return QFileInfo(filePath_).completeBaseName(); }

} // namespace kb::db
