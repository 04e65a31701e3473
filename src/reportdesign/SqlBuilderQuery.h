#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb::reports {

// A column of a table placed in the builder.
struct BuilderColumn {
    QString table;
    QString column;
    bool operator==(const BuilderColumn&) const = default;
};

// Two columns that must be equal: the inner join of their tables.
struct BuilderJoin {
    BuilderColumn left;
    BuilderColumn right;
};

// A condition typed by the user: the value is always a quoted literal.
struct BuilderCondition {
    BuilderColumn column;
    QString op;     // one of BuilderOperators()
    QString value;
};

struct BuilderOrder {
    BuilderColumn column;
    bool descending = false;
};

// The comparison operators the builder offers.
const QStringList& BuilderOperators();

// Everything the visual SQL builder holds, and the SELECT it makes. Names come
// from the catalogue and are bracketed; values are quoted, so nothing typed
// changes the statement's shape.
class SqlBuilderQuery {
public:
    // Adds a table once; false when it is there already.
    bool addTable(const QString& table);
    // Removes the table with its columns, joins, conditions and order.
    void removeTable(const QString& table);
    const QStringList& tables() const { return tables_; }

    // A join between columns of two different tables of the builder; false
    // (nothing added) for the same table, an unknown table or a join there already.
    bool addJoin(const BuilderColumn& left, const BuilderColumn& right);
    const QList<BuilderJoin>& joins() const { return joins_; }

    void setColumnChosen(const BuilderColumn& column, bool chosen);
    const QList<BuilderColumn>& chosenColumns() const { return chosen_; }

    // False for an operator the builder does not offer.
    bool addCondition(const BuilderCondition& condition);
    void clearConditions() { conditions_.clear(); }
    const QList<BuilderCondition>& conditions() const { return conditions_; }

    void addOrder(const BuilderOrder& order);
    void clearOrder() { order_.clear(); }
    const QList<BuilderOrder>& order() const { return order_; }

    // The SELECT, one clause a line; empty without a table.
    QString sql() const;

private:
    bool hasTable(const QString& table) const;

    QStringList tables_;
    QList<BuilderJoin> joins_;
    QList<BuilderColumn> chosen_;
    QList<BuilderCondition> conditions_;
    QList<BuilderOrder> order_;
};

} // namespace kb::reports
