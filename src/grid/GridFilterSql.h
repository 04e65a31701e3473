#pragma once

#include "core/UserError.h"

#include "data/SqlLiterals.h"
#include "grid/GridFilter.h"

#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb::grid {

// A grid filter or sort that cannot become SQL: a column the list dataset
// does not have, or one that is not read from its table. The text is meant
// for the person at the desk.
class GridSqlError : public UserError {
public:
    using UserError::UserError;
};

// The SQL condition for the grid's filter on the list dataset, run on the
// server in place of filtering in memory; empty for an empty filter.
//
// Text comparisons search by prefix: an equal or like value V becomes
// LIKE 'V%' (not equal and not like become NOT LIKE); the value's own % and _
// are wildcards and a value ending in % gets no second one, while [ is
// escaped so that it is found as typed. Every value is written as a literal of its
// column's type: texts and whole numbers quoted, floating numbers and money
// plain with a "." point, booleans '0' and '1' ('-1' for Jet), dates through DateSql, a column
// shown as "HH:MM" by its time of day through TimeSql. A value that is not of
// its column's type (a date filter that is no date) adds no condition. Field
// names come only from the dataset; any other name throws GridSqlError.
QString GridFilterSql(const FilterList& root, const data::DataSet& dataSet,
                      SqlDialect dialect = CurrentSqlDialect());

// A LIKE pattern of the user's Text: % and _ stay wildcards, [ is escaped in
// the bracket form both SQL Server and Jet read.
QString LikeLiteralText(const QString& text);

// A field name as written into a statement: as it stands when it is a plain
// name, else in brackets (with "]" doubled).
QString SqlFieldName(const QString& name);

} // namespace kb::grid
