/*
 * Keeps the grid's sort order as a list of field names with directions, changes it for each kind
 * of header click and turns it into ORDER BY text. sortPosition matches names without regard to
 * case, so clickSort finds a sort column however its name is spelled.
 */
#include "grid/GridSort.h"

#include "data/dataset/DataSet.h"
#include "grid/GridFilterSql.h"

namespace kb::grid {

int sortPosition(const SortOrder& order, const QString& fieldName)
{
    for (size_t at = 0; at < order.size(); ++at) {
        if (order[at].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(at);
    }
    return -1;
}

SortOrder clickSort(const SortOrder& order, const QString& fieldName, SortClick click)
{
    const int at = sortPosition(order, fieldName);
    SortOrder result = order;
    switch (click) {
    case SortClick::Remove:
        if (at >= 0)
            result.erase(result.begin() + at);
        break;
    case SortClick::Add:
        if (at >= 0)
            result[size_t(at)].descending = !result[size_t(at)].descending;
        else
            result.push_back({fieldName, false});
        break;
    case SortClick::Plain:
        // Example with order [A ascending, B descending]: a plain click on A gives [A descending],
        // on B gives [B ascending], and on C gives [C ascending].
        result = {{fieldName, at >= 0 && !order[size_t(at)].descending}};
        break;
    }
    return result;
}

QString GridSortSql(const SortOrder& order, const data::DataSet& dataSet)
{
    QString text;
    for (const SortColumn& column : order) {
        const data::Field* field = dataSet.findField(column.fieldName);
        if (!field)
            throw GridSqlError(QStringLiteral("Listede olmayan bir alana göre sıralanamaz: ") + column.fieldName);
        // Calculated, lookup and blob fields are skipped rather than rejected, so the text can be
        // empty even when columns sort; a comma goes only between written names.
        if (field->kind() != data::FieldKind::Data || field->isBlob())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(',');
        // The name comes from the dataset's field, so the SQL uses the field's own spelling rather
        // than the one in the sort column.
        text += SqlFieldName(field->fieldName());
        if (column.descending)
            text += QStringLiteral(" DESC");
    }
    return text;
}

} // namespace kb::grid
