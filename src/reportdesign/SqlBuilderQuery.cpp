/*
 * Holds the visual builder's tables, joins, chosen columns, conditions and sort order, and turns
 * them into SELECT text. Table names compare case-insensitively throughout. Each adder refuses
 * columns of tables that are not placed, and removing a table drops everything that touches it, so
 * sql() only names tables in its FROM and JOIN lines. sql() walks the tables in the order they
 * were added: the first is FROM, and each later one is joined on its links to the tables before
 * it.
 */
#include "reportdesign/SqlBuilderQuery.h"

#include "data/SqlLiterals.h"
#include "reportdesign/DesignerRules.h"

#include <algorithm>

namespace kb::reports {
namespace {

QString qualified(const BuilderColumn& column)
{
    // Each part is bracketed separately; for example, table Stok and column Ad give [Stok].[Ad].
    return BracketName(column.table) + QLatin1Char('.') + BracketName(column.column);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool touches(const BuilderColumn& column, const QString& table) { return sameName(column.table, table); }

} // namespace

const QStringList& BuilderOperators()
{
    static const QStringList operators{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),   QStringLiteral(">"),
                                       QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE")};
    return operators;
}

bool SqlBuilderQuery::hasTable(const QString& table) const
{
    return std::any_of(tables_.begin(), tables_.end(), [&](const QString& t) { return sameName(t, table); });
}

bool SqlBuilderQuery::addTable(const QString& table)
{
    // Empty names are refused, and so are names already present in any letter case, so tables_
    // holds each table once.
    if (table.isEmpty() || hasTable(table))
        return false;
    tables_ << table;
    return true;
}

void SqlBuilderQuery::removeTable(const QString& table)
{
    tables_.removeIf([&](const QString& t) { return sameName(t, table); });
    // Without this pruning, sql() would still emit joins, columns, conditions or order terms that
    // refer to a table missing from FROM.
    joins_.removeIf([&](const BuilderJoin& j) { return touches(j.left, table) || touches(j.right, table); });
    chosen_.removeIf([&](const BuilderColumn& c) { return touches(c, table); });
    conditions_.removeIf([&](const BuilderCondition& c) { return touches(c.column, table); });
    order_.removeIf([&](const BuilderOrder& o) { return touches(o.column, table); });
}

bool SqlBuilderQuery::addJoin(const BuilderColumn& left, const BuilderColumn& right)
{
    if (sameName(left.table, right.table) || !hasTable(left.table) || !hasTable(right.table))
        return false;
    const bool known = std::any_of(joins_.begin(), joins_.end(), [&](const BuilderJoin& j) {
        // A join counts as known in either direction, so A.x=B.y equals B.y=A.x; column equality
        // here is case-sensitive, unlike the table lookups.
        return (j.left == left && j.right == right) || (j.left == right && j.right == left);
    });
    if (known)
        return false;
    joins_.append({left, right});
    return true;
}

void SqlBuilderQuery::setColumnChosen(const BuilderColumn& column, bool chosen)
{
    // Removing first keeps at most one copy, and a column ticked again moves to the end of the
    // select list.
    chosen_.removeAll(column);
    if (chosen && hasTable(column.table))
        chosen_.append(column);
}

bool SqlBuilderQuery::addCondition(const BuilderCondition& condition)
{
    // The operator must match one of the offered strings exactly, so a lowercase "like" is
    // refused.
    if (!BuilderOperators().contains(condition.op) || !hasTable(condition.column.table))
        return false;
    conditions_.append(condition);
    return true;
}

void SqlBuilderQuery::addOrder(const BuilderOrder& order)
{
    if (hasTable(order.column.table))
        order_.append(order);
}

QString SqlBuilderQuery::sql() const
{
    if (tables_.isEmpty())
        return {};
    QStringList columns;
    for (const BuilderColumn& column : chosen_)
        columns << qualified(column);
    QString text = QStringLiteral("SELECT ") + (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")));
    text += QStringLiteral("\nFROM ") + BracketName(tables_.first());
    // Each later table joins on its links to the tables before it; one without any is crossed.
    for (int i = 1; i < tables_.size(); ++i) {
        const QString& table = tables_.at(i);
        QStringList on;
        for (const BuilderJoin& join : joins_) {
            const bool leftHere = touches(join.left, table);
            const BuilderColumn& other = leftHere ? join.right : join.left;
            if (!leftHere && !touches(join.right, table))
                continue;
            // This is the position of the join's other table. A join whose other side comes later
            // is skipped here and emitted when that table is reached. For example, with tables A,
            // B, C and a join A-C: at B there is nothing, giving CROSS JOIN B; at C, A sits at
            // index 0, which is less than 2, giving INNER JOIN C ON the A-C equality.
            const qsizetype otherAt = std::find_if(tables_.begin(), tables_.end(), [&](const QString& t) { return sameName(t, other.table); })
                                      - tables_.begin();
            if (otherAt < i)
                on << qualified(join.left) + QStringLiteral(" = ") + qualified(join.right);
        }
        text += on.isEmpty() ? QStringLiteral("\nCROSS JOIN ") + BracketName(table)
                             : QStringLiteral("\nINNER JOIN ") + BracketName(table) + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    QStringList where;
    for (const BuilderCondition& condition : conditions_)
        where << qualified(condition.column) + QLatin1Char(' ') + condition.op + QLatin1Char(' ') + QuotedSql(condition.value);
    if (!where.isEmpty())
        text += QStringLiteral("\nWHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    for (const BuilderOrder& item : order_)
        order << qualified(item.column) + (item.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty())
        text += QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
    return text;
}

} // namespace kb::reports
