/*
 * A Cursor over one ODBC statement's result. It describes all columns once and reads each row
 * whole with fetchRow. The cursor holds the statement, and the engine's activeSlot names it, until
 * the last row has been read or bufferRemainingRows has copied what is left. releaseStatement then
 * frees the handle and clears the slot. After that, next() serves rows from buffered_.
 */
#include "db/odbc/OdbcCursor.h"

#include "db/odbc/OdbcColumns.h"

namespace kb::db::odbc {

OdbcCursor::OdbcCursor(std::unique_ptr<Handle> statement, OdbcCursor** activeSlot)
    : statement_(std::move(statement)), activeSlot_(activeSlot)
{
    // Columns are described once, before the first fetch. Registering in the slot last means a
    // throwing description never leaves a slot naming a cursor that was never built.
    SQLSMALLINT count = 0;
    statement_->check(SQLNumResultCols(statement_->get(), &count));
    columns_.reserve(count);
    for (SQLSMALLINT column = 1; column <= count; ++column)
        columns_ << describeColumn(statement_->get(), SQLUSMALLINT(column));
    *activeSlot_ = this;
}

OdbcCursor::~OdbcCursor() { releaseStatement(); }

bool OdbcCursor::next()
{
    // Buffered rows come first, because bufferRemainingRows may already have taken every remaining
    // row and released the statement.
    if (!buffered_.empty()) {
        current_ = std::move(buffered_.front());
        buffered_.pop_front();
        return true;
    }
    if (statement_ && fetchRow(current_))
        return true;
    // Past the last row, current_ is cleared, so value() gives empty variants.
    current_.clear();
    return false;
}

QVariant OdbcCursor::value(int column) const
{
    return column >= 0 && column < current_.size() ? current_[column] : QVariant();
}

void OdbcCursor::bufferRemainingRows()
{
    QVariantList row;
    try {
        // fetchRow releases the statement at SQL_NO_DATA, which nulls statement_ and ends the
        // loop.
        while (statement_ && fetchRow(row))
            buffered_.push_back(std::move(row));
    } catch (...) {
        releaseStatement();   // the connection must be free for the next statement
        throw;
    }
}

// Reads every column of the next row at once: drivers hand out long values
// only in column order and only once.
bool OdbcCursor::fetchRow(QVariantList& row)
{
    const SQLRETURN rc = SQLFetch(statement_->get());
    // The statement is freed as soon as the driver runs out of rows, so reading to the end frees
    // the connection without the engine buffering anything.
    if (rc == SQL_NO_DATA) {
        releaseStatement();
        return false;
    }
    if (!succeeded(rc))
        statement_->check(rc);
    row.clear();
    row.reserve(columns_.size());
    for (qsizetype i = 0; i < columns_.size(); ++i)
        row << readColumn(statement_->get(), SQLUSMALLINT(i + 1), columns_[i].type);
    return true;
}

void OdbcCursor::releaseStatement()
{
    statement_.reset();
    // The slot is cleared only while it still names this cursor, so a cursor that registered since
    // then keeps its entry.
    if (activeSlot_ && *activeSlot_ == this)
        *activeSlot_ = nullptr;
    activeSlot_ = nullptr;
}

} // namespace kb::db::odbc
