/*
 * Translates a grid filter tree into a SQL WHERE fragment for a dataset. Translator walks the
 * lists, joins the non-empty parts with AND or OR, and builds each item from the dataset field it
 * names: null tests, plain comparisons, prefix LIKE searches on text, a time-of-day form for time
 * columns, and an IN subquery over the lookup's source table. Values go through sqlLiteral, and an
 * item whose value does not fit the column is dropped. A field that cannot be filtered throws
 * GridSqlError, and GridFilterSql wraps a negated root in NOT.
 */
#include "grid/GridFilterSql.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSet.h"
#include "grid/GridValues.h"

#include <QRegularExpression>
#include <optional>

namespace kb::grid {

namespace {

using data::DataSet;
using data::Field;
using data::FieldKind;

const QString kWildcard = QStringLiteral("%");
// What a time-of-day editor left empty holds: such an item filters nothing.
const QString kEmptyTimeOfDay = QStringLiteral("'00:00'");

// This is the same rule describeItem applies, so the text shown and the SQL agree on which items
// test for blank.
bool isNullTest(const FilterItem& item)
{
    if (item.op == FilterOperator::IsNull || item.op == FilterOperator::IsNotNull)
        return true;
    const bool nullValue = item.values.isEmpty() || item.values.first().isNull();
    return nullValue && (item.op == FilterOperator::Equal || item.op == FilterOperator::NotEqual);
}

bool isRange(FilterOperator op) { return op == FilterOperator::Between || op == FilterOperator::NotBetween; }
bool isList(FilterOperator op) { return op == FilterOperator::InList || op == FilterOperator::NotInList; }

// The grid operator's own SQL text. Like and not like compare equal and not
// equal on columns that are no text.
QString operatorText(FilterOperator op, ValueKind kind)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessEqual: return QStringLiteral("<=");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterEqual: return QStringLiteral(">=");
    case FilterOperator::Like: return kind == ValueKind::Text ? QStringLiteral("LIKE") : QStringLiteral("=");
    case FilterOperator::NotLike: return kind == ValueKind::Text ? QStringLiteral("NOT LIKE") : QStringLiteral("<>");
    case FilterOperator::Between: return QStringLiteral("BETWEEN");
    case FilterOperator::NotBetween: return QStringLiteral("NOT BETWEEN");
    case FilterOperator::InList: return QStringLiteral("IN");
    case FilterOperator::NotInList: return QStringLiteral("NOT IN");
    case FilterOperator::IsNull:
    case FilterOperator::IsNotNull: break;
    }
    return {};
}

// Equal and like on a text search by prefix; not equal and not like exclude that prefix.
bool searchesByPrefix(const FilterItem& item, ValueKind kind)
{
    if (kind != ValueKind::Text)
        return false;
    switch (item.op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Like:
    case FilterOperator::NotLike: break;
    default: return false;
    }
    // Callers have already dropped items with no value or a null first value, so first() always
    // has a value here. An empty string turns the prefix search off, and the item falls through to
    // a plain comparison.
    return !item.values.first().toString().isEmpty();
}

bool excludesPrefix(FilterOperator op) { return op == FilterOperator::NotEqual || op == FilterOperator::NotLike; }

// The user's % and _ stay wildcards ("%Aslan" finds every name holding
// Aslan); a trailing % is added unless the value ends with one.
QString prefixPattern(const QString& text)
{
    // Example: AHM becomes AHM%, %Aslan becomes %Aslan%, and AHM% stays as it is.
    const QString pattern = LikeLiteralText(text);
    return pattern.endsWith(kWildcard) ? pattern : pattern + kWildcard;
}

// The SQL literals of the item's values, or nothing when one is not of the column's type.
std::optional<QStringList> literals(const FilterItem& item, ValueKind kind, SqlDialect dialect)
{
    QStringList texts;
    for (const QVariant& value : item.values) {
        // One bad value drops the whole item, so a list holding a single misfit filters nothing
        // rather than filtering by a shorter list.
        std::optional<QString> literal = sqlLiteral(value, kind, dialect);
        if (!literal)
            return std::nullopt;
        texts.append(*literal);
    }
    return texts;
}

class Translator {
public:
    Translator(const DataSet& dataSet, SqlDialect dialect) : dataSet_(dataSet), dialect_(dialect) {}

