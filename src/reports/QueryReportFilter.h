#pragma once

#include "data/SqlLiterals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::reports {

// One condition row of the filter dialog: a field with a first and/or last
// value, joined to the rows before it with "Ve" (and) or "Veya" (or).
struct FilterRow {
    QString field;
    QString first;
    QString last;
    bool orJoin = false;
};

// What the person chose in the filter dialog (or gave on the command line).
struct QueryReportFilter {
    QList<FilterRow> rows;
    QString extraCondition;  // appended as typed; it begins with its own AND or OR
    QString groupField;
    QString sortField;
};

// A query report completed by its filter.
struct FilteredQueryReport {
    QString sql;
    QString condition;       // what was inserted after every WHERE; empty for none
    QString conditionsText;  // " Koşullar : F: V1 .. V2, ..."; empty without rows
    QStringList templateLines;  // with the group break marked
};

// The fields a template prints, as the filter boxes offer them: the bracketed
// fields of every line holding "{" and "}" (of every line when EveryLine),
// without their marks, blanks and format letter; "#" fields are skipped.
QStringList FilterFields(const QStringList& templateLines, bool everyLine);

// The last template line naming itself a list or report, trimmed; empty for none.
QString QueryReportTitle(const QStringList& templateLines);

// A plain column name (letters, digits, "_" and "."), safe to write into a statement.
bool IsColumnName(const QString& text);

// Whether the template formats the field as a date (":D") or a number (":N").
bool IsDateField(const QStringList& templateLines, const QString& field);
bool IsNumberField(const QStringList& templateLines, const QString& field);

// The expression the SQL names Field with ("... K.KODU AS KOD ..." gives
// "K.KODU" for KOD), blanks removed; the field itself when it is no alias.
QString ColumnExpression(const QString& sql, const QString& field);

// A value of a date row as the person types it (the computer's short date,
// dd.MM.yyyy, d.M.yyyy, with "/" or "-", two-digit years, or yyyy-MM-dd);
// nullopt when it is no date.
std::optional<QDate> ReadFilterDate(const QString& text);

// Condition inserted after every WHERE of the SQL (a subquery's as well);
// the SQL unchanged when it has none or the condition is empty.
QString InsertAfterEveryWhere(const QString& sql, const QString& condition);

// Refuses (TextReportError) statements over the user and configuration
// tables and reports the user's group may not list (folio and management).
void CheckQueryReportAccess(const QString& sql);

// Writes the filter into the report: the condition of the rows (values
// typed by the template's format, always as literals) and the extra
// condition after every WHERE, the group break into the template, the sort
// at the end. Raises TextReportError for a value that is not a date in a date
// row or not a number in a number row, for a field or sort that is not a
// column name, for a statement separator or comment in the extra condition,
// and for what CheckQueryReportAccess refuses in the statement or the extra
// condition.
FilteredQueryReport ApplyQueryReportFilter(const QString& sql, const QStringList& templateLines,
                                           const QueryReportFilter& filter, SqlDialect dialect = CurrentSqlDialect());

} // namespace kb::reports
