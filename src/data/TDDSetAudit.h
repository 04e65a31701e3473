#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kb::data {

class DataSet;

// One row of the LOG table as the dataset audit writes it.
struct AuditRow {
    QString date;       // a date literal (auditDateLiteral)
    QString time;
    QString user;
    QString operation;  // "EKLE", "YENILE", "SIL"
    QString table;
    QString recordNo;   // text of the row's first field
    QString change;     // "BP : " + changes, or "BD"
    QString content;    // one line per field
};

// True for a SQL Server connection string ("Provider=SQLOLEDB").
bool isSqlOleDb(const QString& connectionString);

// 'mm.dd.yyyy' for SQL Server, DATEVALUE('short date') for Jet.
QString auditDateLiteral(const QString& connectionString, const QDate& date);

// The row for posting the record being edited or inserted; none for an edit
// that changes no logged field (blobs and memos are not logged).
std::optional<AuditRow> postAuditRow(const DataSet& dataSet, const QString& table, const QString& user);
// The row for deleting the current record.
AuditRow deleteAuditRow(const DataSet& dataSet, const QString& table, const QString& user);

// The INSERT into LOG. Built as literals for the programs that read LOG; every
// single quote in a value has become a blank, so no value can end its literal.
QString auditInsertSql(const AuditRow& row);

} // namespace kb::data
