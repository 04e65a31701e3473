#pragma once

#include "reports/DetailTemplate.h"

#include <QStringList>
#include <array>
#include <optional>

namespace kb::data {
class DataSet;
class Field;
} // namespace kb::data

namespace kb::reports {

// The settings a text report reads once, and what its file name decides.
struct TextReportContext {
    QString fileName;        // the template's file name, as given
    bool boldByFontField = false;
    int boldOnCode = 71;
    int boldOffCode = 72;
    bool rowCountLine = true;
    bool trialBalanceDifference = false;
    bool trialBalance = false;  // counts only three-character accounts
    bool yevdef = false;        // group headings without "Grup : "

    // Reads the settings of the parameter store.
    static TextReportContext read(const QString& fileName);
    bool hasExtension(const QString& extension) const;
};

// Expands one detail band: a line per row of the detail dataset with group and
// subgroup footers and headings, the separator, the grand total, the padding up
// to the minimum line count and the row count line.
class DetailBand {
public:
    DetailBand(TextReportContext& context, const DetailTemplate& band, data::DataSet* detail);

    // The produced lines, in order.
    QStringList expand();

private:
    using Totals = std::array<double, kMaxDetailColumns + 1>;
    enum class SubgroupMode { Normal, NoTotals, NoHeading };

    void resolveFields();
    QString boldOn() const;
    QString boldOff() const;
    QString rowLine();
    QString columnText(int m, const DetailColumn& column);
    QString fieldText(int m, const DetailColumn& column);
    void accumulate(int m, double value, bool intoSubgroup);
    void groupBreak(const QString& newKey);

    void groupFooter(const QString& newKey);
    void subgroupFooter(SubgroupMode mode);
    QString groupHeading(const QString& key) const;
    QString totalsLine(const Totals& totals, const Totals* less, double nudge) const;
    int totalDecimals(int m, const DetailColumn& column) const;
    void addSplit(const QString& line, qsizetype offset = 0, qsizetype secondPartLimit = -1);
    void finish();

    TextReportContext& context_;
    const DetailTemplate& band_;
    data::DataSet* detail_;
    QList<data::Field*> fields_;
    data::Field* fontField_ = nullptr;
    data::Field* codeField_ = nullptr;
    QStringList out_;

    Totals rowValues_{};   // this row's values, for computed columns
    Totals rowCounted_{};  // what this row added to the group and subgroup totals
    Totals subTotals_{};
    Totals groupTotals_{};
    Totals grandTotals_{};
    int reportRows_ = 0;
    int groupRows_ = 0;
    int subgroupRows_ = 0;
    std::optional<QString> groupKey_;
    std::optional<QString> subgroupKey_;
    std::optional<QString> currentSubgroupKey_;
    bool groupFooterThisRow_ = false;
};

} // namespace kb::reports