    QString list(const FilterList& list) const
    {
        const QString joiner = list.boolOperator == FilterBoolOperator::And || list.boolOperator == FilterBoolOperator::NotAnd
                                   ? QStringLiteral(" AND ")
                                   : QStringLiteral(" OR ");
        QString text;
        for (const FilterCriterion& criterion : list.criteria) {
            // Dropped items and empty nested lists come back empty and are skipped, so no joiner
            // is left dangling. Adı with a bad value AND Oda No = 7 gives just the Oda No part.
            const QString part = criterion.item() ? item(*criterion.item()) : nested(*criterion.list());
            if (part.isEmpty())
                continue;
            if (!text.isEmpty())
                text += joiner;
            text += part;
        }
        return text;
    }

private:
    QString nested(const FilterList& inner) const
    {
        const QString text = list(inner);
        return text.isEmpty() ? QString() : QStringLiteral(" (") + text + QLatin1Char(')');
    }

    const Field& field(const QString& name) const
    {
        const Field* found = dataSet_.findField(name);
        if (!found)
            throw GridSqlError(QStringLiteral("Listede olmayan bir alana göre filtrelenemez: ") + name);
        if (found->kind() == FieldKind::Calculated)
            throw GridSqlError(QStringLiteral("Hesaplanan bir alana göre filtrelenemez: ") + name);
        if (found->dataType() == db::FieldType::Blob)
            throw GridSqlError(QStringLiteral("Resim alanına göre filtrelenemez: ") + name);
        return *found;
    }

    QString item(const FilterItem& filter) const
    {
        // The field is checked before anything else, so an unknown, calculated or blob field
        // throws even for a blank test.
        const Field& column = field(filter.fieldName);
        // Null tests come before the value check because they carry no values.
        if (isNullTest(filter))
            return nullTest(filter, column);
        if (filter.values.isEmpty() || filter.values.first().isNull())
            return {};
        // A range needs exactly a low and a high value; any other count drops the item.
        if (isRange(filter.op) && filter.values.size() != 2)
            return {};
        if (column.kind() == FieldKind::Lookup)
            return lookupItem(filter, column);

        const ValueKind kind = valueKind(column);
        const QString name = SqlFieldName(column.fieldName());
        if (kind == ValueKind::TimeOfDay)
            return timeOfDayItem(filter, name);

        QString op = operatorText(filter.op, kind);
        QString value;
        if (searchesByPrefix(filter, kind)) {
            op = excludesPrefix(filter.op) ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ");
            // The prefix branch closes the item's parenthesis itself, as valuePart does for the
            // other branch. Every item text has the shape: space, open parenthesis, name,
            // operator, value, close parenthesis.
            value = QuotedSql(prefixPattern(filter.values.first().toString())) + QLatin1Char(')');
        } else {
            const std::optional<QStringList> texts = literals(filter, kind, dialect_);
            if (!texts)
                return {};
            value = valuePart(filter.op, *texts);
        }
        // Date items outside ranges and lists put the operator straight after the name, as in "
        // (name= value)".
        if (kind == ValueKind::Date && !isRange(filter.op) && !isList(filter.op))
            return QStringLiteral(" (") + name + op + QLatin1Char(' ') + value;
        return QStringLiteral(" (") + name + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
    }

    QString nullTest(const FilterItem& filter, const Field& column) const
    {
        // IsNull and Equal test IS NULL, while NotEqual and IsNotNull test IS NOT NULL. A lookup
        // column is tested through its key field in this dataset.
        const bool isNull = filter.op == FilterOperator::IsNull || filter.op == FilterOperator::Equal;
        const QString name = column.kind() == FieldKind::Lookup ? lookupKey(column) : SqlFieldName(column.fieldName());
        return QStringLiteral(" (") + name + (isNull ? QStringLiteral(" IS NULL)") : QStringLiteral(" IS NOT NULL)"));
    }

    // The value texts after the operator, with the closing parenthesis.
    static QString valuePart(FilterOperator op, const QStringList& texts)
    {
        // Example texts: a range gives "1 AND 9)", a list gives "(1,2,3))", and anything else
        // gives "7)".
        if (isRange(op))
            return texts.at(0) + QStringLiteral(" AND ") + texts.at(1) + QLatin1Char(')');
        if (isList(op))
            return QLatin1Char('(') + texts.join(QLatin1Char(',')) + QStringLiteral("))");
        return texts.first() + QLatin1Char(')');
    }

