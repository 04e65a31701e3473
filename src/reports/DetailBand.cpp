/*
 * Expands the detail band of a text report over a dataset. For each record, rowLine fills each
 * column's span of the template line, either from the record or from values computed earlier in
 * the same row. Along the way it adds to row, grand, group and subgroup totals indexed by column
 * number. When a group or subgroup key changes, the closed group's footer (totals and row count)
 * and the new heading are written before the row itself. After the last record, finish writes the
 * remaining footers, a rule of '=', the grand totals, blank padding and a row count line.
 * TextReportContext carries printer and report switches read once from parameters.
 */
#include "reports/DetailBand.h"

#include "data/ParameterStore.h"
#include "data/dataset/DataSet.h"
#include "reports/TextReportError.h"
#include "session/Messages.h"

#include <cmath>

namespace kb::reports {
namespace {

const QChar kEsc(27);
const QChar kEuro(0x20AC);

// Negative counts and lengths give an empty string instead of failing.
QString repeated(char c, qsizetype count) { return QString(qMax<qsizetype>(0, count), QLatin1Char(c)); }

QString cut(const QString& text, qsizetype length) { return text.left(qMax<qsizetype>(0, length)); }

bool switchOn(const QString& value) { return value == QLatin1String("1"); }

double operate(QChar op, double x, double y)
{
    switch (op.unicode()) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    // Division by zero and unknown operators both give 0.
    case '/': return y == 0 ? 0 : x / y;
    default: return 0;
    }
}

// e.g. 12.344 gives 12.34 and 12.346 gives 12.35.
double roundedToCents(double value) { return std::round(value * 100) / 100; }

// Trial balances count only their three-character accounts.
const QStringList kTrialBalanceTemplates = {
    QStringLiteral("FMIZAN.LST"),  QStringLiteral("FMIZAN0.LST"), QStringLiteral("FMIZAN1.LST"),
    QStringLiteral("FMIZANKUM0.LST"), QStringLiteral("FMIZAN2.LST"), QStringLiteral("FMIZAN3.LST"),
    QStringLiteral("FMIZANX.LST"), QStringLiteral("FMUHFISI.RPF"), QStringLiteral("YEVDEF.RPR")};
// Trial balances whose balance columns may come from debit minus credit.
const QStringList kBalanceDifferenceTemplates = {
    QStringLiteral("FMIZAN.LST"), QStringLiteral("FMIZAN2.LST"), QStringLiteral("FMIZANKUM0.LST"),
    QStringLiteral("FMIZAN3.LST"), QStringLiteral("FMIZANX.LST")};

} // namespace

