/*
 * Builds grid filter trees and keeps the grid's rule of one root criterion per column. The
 * FilterItem factories fill the value list in the shape each operator expects, and FilterList::add
 * wraps items and sublists as criteria. criterionField walks a criterion to the single field it
 * names, and findColumn uses that field to locate, replace or remove a column's root entry. Field
 * names are compared without regard to case.
 */
#include "grid/GridFilter.h"

#include <algorithm>

namespace kb::grid {

FilterItem FilterItem::single(const QString& fieldName, FilterOperator op, const QVariant& value)
{
    return {fieldName, op, {value}};
}

FilterItem FilterItem::range(const QString& fieldName, FilterOperator op, const QVariant& low, const QVariant& high)
{
    return {fieldName, op, {low, high}};
}

FilterItem FilterItem::list(const QString& fieldName, FilterOperator op, const QVariantList& values)
{
    return {fieldName, op, values};
}

FilterItem FilterItem::null(const QString& fieldName, FilterOperator op) { return {fieldName, op, {}}; }

FilterList& FilterList::add(const FilterItem& item)
{
    // Each add returns the list itself so calls chain, as in list.add(a).add(b).
    criteria.push_back(FilterCriterion{item});
    return *this;
}

FilterList& FilterList::add(const FilterList& list)
{
    criteria.push_back(FilterCriterion{list});
    return *this;
}

bool FilterList::operator==(const FilterList& other) const
{
    return boolOperator == other.boolOperator && criteria == other.criteria;
}

namespace {

bool sameField(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Collects the field names of a criterion; false as soon as two differ.
bool collectField(const FilterCriterion& criterion, QString& field)
{
    // The first item found sets the field, and each later item must match it, so a list over Adı
    // and Oda No gives false. A list with no items leaves the field untouched.
    if (const FilterItem* item = criterion.item()) {
        if (field.isEmpty()) {
            field = item->fieldName;
            return true;
        }
        return sameField(field, item->fieldName);
    }
    const FilterList& list = *criterion.list();
    return std::all_of(list.criteria.begin(), list.criteria.end(),
                       [&](const FilterCriterion& child) { return collectField(child, field); });
}

auto findColumn(const FilterList& root, const QString& fieldName)
{
    return std::find_if(root.criteria.begin(), root.criteria.end(), [&](const FilterCriterion& criterion) {
        return sameField(criterionField(criterion), fieldName);
    });
}

} // namespace

QString criterionField(const FilterCriterion& criterion)
{
    QString field;
    return collectField(criterion, field) ? field : QString();
}

const FilterCriterion* columnCriterion(const FilterList& root, const QString& fieldName)
{
    const auto at = findColumn(root, fieldName);
    return at == root.criteria.end() ? nullptr : &*at;
}

void setColumnCriterion(FilterList& root, const QString& fieldName, const FilterCriterion& criterion)
{
    const auto at = findColumn(root, fieldName);
    if (at == root.criteria.end())
        root.criteria.push_back(criterion);
    else
        root.criteria[size_t(at - root.criteria.begin())] = criterion;
}

bool removeColumnCriterion(FilterList& root, const QString& fieldName)
{
    const auto at = findColumn(root, fieldName);
    if (at == root.criteria.end())
        return false;
    root.criteria.erase(at);
    return true;
}

} // namespace kb::grid
