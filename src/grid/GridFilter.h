#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <variant>
#include <vector>

namespace kb::grid {

// The comparisons a grid filter item can make. A null value with Equal or
// NotEqual means "is null" / "is not null", as the grid writes blanks.
enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between,     // two values: low, high
    NotBetween,
    InList,      // any number of values
    NotInList,
    IsNull,      // no value
    IsNotNull,
};

// How the criteria of a list are joined; the negated forms apply NOT to the
// whole list (the grid only ever negates its root list).
enum class FilterBoolOperator { And, Or, NotAnd, NotOr };

// One condition on one column: the column's dataset field name, the operator
// and its values (one for a plain comparison, two for a range, any number for
// a list, none for the null tests).
struct FilterItem {
    QString fieldName;
    FilterOperator op = FilterOperator::Equal;
    QVariantList values;

    static FilterItem single(const QString& fieldName, FilterOperator op, const QVariant& value);
    static FilterItem range(const QString& fieldName, FilterOperator op, const QVariant& low, const QVariant& high);
    static FilterItem list(const QString& fieldName, FilterOperator op, const QVariantList& values);
    static FilterItem null(const QString& fieldName, FilterOperator op);

    bool operator==(const FilterItem& other) const = default;
};

struct FilterCriterion;

// A list of criteria joined by one boolean operator; criteria are items or
// nested lists.
struct FilterList {
    FilterBoolOperator boolOperator = FilterBoolOperator::And;
    std::vector<FilterCriterion> criteria;

    bool isEmpty() const { return criteria.empty(); }
    FilterList& add(const FilterItem& item);
    FilterList& add(const FilterList& list);
    bool operator==(const FilterList& other) const;
};

struct FilterCriterion {
    std::variant<FilterItem, FilterList> node;

    const FilterItem* item() const { return std::get_if<FilterItem>(&node); }
    const FilterList* list() const { return std::get_if<FilterList>(&node); }
    bool operator==(const FilterCriterion& other) const { return node == other.node; }
};

// The one field name a criterion works on (the grid keeps one criterion per
// column at the root); empty when it mixes fields or holds none.
QString criterionField(const FilterCriterion& criterion);

// The root criterion for FieldName, or null when that column has none.
const FilterCriterion* columnCriterion(const FilterList& root, const QString& fieldName);
// Replaces the column's criterion at the root (keeping its place), or adds it.
void setColumnCriterion(FilterList& root, const QString& fieldName, const FilterCriterion& criterion);
// Removes the column's criterion from the root; false when it had none.
bool removeColumnCriterion(FilterList& root, const QString& fieldName);

} // namespace kb::grid