TextReportContext TextReportContext::read(const QString& fileName)
{
    const QString printer = QStringLiteral("Printer");
    TextReportContext context;
    context.fileName = fileName;
    // The switches are on only for the exact text "1".
    context.boldByFontField = switchOn(GetStationParam(printer, QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0")));
    // Codes sent after ESC to start and stop bold output, read per station.
    context.boldOnCode = GetStationParam(printer, QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")).toInt();
    context.boldOffCode = GetStationParam(printer, QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"), QStringLiteral("72")).toInt();
    context.rowCountLine = switchOn(GetStationParam(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("1")));
    context.trialBalanceDifference = switchOn(
        GetParam(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"), QStringLiteral("0")));
    // A trial balance needs the whole file name to match one listed name, ignoring case. YEVDEF
    // only needs to appear somewhere in the name.
    context.trialBalance = kTrialBalanceTemplates.contains(fileName.toUpper());
    context.yevdef = fileName.toUpper().contains(QLatin1String("YEVDEF"));
    return context;
}

bool TextReportContext::hasExtension(const QString& extension) const
{
    // A substring test on the upper-cased name, so the extension must be given in upper case, and
    // it matches anywhere in the name.
    return fileName.toUpper().contains(extension);
}

DetailBand::DetailBand(TextReportContext& context, const DetailTemplate& band, data::DataSet* detail)
    : context_(context), band_(band), detail_(detail)
{
}

QStringList DetailBand::expand()
{
    out_.clear();
    // Without a dataset the result is empty: no footers and no totals.
    if (!detail_)
        return out_;
    detail_->first();
    bool firstRow = true;
    while (!detail_->eof()) {
        // Fields are looked up once, on the first record. An empty dataset never resolves them but
        // still gets the closing lines from finish.
        if (firstRow)
            resolveFields();
        firstRow = false;
        // Per-row values start at zero, so computed columns see 0 for columns not yet filled in
        // this row.
        rowValues_.fill(0);
        rowCounted_.fill(0);
        groupFooterThisRow_ = false;
        QString line = rowLine();
        // If rowLine already closed a group in this row, it closed the subgroup too, so only the
        // new subgroup heading is written here.
        if (band_.subgrouped && currentSubgroupKey_ != subgroupKey_) {
            subgroupFooter(groupFooterThisRow_ ? SubgroupMode::NoTotals : SubgroupMode::Normal);
            subgroupKey_ = currentSubgroupKey_;
        }
        qsizetype offset = 0;
        // The two inserted control characters move the split point right by two.
        if (context_.boldByFontField && fontField_ && fontField_->asString().trimmed() == QLatin1String("1")) {
            line = boldOn() + line + boldOff();
            offset = 2;
        }
        addSplit(line, offset);
        ++reportRows_;
        ++groupRows_;
        ++subgroupRows_;
        detail_->next();
    }
    finish();
    // The dataset is rewound so the caller finds it at its first record again.
    detail_->first();
    return out_;
}

QString DetailBand::boldOn() const { return QString(kEsc) + QChar(context_.boldOnCode); }

QString DetailBand::boldOff() const { return QString(kEsc) + QChar(context_.boldOffCode); }

void DetailBand::resolveFields()
{
    fields_.clear();
    for (const DetailColumn& column : band_.columns) {
        data::Field* field = nullptr;
        if (column.computed == DetailColumn::Computed::None && !column.rowNumber && !column.name.isEmpty()) {
            // Only plain field columns are looked up. Computed, row-number and unnamed columns
            // keep a null entry, so fields_ stays aligned with the columns.
            field = FindReportField(detail_, column.name);
            // Names of the third kind ("3...") are optional by convention and never ask.
            if (!field && !column.name.startsWith(QLatin1Char('3'))) {
                const QString question = column.name + Translated(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"));
                // Declining aborts the report; accepting leaves that column blank in every row.
                if (!AskYesNoCancel(question))
                    throw TextReportError(QStringLiteral("Field '%1' not found").arg(column.name));
            }
        }
        fields_.append(field);
    }
    // The optional "Font" and "KODU" fields drive bold rows and trial-balance counting.
    fontField_ = detail_->findField(QStringLiteral("Font"));
    codeField_ = detail_->findField(QStringLiteral("KODU"));
}

QString DetailBand::rowLine()
{
    QString line = band_.line;
    for (int index = 0; index < band_.columns.size(); ++index) {
        const DetailColumn& column = band_.columns.at(index);
        // m is the 1-based column number that indexes every totals array.
        const int m = index + 1;
        const QString text = columnText(m, column);
        // FitToWidth sizes the text to the span, so the line length never changes.
        line.replace(column.span.open, column.span.width(), FitToWidth(text, column.span.width(), column.alignment));
        // The group break is handled while the line is being built. Columns left of the key column
        // have already added this row's values by the time the footer is written.
        if (column.groupKey && groupKey_ != text)
            groupBreak(text);
        if (column.subgroupKey)
            currentSubgroupKey_ = text;
    }
    return line;
}

QString DetailBand::columnText(int m, const DetailColumn& column)
{
    if (column.rowNumber)
        return QString::number(reportRows_ + 1);
    double value = 0;
    switch (column.computed) {
    case DetailColumn::Computed::None:
        return fieldText(m, column);
    case DetailColumn::Computed::RowValue: {
        // x and y name earlier columns of this row, e.g. "+" on 100 and 25 gives 125.
        value = operate(column.op, rowValues_[column.x], rowValues_[column.y]);
        rowValues_[m] = value;
        grandTotals_[m] += value;
        // The group totals add the value as printed, to the cent.
        rowCounted_[m] = roundedToCents(value);
        groupTotals_[m] += rowCounted_[m];
        subTotals_[m] += rowCounted_[m];
        break;
    }
    case DetailColumn::Computed::RunningBalance: {
        const int x = column.x;
        const int y = column.y;
        // Uses the totals of the deepest level in use. e.g. with groups but no subgroups, group
        // totals of 1000 in x and 400 in y give 600.
        const Totals& level = band_.subgrouped ? subTotals_ : band_.grouped ? groupTotals_ : grandTotals_;
        value = level[x] - level[y];
        rowValues_[m] = rowValues_[x] - rowValues_[y];
        rowCounted_[m] = rowCounted_[x] - rowCounted_[y];
        // The column's slot at every level holds the same difference, so its totals lines print
        // the balance.
        grandTotals_[m] = grandTotals_[x] - grandTotals_[y];
        groupTotals_[m] = groupTotals_[x] - groupTotals_[y];
        subTotals_[m] = subTotals_[x] - subTotals_[y];
        break;
    }
    }
    QString text = FormatReportNumber(column.scaling.apply(value), 2);
    if (column.debitCredit)
        text += DebitCreditMark(value);
    return text;
}

QString DetailBand::fieldText(int m, const DetailColumn& column)
{
    const data::Field* field = fields_.at(m - 1);
    if (!field)
        return {};
    const db::FieldType type = field->dataType();
    // A date-time column whose name marks a time shows hours and minutes only.
    if (IsTimeName(column.name) && type == db::FieldType::DateTime)
        return HourMinuteText(*field);
    if (!IsDetailNumeric(type))
        return field->displayText();
    // A NULL amount prints as 0 and adds nothing.
    const double value = field->isNull() ? 0 : field->asFloat();
    // In a trial balance only records whose KODU is three characters long are counted. Other
    // records print but add nothing.
    const bool counted = !context_.trialBalance || (codeField_ && codeField_->asString().size() == 3);
    if (!field->isNull())
        accumulate(m, value, counted);
    // Currency fields always show two decimals, whatever the column asks.
    const int decimals = type == db::FieldType::Currency ? 2 : column.decimals;
    QString text = FormatReportNumber(column.scaling.apply(value), decimals);
    if (column.debitCredit)
        text += DebitCreditMark(value);
    return text;
}

void DetailBand::accumulate(int m, double value, bool counted)
{
    // The row value is kept even when it is not counted, so computed columns still see it.
    rowValues_[m] = value;
    if (!counted)
        return;
    rowCounted_[m] = value;
    grandTotals_[m] += value;
    groupTotals_[m] += value;
    // Trial balances leave subgroup totals untouched.
    if (!context_.trialBalance)
        subTotals_[m] += value;
}

void DetailBand::groupBreak(const QString& newKey)
{
    // The open subgroup is closed first, without a heading, since the group heading follows.
    if (band_.subgrouped && subgroupRows_ > 0)
        subgroupFooter(SubgroupMode::NoHeading);
    groupFooter(newKey);
    // Clearing the key makes the first row of the new group open a fresh subgroup.
    if (band_.subgrouped)
        subgroupKey_.reset();
    groupKey_ = newKey;
    groupFooterThisRow_ = true;
}

void DetailBand::groupFooter(const QString& newKey)
{
    const qsizetype length = band_.line.size();
    if (groupKey_) {
        // e.g. a split at 80 gives a blank followed by 79 underscores.
        const qsizetype underscores = band_.splitAt >= 0 ? band_.splitAt - 2 : length - 3;
        out_ << QLatin1Char(' ') + repeated('_', underscores) + QLatin1Char('_');
        // The current row's counted values are subtracted: they were already added to these totals
        // but belong to the next group. A nudge of 1e-11 is added to every total before
        // formatting.
        QString line = totalsLine(groupTotals_, &rowCounted_, 0.00000000001);
        // The first 12 characters become the row count, e.g. 7 rows give " Adet :    7".
        line.replace(0, 12, QStringLiteral(" Adet : ") + QString::asprintf("%4d", groupRows_));
        addSplit(line, 0, 255);
        out_ << QString();
    }
    // After the last record only the footer is written, with no new heading.
    if (!detail_->eof()) {
        const QString heading = groupHeading(newKey);
        out_ << heading;
        // For YEVDEF the dotted underline follows the key's visible length, leaving out any bold
        // codes in the heading.
        const qsizetype visible = context_.yevdef ? 1 + cut(newKey, length - 4).size() : heading.size();
        out_ << QLatin1Char(' ') + repeated('.', visible - 1);
    }
    // The new group starts with the current row's counted values.
    groupTotals_ = rowCounted_;
    groupRows_ = 0;
}

QString DetailBand::groupHeading(const QString& key) const
{
    const qsizetype length = band_.line.size();
    // e.g. key "ANKARA" gives " Grup : ANKARA". The key is cut to 12 characters less than the
    // template line.
    if (!context_.yevdef)
        return QStringLiteral(" Grup : ") + cut(key, length - 12);
    const QString heading = QLatin1Char(' ') + cut(key, length - 4);
    if (!context_.boldByFontField)
        return heading;
    return boldOn() + heading + boldOff();
}

void DetailBand::subgroupFooter(SubgroupMode mode)
{
    const qsizetype length = band_.line.size();
    // NoTotals writes only the new heading, NoHeading only the totals, and Normal both.
    if (subgroupKey_ && mode != SubgroupMode::NoTotals) {
        out_ << QStringLiteral("   ") + repeated('.', length - 5) + QLatin1Char('.');
        QString line = totalsLine(subTotals_, &rowCounted_, 0.00000000001);
        line.replace(0, 12, QStringLiteral("   Adet:") + QString::asprintf("%4d", subgroupRows_));
        addSplit(line, 0, 255);
        out_ << QString();
    }
    // The heading is padded with dots to one less than the template line's length.
    if (!detail_->eof() && mode != SubgroupMode::NoHeading)
        out_ << (QStringLiteral("   Alt Grup : ") + cut(currentSubgroupKey_.value_or(QString()), length - 12))
                    .leftJustified(length - 1, QLatin1Char('.'));
    subTotals_ = rowCounted_;
    subgroupRows_ = 0;
}

int DetailBand::totalDecimals(int m, const DetailColumn& column) const
{
    // Explicit decimals in the template win. Otherwise columns marked '$' or with the euro sign,
    // currency fields and computed debit/credit columns get 2, and everything else 0.
    if (column.decimalsGiven)
        return column.decimals;
    const data::Field* field = fields_.value(m - 1);
    if (column.marker == QLatin1Char('$') || column.marker == kEuro
        || (field && field->dataType() == db::FieldType::Currency)
        || (column.computed != DetailColumn::Computed::None && column.debitCredit))
        return 2;
    return 0;
}

QString DetailBand::totalsLine(const Totals& totals, const Totals* less, double nudge) const
{
    QString line = band_.line;
    for (int index = 0; index < band_.columns.size(); ++index) {
        const DetailColumn& column = band_.columns.at(index);
        const int m = index + 1;
        QString text;
        // Columns that are not totalled are blanked, so only totals remain on the line.
        if (column.totalled()) {
            const double value = totals[m] - (less ? (*less)[m] : 0) + nudge;
            text = FormatReportNumber(column.scaling.apply(value), totalDecimals(m, column));
            if (column.computed != DetailColumn::Computed::None && column.debitCredit)
                text += DebitCreditMark(value);
        }
        line.replace(column.span.open, column.span.width(), FitToWidth(text, column.span.width(), column.alignment));
    }
    return line;
}

void DetailBand::addSplit(const QString& line, qsizetype offset, qsizetype secondPartLimit)
{
    if (band_.splitAt < 0) {
        out_ << line;
        return;
    }
    // e.g. a split at 80 with offset 2 writes characters 0 to 81, then everything from 83 on,
    // dropping the character at 82. secondPartLimit caps the second part.
    const qsizetype at = band_.splitAt + offset;
    out_ << line.left(at);
    out_ << (secondPartLimit >= 0 ? line.mid(at + 1, secondPartLimit) : line.mid(at + 1));
}

void DetailBand::finish()
{
    // Zeroing the row values makes the final footers subtract nothing from their totals.
    rowValues_.fill(0);
    rowCounted_.fill(0);
    if (band_.subgrouped && subgroupRows_ > 0)
        subgroupFooter(SubgroupMode::Normal);
    // An empty key with the dataset at its end writes only the last group's footer.
    groupFooter(QString());

    const qsizetype length = band_.line.size();
    const QString rule = band_.splitAt >= 0
                             ? repeated('=', band_.splitAt - 1)
                             : repeated(' ', band_.braceColumn - 1) + repeated('=', length - 2 - (band_.braceColumn - 1));
    out_ << QLatin1Char(' ') + rule + QLatin1Char('=');

    if (context_.trialBalanceDifference && kBalanceDifferenceTemplates.contains(context_.fileName.toUpper())) {
        // e.g. debit 500 in column 3 and credit 200 in column 4 give a balance of 300 in column 5
        // and 0 in column 6.
        grandTotals_[5] = qMax(0.0, grandTotals_[3] - grandTotals_[4]);
        grandTotals_[6] = qMax(0.0, grandTotals_[4] - grandTotals_[3]);
    }
    // Grand totals get no nudge and have nothing subtracted.
    addSplit(totalsLine(grandTotals_, nullptr, 0));

    // e.g. 3 records with a minimum of 10 lines add 7 blank lines.
    for (int line = reportRows_; line < band_.minimumLines; ++line)
        out_ << QString();

    // Skipped for file names containing ".RPF".
    if (context_.rowCountLine && !context_.hasExtension(QStringLiteral(".RPF")))
        out_ << QStringLiteral(" ") << QStringLiteral(" _______________")
             << Translated(QStringLiteral(" Listelenen")) + QString::asprintf("%5d", reportRows_);
}

} // namespace kb::reports
