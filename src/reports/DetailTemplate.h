#pragma once

#include "reports/FieldText.h"

#include <QList>
#include <QString>

namespace kb::reports {

// The most fields a detail line may hold: the totals are kept per column 1 to 200.
inline constexpr int kMaxDetailColumns = 200;

// One field of a detail line, read from its markers.
struct DetailColumn {
    enum class Computed { None, RowValue, RunningBalance };

    FieldSpan span;
    QString name;                   // dataset field (by name or ".n")
    QChar marker;                   // position 1, with "~" read as "+" and "|" as ">"
    Alignment alignment = Alignment::Left;
    int decimals = 0;               // of row values
    bool decimalsGiven = false;     // "~d" or "|d": the digit holds in total lines too
    Scaling scaling;
    bool groupKey = false;
    bool subgroupKey = false;
    bool rowNumber = false;
    bool debitCredit = false;       // "BA": " (B)", " (-)" or " (A)" after the value
    Computed computed = Computed::None;
    int x = 0;                      // operand columns of a computed column (0: none)
    int y = 0;
    QChar op;

    // "$", "+", "~" and the euro sign are totalled in footers and the grand total.
    bool totalled() const;
};

// A detail line as the band uses it: the line cut after "}" with "{" and "}"
// blanked, its columns in order, the minimum line count and the positions the
// footers need.
struct DetailTemplate {
    QString line;
    QList<DetailColumn> columns;
    int minimumLines = 0;
    qsizetype braceColumn = 0;   // 1-based column of "{"
    qsizetype splitAt = -1;      // index of é: each line is printed as two
    bool grouped = false;
    bool subgrouped = false;

    // Throws TextReportError for more than 200 fields, a "}" before the "{" or a
    // "[" without "]".
    static DetailTemplate parse(const QString& templateLine);
};

// A detail line holds both "{" and "}".
bool IsDetailLine(const QString& line);

} // namespace kb::reports
