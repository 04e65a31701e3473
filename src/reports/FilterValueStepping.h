#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::reports {

// What the filter dialog's value boxes do with the arrow keys.

// The Turkish day name, Sunday first ("Pazar", "Pazartesi", ...).
QString DayName(const QDate& date);

// A date row's box after Up (one day back) or Down (one day forward); an
// empty or unreadable box gets Today instead.
QDate SteppedDate(const QString& boxText, bool up, const QDate& today);

// The query for the value before (Up) or after (Down) Value of the field in
// the report's rows: "SELECT TOP 1 F AS XYZALANI, * FROM (<report statement
// without its ORDER BY, as it is sent>) AS TBL1 WHERE F < 'value' ORDER BY F
// DESC" (">" and ascending for the next one). A number field's value is
// written as a number when it reads as one.
QString NeighbourValueSql(const QString& reportSql, const QStringList& templateLines, const QString& field,
                          const QString& value, bool previous, bool jet);

// The value before or after Value, with the row's "ADI" (else "NAME") field
// as its caption; nullopt when there is none or the look-up fails (its
// errors are not shown).
struct NeighbourValue {
    QString value;
    QString caption;
};
std::optional<NeighbourValue> FindNeighbourValue(const QString& reportSql, const QStringList& templateLines,
                                                 const QString& field, const QString& value, bool previous);

} // namespace kb::reports
