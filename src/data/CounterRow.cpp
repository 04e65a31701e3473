/*
 * Hands out the next number of a SAYACLAR counter. countOnRow increments and reads the row in one
 * transaction. When the counter has no row, TakeCounterNumber inserts a starting row and calls
 * countOnRow once more. It rethrows the insert's own error only when that second try also finds no
 * row.
 */
#include "data/CounterRow.h"

#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"

#include <exception>
#include <optional>

namespace kb::data {
namespace {

// Doubles single quotes: O'Brien becomes 'O''Brien'.
QString quoted(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Empty when the counter has no row. Without a row the UPDATE changed nothing,
// so its transaction is committed, not rolled back: an enclosing transaction
// keeps its work.
std::optional<qlonglong> countOnRow(Connection& connection, const QString& name, const QString& incremented,
                                    const std::function<void(const QString&)>& beforeCommand)
{
    const QString where = QStringLiteral(" WHERE [TABLENAME] = ") + quoted(name);
    Transaction transaction(connection);
    const QString increment = QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + incremented + where;
    if (beforeCommand)
        beforeCommand(increment);
    // No affected row means no counter of that name.
    if (connection.execute(increment).rowsAffected == 0) {
        transaction.commit();
        return std::nullopt;
    }
    const db::ExecResult read = connection.execute(QStringLiteral("SELECT SIRANO FROM SAYACLAR") + where);
    // A missing cursor, no row or a null SIRANO is an error, not a number.
    if (!read.cursor || !read.cursor->next() || read.cursor->value(0).isNull())
        throw DataSetError(QStringLiteral("SAYACLAR holds no number for %1").arg(name));
    const qlonglong next = read.cursor->value(0).toLongLong();
    transaction.commit();
    // SIRANO holds the next free number after the increment: stored 5 becomes 6, and 5 is
    // returned.
    return next - 1;
}

} // namespace

qlonglong TakeCounterNumber(Connection& connection, const QString& name, const QString& incremented,
                            const std::function<qlonglong()>& firstNumber,
                            const std::function<void(const QString&)>& beforeCommand)
{
    if (const auto number = countOnRow(connection, name, incremented, beforeCommand))
        return *number;
    // firstNumber is called only here, when the counter had no row.
    const QString insert = QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + quoted(name)
                         + QLatin1Char(',') + QString::number(firstNumber()) + QLatin1Char(')');
    if (beforeCommand)
        beforeCommand(insert);
    // The failure is held, not thrown, so a row inserted by another station still yields a number.
    std::exception_ptr insertFailure;
    try {
        connection.execute(insert);
    } catch (const std::exception&) {
        // Another station's row, most likely; the count below tells.
        insertFailure = std::current_exception();
    }
    if (const auto number = countOnRow(connection, name, incremented, beforeCommand))
        return *number;
    // The second count also found no row, so the insert's own error, when there was one, is the
    // one reported.
    if (insertFailure)
        std::rethrow_exception(insertFailure);
    throw DataSetError(QStringLiteral("SAYACLAR holds no row for %1").arg(name));
}

} // namespace kb::data
