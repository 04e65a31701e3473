/*
 * Builds INSERT, UPDATE and DELETE text for one record with bracketed names and "?" markers, and
 * collects the values into the statement's parameter list in marker order. Update and delete share
 * whereClause, which appends its parameters after any SET values, so the list order matches the
 * text.
 */
#include "data/dataset/RecordSql.h"

#include <QStringList>

namespace kb::data {
namespace {

// Conditions are joined with AND, e.g. {id=5, code=NULL} gives " WHERE [id] = ? AND [code] IS
// NULL" and adds only 5 to params, because "= ?" would never match a NULL.
QString whereClause(const QList<ColumnValue>& condition, QVariantList& params)
{
    QStringList parts;
    for (const ColumnValue& c : condition) {
        if (c.value.isNull()) {
            parts << quotedName(c.column) + QStringLiteral(" IS NULL");
        } else {
            parts << quotedName(c.column) + QStringLiteral(" = ?");
            params << c.value;
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

} // namespace

QString quotedName(const QString& name)
{
    QString inner = name;
    // Doubling "]" keeps a name such as a]b inside one bracket pair: [a]]b].
    inner.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QString quotedTableName(const QString& table)
{
    // A part that already starts with "[" is taken as quoted; e.g. dbo.Orders becomes
    // [dbo].[Orders].
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& part : parts) {
        if (!part.startsWith(QLatin1Char('[')))
            part = quotedName(part);
    }
    return parts.join(QLatin1Char('.'));
}

QString bareTableName(const QString& table)
{
    // Takes the text after the last dot, e.g. "db.[dbo].[Order]]s]" gives "Order]s" once the
    // brackets are stripped and "]]" is undone.
    QString name = table.section(QLatin1Char('.'), -1).trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    return name;
}

SqlStatement insertStatement(const QString& table, const QList<ColumnValue>& values)
{
    SqlStatement s;
    // With no values the table's column defaults fill the row.
    if (values.isEmpty()) {
        s.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTableName(table));
        return s;
    }
    QStringList columns;
    QStringList markers;
    for (const ColumnValue& v : values) {
        columns << quotedName(v.column);
        markers << QStringLiteral("?");
        s.params << v.value;
    }
    s.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quotedTableName(table), columns.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    return s;
}

SqlStatement updateStatement(const QString& table, const QList<ColumnValue>& values,
                             const QList<ColumnValue>& condition)
{
    SqlStatement s;
    QStringList assignments;
    for (const ColumnValue& v : values) {
        assignments << quotedName(v.column) + QStringLiteral(" = ?");
        s.params << v.value;
    }
    s.sql = QStringLiteral("UPDATE %1 SET %2").arg(quotedTableName(table), assignments.join(QStringLiteral(", ")))
          + whereClause(condition, s.params);
    return s;
}

SqlStatement deleteStatement(const QString& table, const QList<ColumnValue>& condition)
{
    SqlStatement s;
    s.sql = QStringLiteral("DELETE FROM %1").arg(quotedTableName(table)) + whereClause(condition, s.params);
    return s;
}

} // namespace kb::data
