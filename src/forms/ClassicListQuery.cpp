/*
 * Builds SQL text for the classic list form. Each filter box's typed text becomes a WHERE
 * condition for its column, the boxes are joined with AND, and ClassicListSql combines them with
 * the list's fixed filters, row limit and sort order into one SELECT. A box text may start with a
 * comparison operator. The column's type then decides whether the rest is read as an integer, a
 * date or time, or text. Boxes on a lookup field search the lookup table through a subquery, and a
 * text that cannot be read gives no condition rather than an error.
 */
#include "forms/ClassicListQuery.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace kb::forms {
namespace {

using db::FieldType;

struct Operator {
    QString sql;   // with its blanks: " >= "
    QString rest;  // the text without it
    // Set when the text began with an operator, which turns a text search into an exact
    // comparison.
    bool typed = false;
};

Operator takeOperator(const QString& text)
{
    // Two-character operators are tried first, so ">=5" is not read as ">" with the rest "=5".
    for (const char* two : {">=", "<=", "<>"})
        if (text.startsWith(QLatin1String(two)))
            return {QLatin1Char(' ') + QLatin1String(two) + QLatin1Char(' '), text.mid(2).trimmed(), true};
    // For example, "> 12" gives sql " > " and rest "12", while "ABC" gives " = " with the whole
    // text and typed false.
    if (!text.isEmpty() && QStringLiteral("<=>").contains(text.at(0)))
        return {QLatin1Char(' ') + text.at(0) + QLatin1Char(' '), text.mid(1).trimmed(), true};
    return {QStringLiteral(" = "), text, false};
}

QString columnName(const FilterBox& box)
{
    const QString name = box.lookup ? box.lookup->resultField : box.fieldName;
    // HESAPKODU is filtered through the column KODU, which ClassicListSql also uses for sorting.
    return name.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0 ? QStringLiteral("KODU") : name;
}

std::optional<QDateTime> readMoment(const QString& text, const QDate& today)
{
    // Texts under six characters are either a time today ("9:30") or a day and month in the
    // current year ("3.12" gives 3 December); longer texts are full dates, tried in the listed
    // formats in order.
    if (text.size() < 6) {
        const QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
        if (time.isValid())
            return QDateTime(today, time);
        const QDate day = QDate::fromString(text + QLatin1Char('.') + QString::number(today.year()), QStringLiteral("d.M.yyyy"));
        if (day.isValid())
            return day.startOfDay();
        return std::nullopt;
    }
    for (const char* format : {"d.M.yyyy", "d.M.yy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate day = QDate::fromString(text, QString::fromLatin1(format));
        if (day.isValid())
            return day.startOfDay();
    }
    return std::nullopt;
}

QString dateCondition(const QString& column, const Operator& op, const FilterBox& box, const FilterBoxRules& rules)
{
    const std::optional<QDateTime> moment = readMoment(op.rest, rules.today);
    if (!moment)
        return {};
    // Short texts compare against a quoted literal in month.day.year hour:minute order rather than
    // DateSql, so the time part is kept.
    if (op.rest.size() < 6)
        return QLatin1Char('[') + column + QStringLiteral("] ") + op.sql + QLatin1Char('\'')
             + moment->toString(QStringLiteral("MM.dd.yyyy HH:mm")) + QLatin1Char('\'');
    // For the date field that is set up as carrying a time, the column is cut to its date before
    // comparing, so equality with a day matches any time on that day: Jet takes the integer part,
    // and the other dialect keeps the first ten characters of the style 126 text.
    if (!rules.dateFieldWithTime.isEmpty() && box.fieldName.compare(rules.dateFieldWithTime, Qt::CaseInsensitive) == 0) {
        if (rules.dialect == SqlDialect::Jet)
            return QStringLiteral("CDate(Int([") + column + QStringLiteral("])) ") + op.sql + DateSql(*moment, rules.dialect);
        return QStringLiteral("CAST(CONVERT(NVARCHAR(10),[") + column + QStringLiteral("],126) AS DATETIME) ") + op.sql
             + DateSql(*moment, rules.dialect);
    }
    return QLatin1Char('[') + column + QStringLiteral("] ") + op.sql + DateSql(*moment, rules.dialect);
}

QString plainCondition(const FilterBox& box, const FilterBoxRules& rules)
{
    const Operator op = takeOperator(box.text.trimmed());
    if (op.rest.isEmpty())
        return {};
    const QString column = columnName(box);
    // A lookup box compares its text with the lookup's result column as text, whatever the box's
    // own type.
    const FieldType type = box.lookup ? FieldType::String : box.type;
    if (db::isNumeric(type)) {
        bool whole = false;
        const qlonglong number = op.rest.toLongLong(&whole);
        // Only whole numbers count, so "12.5" or "abc" give no condition.
        if (!whole)
            return {};
        return QLatin1Char('[') + column + QStringLiteral("] ") + op.sql + QString::number(number);
    }
    if (type == FieldType::DateTime)
        return dateCondition(column, op, box, rules);
    // With an operator, the text is compared exactly: "=ABC" finds only ABC, while "ABC" alone
    // does a prefix search.
    if (op.typed)
        return QLatin1Char('[') + column + QStringLiteral("] ") + op.sql + QuotedSql(op.rest);
    // With searchBothNames, a box on MADI1 matches its text anywhere within either MADI1 or MADI2.
    if (rules.searchBothNames && column.compare(QLatin1String("MADI1"), Qt::CaseInsensitive) == 0) {
        const QString pattern = QuotedSql(QLatin1Char('%') + op.rest + QLatin1Char('%'));
        return QStringLiteral("(MADI1 LIKE ") + pattern + QStringLiteral(" OR MADI2 LIKE ") + pattern + QLatin1Char(')');
    }
    return QLatin1Char('[') + column + QStringLiteral("]  LIKE ") + QuotedSql(op.rest + QLatin1Char('%'));
}

void addPart(QStringList& parts, const QString& part)
{
    // Blank parts are skipped, so joining never leaves an empty term between two ANDs.
    if (!part.trimmed().isEmpty())
        parts.append(part);
}

} // namespace

QString FilterBoxCondition(const FilterBox& box, const FilterBoxRules& rules)
{
    const QString condition = plainCondition(box, rules);
    // An empty condition stays empty even for a lookup box, so no subquery with an empty WHERE is
    // built.
    if (condition.isEmpty() || !box.lookup)
        return condition;
    return QLatin1Char('(') + box.lookup->keyFields + QStringLiteral(" IN (SELECT ") + box.lookup->lookupKeyFields
         + QStringLiteral(" FROM ") + box.lookup->table + QStringLiteral(" WHERE ") + condition + QStringLiteral("))");
}

QString FilterBoxesCondition(const std::vector<FilterBox>& boxes, const FilterBoxRules& rules)
{
    QStringList conditions;
    for (const FilterBox& box : boxes)
        addPart(conditions, FilterBoxCondition(box, rules));
    return conditions.join(QStringLiteral(" AND "));
}

QString ClassicListSql(const ClassicListSelect& list, const QString& boxConditions)
{
    QStringList where;
    addPart(where, list.filter);
    addPart(where, boxConditions);
    addPart(where, list.tabFilter);
    addPart(where, list.extraCondition);
    // The row limit applies only while no filter box is in use, so a filtered list returns all its
    // matches; rowLimit "100" with no box conditions gives "SELECT TOP 100 * FROM [T]".
    const bool limited = boxConditions.trimmed().isEmpty() && !list.rowLimit.trimmed().isEmpty();
    QString sql = list.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (limited)
        sql += QStringLiteral("TOP ") + list.rowLimit.trimmed() + QLatin1Char(' ');
    sql += (list.columns.trimmed().isEmpty() ? QStringLiteral("*") : list.columns) + QStringLiteral(" FROM [") + list.table
         + QLatin1Char(']');
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // As in the filter boxes, an account code column sorts by the code it shows.
    QString sortColumn = list.sortColumn;
    sortColumn.replace(QRegularExpression(QStringLiteral("\\bHESAPKODU\\b"), QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("KODU"));
    // A sort column, when set, takes the place of the list's default order.
    const QString order = sortColumn.isEmpty() ? list.order : sortColumn;
    if (!order.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

QString ClassicRowCounterText(int count, const QString& rowLimit, bool english)
{
    // A count equal to the limit is read as a list that was cut off, and the hint to filter with %
    // is shown; a table holding exactly that many rows also gets the hint.
    if (!rowLimit.isEmpty() && QString::number(count) == rowLimit.trimmed())
        return QStringLiteral("İlk ") + rowLimit.trimmed() + QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
    if (english)
        return QStringLiteral("Total : ") + QString::number(count) + QStringLiteral(" Records");
    return QStringLiteral("Toplam : ") + QString::number(count) + QStringLiteral(" Kayıt");
}

} // namespace kb::forms
