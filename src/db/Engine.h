#pragma once

#include "db/FieldType.h"
#include "db/RawValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace kb::db {

// A failure reported by the database: the text is the provider's own, shown to
// users as it stands. It never carries the connection's password.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& providerText)
        : std::runtime_error(providerText.toStdString()), text_(providerText) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;              // characters of a sized text, else 0
    int precision = 0;         // Currency and BCD: digits in all
    int scale = 0;             // Currency and BCD: digits after the point
    bool nullable = true;
    QString baseTable;         // table the column is read from; empty for an expression
    QString baseColumn;
};

// Rows of a result, read forward once. Values: NULL is an invalid QVariant;
// texts QString, integers qlonglong, bit bool, float/money/decimal double,
// datetime QDateTime, blobs QByteArray.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const QList<ColumnInfo>& columns() const = 0;
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    // The value without conversion, valid until next(); false when the engine
    // has no such form for it (then value() gives it).
    virtual bool rawValue(int column, RawValue& out) const
    {
        Q_UNUSED(column);
        Q_UNUSED(out);
        return false;
    }
};

struct ExecResult {
    std::unique_ptr<Cursor> cursor;  // set when the statement returned rows
    long long rowsAffected = -1;     // -1 when unknown or not a data change
};

// One open database. Statements are texts in the dialect the engine speaks
// (T-SQL for SQL Server and the embedded engine, Jet SQL for Access files);
// "?" marks a bound parameter.
class Engine {
public:
    virtual ~Engine() = default;

    virtual void open() = 0;   // throws SqlError
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // timeoutSeconds 0: no limit. Throws SqlError.
    virtual ExecResult execute(const QString& sql, const QVariantList& params = {},
                               int timeoutSeconds = 0) = 0;

    // The identity value of the last insert on this connection (@@IDENTITY).
    virtual QVariant lastIdentity() = 0;
    // Key columns of a table, in key order; empty when it has none or is unknown.
    virtual QStringList primaryKey(const QString& table) = 0;
    // The database the connection works in.
    virtual QString databaseName() const = 0;
};

} // namespace kb::db
