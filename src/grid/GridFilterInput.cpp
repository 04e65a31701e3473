/*
 * Turns what a user types into grid filter items, and turns a filter tree back into readable text.
 * filterRowItem and customFilterCriterion read typed text through valueKind and typedValue, and
 * give nothing when it does not read as the field's kind. describeFilter walks the tree through
 * describeList and describeItem, using the caller's captionOf for field names and its own operator
 * words and value formats.
 */
#include "grid/GridFilterInput.h"

#include "data/dataset/Field.h"
#include "grid/GridValues.h"

#include <QDateTime>

namespace kb::grid {

namespace {

bool takesNoValue(FilterOperator op) { return op == FilterOperator::IsNull || op == FilterOperator::IsNotNull; }

std::optional<FilterItem> customItem(const data::Field& field, const CustomCondition& condition)
{
    // The null tests take no text, so they succeed whatever was typed.
    if (takesNoValue(condition.op))
        return FilterItem::null(field.fieldName(), condition.op);
    const std::optional<QVariant> value = typedValue(condition.text, valueKind(field));
    // Empty text is refused even when it reads as a value, so an operator that needs a value never
    // compares against a blank.
    if (!value || condition.text.isEmpty())
        return std::nullopt;
    return FilterItem::single(field.fieldName(), condition.op, *value);
}

QString operatorWord(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessEqual: return QStringLiteral("<=");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterEqual: return QStringLiteral(">=");
    case FilterOperator::Like: return QStringLiteral("like");
    case FilterOperator::NotLike: return QStringLiteral("not like");
    case FilterOperator::Between: return QStringLiteral("between");
    case FilterOperator::NotBetween: return QStringLiteral("not between");
    case FilterOperator::InList: return QStringLiteral("in");
    case FilterOperator::NotInList: return QStringLiteral("not in");
    case FilterOperator::IsNull: return QStringLiteral("is blank");
    case FilterOperator::IsNotNull: return QStringLiteral("is not blank");
    }
    return {};
}

QString valueText(const QVariant& value)
{
    switch (value.typeId()) {
    // Strings are quoted, and dates use day.month.year. A date-time at exactly 00:00 shows as a
    // date only; any other time adds HH:mm.
    case QMetaType::QString: return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.time() == QTime(0, 0) ? moment.toString(QStringLiteral("dd.MM.yyyy"))
                                             : moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default: return value.toString();
    }
}

QString describeItem(const FilterItem& item, const std::function<QString(const QString&)>& captionOf)
{
    const QString caption = captionOf(item.fieldName);
    const bool nullValue = item.values.isEmpty() || item.values.first().isNull();
    // Equal or NotEqual with no value, or with a null first value, is described as a blank test.
    // This matches how the SQL side turns such items into IS NULL and IS NOT NULL.
    if (takesNoValue(item.op) || (nullValue && (item.op == FilterOperator::Equal || item.op == FilterOperator::NotEqual))) {
        const bool blank = item.op == FilterOperator::IsNull || item.op == FilterOperator::Equal;
        return caption + QLatin1Char(' ') + operatorWord(blank ? FilterOperator::IsNull : FilterOperator::IsNotNull);
    }
    QStringList values;
    for (const QVariant& value : item.values)
        values.append(valueText(value));
    QString text = caption + QLatin1Char(' ') + operatorWord(item.op) + QLatin1Char(' ');
    if (item.op == FilterOperator::Between || item.op == FilterOperator::NotBetween)
        return text + values.join(QStringLiteral(" and "));
    if (item.op == FilterOperator::InList || item.op == FilterOperator::NotInList)
        return text + QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Plain comparisons show only the first value, as in Oda No = 7.
    return text + values.first();
}

QString describeList(const FilterList& list, const std::function<QString(const QString&)>& captionOf)
{
    const bool joinedByAnd = list.boolOperator == FilterBoolOperator::And || list.boolOperator == FilterBoolOperator::NotAnd;
    QStringList parts;
    for (const FilterCriterion& criterion : list.criteria) {
        // Empty nested lists add nothing. Non-empty ones go in parentheses so that their own
        // and/or stays grouped.
        if (const FilterItem* item = criterion.item())
            parts.append(describeItem(*item, captionOf));
        else if (!criterion.list()->isEmpty())
            parts.append(QLatin1Char('(') + describeList(*criterion.list(), captionOf) + QLatin1Char(')'));
    }
    // NotAnd and NotOr join like And and Or here; describeFilter adds the "not" only once, for the
    // root.
    return parts.join(joinedByAnd ? QStringLiteral(" and ") : QStringLiteral(" or "));
}

} // namespace

std::optional<FilterItem> filterRowItem(const data::Field& field, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const ValueKind kind = valueKind(field);
    // Text columns get Like with the raw text, which the SQL side turns into a prefix match:
    // typing AHM finds AHMET.
    if (kind == ValueKind::Text)
        return FilterItem::single(field.fieldName(), FilterOperator::Like, text);
    const std::optional<QVariant> value = typedValue(text, kind);
    if (!value)
        return std::nullopt;
    return FilterItem::single(field.fieldName(), FilterOperator::Equal, *value);
}

std::optional<FilterCriterion> customFilterCriterion(const data::Field& field, const CustomCondition& first,
                                                     FilterBoolOperator join,
                                                     const std::optional<CustomCondition>& second)
{
    const std::optional<FilterItem> firstItem = customItem(field, first);
    if (!firstItem)
        return std::nullopt;
    // One condition becomes a bare item, and two become a nested list with the chosen join. A bad
    // value in either line drops the whole criterion.
    if (!second)
        return FilterCriterion{*firstItem};
    const std::optional<FilterItem> secondItem = customItem(field, *second);
    if (!secondItem)
        return std::nullopt;
    FilterList both{join, {}};
    both.add(*firstItem).add(*secondItem);
    return FilterCriterion{both};
}

QString describeFilter(const FilterList& root, const std::function<QString(const QString&)>& captionOf)
{
    const QString text = describeList(root, captionOf);
    // This check comes first so that an empty filter never comes out as "not ()".
    if (text.isEmpty())
        return {};
    const bool negated = root.boolOperator == FilterBoolOperator::NotAnd || root.boolOperator == FilterBoolOperator::NotOr;
    return negated ? QStringLiteral("not (") + text + QLatin1Char(')') : text;
}

} // namespace kb::grid