    QString timeOfDayItem(const FilterItem& filter, const QString& name) const
    {
        const std::optional<QStringList> texts = literals(filter, ValueKind::TimeOfDay, dialect_);
        if (!texts)
            return {};
        // CONVERT style 8 writes hh:mi:ss, and SUBSTRING keeps the first five characters, so the
        // column is compared as HH:mm text against the time literals.
        const QString subject = QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),") + name + QStringLiteral(",8),1,5)");
        const QString op = operatorText(filter.op, ValueKind::TimeOfDay);
        if (isRange(filter.op) || isList(filter.op))
            return subject + QLatin1Char(' ') + op + QLatin1Char(' ') + valuePart(filter.op, *texts);
        // Only the single-value form checks for an empty editor; a range or list holding '00:00'
        // is still compared.
        if (texts->first() == kEmptyTimeOfDay)
            return {};
        return subject + op + QLatin1Char(' ') + valuePart(filter.op, *texts);
    }

    // The lookup's key field of this dataset, checked.
    QString lookupKey(const Field& column) const
    {
        // A key text containing ';', or one not found in this dataset, cannot be filtered and
        // throws.
        if (column.keyField.contains(QLatin1Char(';')) || !dataSet_.findField(column.keyField))
            throw GridSqlError(QStringLiteral("Bu alana göre filtrelenemez: ") + column.fieldName());
        return SqlFieldName(column.keyField);
    }

    QString lookupItem(const FilterItem& filter, const Field& column) const
    {
        const QString key = lookupKey(column);
        const DataSet* source = column.lookupDataSet;
        const Field* sourceKey = source ? source->findField(column.lookupKeyField) : nullptr;
        const Field* result = source ? source->findField(column.lookupResultField) : nullptr;
        const QString table = source ? lookupTable(*source) : QString();
        // A missing source dataset, source key, result field or table name throws rather than
        // dropping the item.
        if (!sourceKey || !result || table.isEmpty())
            throw GridSqlError(QStringLiteral("Bu alana göre filtrelenemez: ") + column.fieldName());

        ValueKind kind = valueKind(*result);
        // Values matched inside the subquery use the date form rather than the time-of-day
        // substring.
        if (kind == ValueKind::TimeOfDay)
            kind = ValueKind::Date;
        QString op = operatorText(filter.op, kind);
        QString value;
        if (searchesByPrefix(filter, kind)) {
            op = excludesPrefix(filter.op) ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ");
            value = QuotedSql(prefixPattern(filter.values.first().toString())) + QLatin1Char(')');
        } else {
            const std::optional<QStringList> texts = literals(filter, kind, dialect_);
            if (!texts)
                return {};
            value = valuePart(filter.op, *texts);
        }
        // The result has the shape (key IN (SELECT sourceKey FROM table WHERE  (result LIKE
        // 'AHM%') )) : this dataset's key is matched against the source keys whose result field
        // passes the test.
        return QLatin1Char('(') + key + QStringLiteral(" IN (SELECT ") + SqlFieldName(sourceKey->fieldName())
             + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE  (") + SqlFieldName(result->fieldName())
             + QLatin1Char(' ') + op + QLatin1Char(' ') + value + QStringLiteral(" )) ");
    }

    static QString lookupTable(const DataSet& source)
    {
        if (const auto* framework = qobject_cast<const data::TDDSet*>(&source))
            return framework->TableNameFind();
        return source.updateTable();
    }

    const DataSet& dataSet_;
    SqlDialect dialect_;
};

} // namespace

QString GridFilterSql(const FilterList& root, const DataSet& dataSet, SqlDialect dialect)
{
    const QString text = Translator(dataSet, dialect).list(root);
    if (text.isEmpty())
        return {};
    // NOT is added once, around the whole root text; nested negated lists are joined like their
    // plain forms.
    if (root.boolOperator == FilterBoolOperator::NotAnd || root.boolOperator == FilterBoolOperator::NotOr)
        return QStringLiteral("NOT (") + text + QLatin1Char(')');
    return text;
}

QString LikeLiteralText(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    // Only [ is escaped, as [[], so that it matches itself in a SQL Server LIKE; % and _ pass
    // through and stay wildcards. Example: a[1] becomes a[[]1].
    for (const QChar c : text) {
        if (c == u'[')
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

QString SqlFieldName(const QString& name)
{
    // A name made of letters, digits and underscores that does not start with a digit passes as it
    // is. Any other name is bracketed with each ] doubled, so Oda No becomes [Oda No] and a]b
    // becomes [a]]b].
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString escaped = name;
    escaped.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + escaped + QLatin1Char(']');
}

} // namespace kb::grid
