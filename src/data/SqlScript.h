#pragma once

#include <QString>
#include <QStringList>

namespace kb::data {

// Splits a SQL script file's text into the batches that are sent to the
// database one at a time. A line whose first two characters are "GO" (exact
// case) ends the batch before it and is not part of any batch; the other lines
// of a batch are joined with "\n" (CR LF line ends arrive as "\n").
//
// Only the first two characters count, so a line beginning "GOTO" also ends a
// batch: the delivered scripts never start a line with GOTO, and sites'
// scripts were written for this rule. A line with blanks before GO is an
// ordinary line.
//
// Batches that hold only blanks are dropped. Text after the last GO line is
// not a batch: a script ends every batch with a GO line.
QStringList splitSqlBatches(const QString& script);

// The same batches with the line number (1-based) of the GO line that ends each.
struct SqlBatch {
    QString text;
    int goLine = 0;
};
QList<SqlBatch> sqlBatches(const QString& script);

} // namespace kb::data
