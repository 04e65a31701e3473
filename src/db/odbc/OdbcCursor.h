#pragma once

#include "db/Engine.h"
#include "db/odbc/OdbcHandle.h"

#include <deque>
#include <memory>

namespace kb::db::odbc {

// Rows of a statement's result. Rows come from the driver as they are read
// until bufferRemainingRows() moves the rest into memory and frees the
// statement: SQL Server over ODBC serves one open result per connection, so the
// engine calls it before it runs the next statement.
class OdbcCursor final : public Cursor {
public:
    // activeSlot: the engine's record of the cursor still reading from the
    // connection; the cursor clears it when it lets go of its statement.
    OdbcCursor(std::unique_ptr<Handle> statement, OdbcCursor** activeSlot);
    ~OdbcCursor() override;

    const QList<ColumnInfo>& columns() const override { return columns_; }
    bool next() override;
    QVariant value(int column) const override;

    void bufferRemainingRows();   // throws SqlError

private:
    bool fetchRow(QVariantList& row);
    void releaseStatement();

    std::unique_ptr<Handle> statement_;
    OdbcCursor** activeSlot_;
    QList<ColumnInfo> columns_;
    std::deque<QVariantList> buffered_;
    QVariantList current_;
};

} // namespace kb::db::odbc
