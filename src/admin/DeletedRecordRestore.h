#pragma once

#include "db/FieldType.h"

#include <QString>
#include <vector>

namespace kb::admin {

// Putting a deleted record back from the field list the audit stored in LOG
// when it was deleted (one "NAME : value" line per field).

// A column of the logged table as it is now.
struct TableColumn {
    QString name;
    db::FieldType type = db::FieldType::Unknown;
};

// The INSERT that restores the record into Table, from the logged lines and
// the table's current columns. Lines with an empty value, a column the table
// no longer has, or an auto-increment column are left out; "30.12.1899" (the
// zero date before a time) is dropped. Throws UserError naming the column
// when a value does not read as its column's type, or when nothing is left.
QString RestoreInsertSql(const QString& table, const QString& loggedContent, const std::vector<TableColumn>& columns);

// "Silinen Kayıdı Geri Al" for a LOG row: refuses a row that is not a delete
// (throws the message), reads the table's columns, inserts the record on the
// main connection and says how it went. True when the record is back; a
// failed insert changes nothing.
bool RestoreDeletedRecord(const QString& operation, const QString& table, const QString& loggedContent);

// The same for the LOG row LogId, read from the log listing; throws when
// there is no such row.
bool RestoreDeletedRecord(qlonglong logId);

} // namespace kb::admin
