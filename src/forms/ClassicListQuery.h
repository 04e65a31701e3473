#pragma once

#include "data/SqlLiterals.h"
#include "db/FieldType.h"

#include <QString>
#include <optional>
#include <vector>

namespace kb::forms {

// The list SELECT of the classic grid form: a filter box above each list
// column, the tab filter, the extra condition and the row limit. Every value
// typed into a box reaches SQL typed (a number read as a number, a date
// written as a date) or quoted.

// A lookup column searches its lookup table and keeps the rows whose key is
// among those found.
struct LookupSource {
    QString keyFields;        // the list's fields holding the key
    QString table;            // the lookup table
    QString lookupKeyFields;  // its key fields
    QString resultField;      // the field shown, searched by the box
};

struct FilterBox {
    QString fieldName;
    db::FieldType type = db::FieldType::String;
    QString text;
    std::optional<LookupSource> lookup;
};

struct FilterBoxRules {
    SqlDialect dialect = SqlDialect::SqlServer;
    // The date filter's field when it also holds a time: its day is compared.
    QString dateFieldWithTime;
    // "Onburo" / "Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara" on and a
    // MADI2 field in the list: a MADI1 box searches both names.
    bool searchBothNames = false;
    // The day a short date ("5.3") or a time ("14:30") belongs to.
    QDate today;
};

// The condition of one box; empty when the box adds none (empty, or a text
// that does not read as its field's type).
QString FilterBoxCondition(const FilterBox& box, const FilterBoxRules& rules);
// The conditions of all boxes in column order, joined by " AND ".
QString FilterBoxesCondition(const std::vector<FilterBox>& boxes, const FilterBoxRules& rules);

struct ClassicListSelect {
    QString table;
    QString columns;         // empty: "*"
    bool distinct = false;
    QString filter;          // the dataset's own condition
    QString tabFilter;
    QString extraCondition;  // the extra condition behind its password
    QString sortColumn;      // the clicked titles ("HESAPKODU" sorts by "KODU"); else Order
    QString order;
    QString rowLimit;        // the program-wide row limit; empty: none
};

// The SELECT: no row limit while any box adds a condition.
QString ClassicListSql(const ClassicListSelect& list, const QString& boxConditions);

// "Toplam : 12 Kayıt", or, when the limit cut the list, the hint to filter
// with "%" (English texts when English is on).
QString ClassicRowCounterText(int count, const QString& rowLimit, bool english);

} // namespace kb::forms
