#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kb::db::tsql {

// Dates live in the database as 'yyyy-MM-dd HH:mm:ss.zzz' texts, without a
// time zone. The helpers keep them as Qt values in UTC so that arithmetic
// never meets a daylight-saving gap.
namespace datetext {

QString format(const QDateTime& value);
// The stored form and its shorter variants ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm',
// with "T" or a blank before the time, 1 to 3 digits of milliseconds).
std::optional<QDateTime> parseStored(const QString& text);
// Exactly the stored form: what a datetime value looks like at run time.
bool isStoredForm(const QString& text);
// A text as SQL Server reads it with the given CONVERT style (0 for CAST):
// month first by default, the stored form and 'yyyyMMdd' always.
std::optional<QDateTime> parse(const QString& text, int style);
// SQL Server counts datetime values as days from 1900-01-01.
QDateTime fromDays(double days);
double toDays(const QDateTime& value);
// CONVERT(<text type>, date, style); empty when the style is unknown.
QString formatStyle(const QDateTime& value, int style);
QDateTime now();
QDateTime nowUtc();

} // namespace datetext
} // namespace kb::db::tsql
