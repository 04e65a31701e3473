#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kb {

// The two SQL dialects the program writes: SQL Server (also spoken by the
// embedded engine) and Jet.
enum class SqlDialect { SqlServer, Jet };
// The dialect of the configured database (SQL Server before one is configured).
SqlDialect CurrentSqlDialect();

// Values written into statement texts. Every text reaches SQL through
// QuotedSql, so a quote in a value stays part of the value.

// Single quotes doubled, the whole in single quotes: O'Neil gives 'O''Neil'.
QString QuotedSql(const QString& text);
// SQL Server: '03.05.2026' (month.day.year); Jet: DATEVALUE('<short date>').
// A time part is dropped.
QString DateSql(const QDate& date, SqlDialect dialect = CurrentSqlDialect());
QString DateSql(const QDateTime& moment, SqlDialect dialect = CurrentSqlDialect());
// DateSql of the program date.
QString ProgDateSql();
// SQL Server: the moment written with Format (FormatDateTime) in quotes; Jet:
// TIMEVALUE('<regional time>').
QString TimeSql(const QString& format, const QDateTime& moment, SqlDialect dialect = CurrentSqlDialect());
// The shortest text that reads back as the number, always with a "." decimal point.
QString FloatSql(double number);
// ç ş ı İ ğ ü ö and their capitals become c s i I g u o (C S G U O).
QString FoldTurkishChars(const QString& text);

// First and last days of a date's month and year.
QDate MonthStart(const QDate& date);
QDate MonthEnd(const QDate& date);
QDate YearStart(const QDate& date);
QDate YearEnd(const QDate& date);

} // namespace kb
