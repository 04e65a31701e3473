/*
 * Turns a query report's statement and the person's filter choices into the statement to run.
 * Field names, and whether each is a date or a number, come from the template's bracketed spans.
 * ApplyQueryReportFilter checks access and builds one condition per filled filter row, writing the
 * values as typed SQL literals. It then appends the extra condition, inserts the result after
 * every WHERE, and applies grouping and sorting; grouping also marks a break in the template.
 * Names are checked against a plain identifier pattern and resolved through the statement's AS
 * aliases.
 */
#include "reports/QueryReportFilter.h"

#include "reports/TextReportError.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"

#include <QLocale>
#include <QRegularExpression>

namespace kb::reports {
namespace {

// A detail line holds both braces; group breaks and the default field list look only at these
// lines.
bool isDetailLine(const QString& line) { return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}')); }

// A field span of a template line: where its text starts, its field name
// and its type tag (":D" date, ":N" number). The name loses the marks of the
// first position (with the decimals digit after "~" and "|"), blanks and the
// tag; it is empty for row numbers and computed columns, which are no fields.
struct SpanField {
    qsizetype textStart = 0;
    QString name;
    QChar tag;
};

SpanField spanField(qsizetype textStart, QString text)
{
    SpanField span{textStart, {}, {}};
    // A span holding "#" or "&" gives an empty name.
    if (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('&')))
        return span;
    text = text.trimmed();
    // "~2TUTAR" and "|3TUTAR" lose the mark and one decimals digit. After that, one of "$", "%",
    // ":" or "_" is dropped from the front.
    if (!text.isEmpty() && (text.front() == QLatin1Char('~') || text.front() == QLatin1Char('|'))) {
        text.remove(0, 1);
        if (!text.isEmpty() && text.front().isDigit())
            text.remove(0, 1);
    }
    if (!text.isEmpty() && QStringLiteral("$%:_").contains(text.front()))
        text.remove(0, 1);
    // The remaining marks and blanks are removed wherever they stand in the name.
    static const QRegularExpression marks(QStringLiteral("[~>+^\\[\\] ]"));
    text.remove(marks);
    const qsizetype tag = text.indexOf(QLatin1Char(':'));
    // The letter after the first colon is the tag, upper-cased, and both go: "TARIH:d" gives the
    // name "TARIH" and the tag "D". A colon at the very end gives no tag.
    if (tag >= 0) {
        if (tag + 1 < text.size())
            span.tag = text.at(tag + 1).toUpper();
        text.remove(tag, 2);
    }
    span.name = text;
    return span;
}

QList<SpanField> spanFields(const QString& line)
{
    QList<SpanField> fields;
    // Each "[" up to the next "]" is one span. The search restarts after that "]", so a "[" inside
    // a span starts nothing, and an unclosed "[" ends the scan.
    for (qsizetype open = line.indexOf(QLatin1Char('[')); open >= 0; open = line.indexOf(QLatin1Char('['), open + 1)) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        fields.append(spanField(open + 1, line.mid(open + 1, close - open - 1)));
        open = close;
    }
    return fields;
}

// A field counts as tagged when any span on any line names it, case-insensitively, with that tag.
bool hasTypeTag(const QStringList& templateLines, const QString& field, QChar tag)
{
    for (const QString& line : templateLines)
        for (const SpanField& span : spanFields(line))
            if (span.tag == tag && span.name.compare(field, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

const QRegularExpression& columnName()
{
    // A letter or underscore, then letters, digits, underscores and dots: "F.TUTAR" passes, while
    // "TUTAR)" and "1X" do not.
    static const QRegularExpression name(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return name;
}

QString checkedColumnName(const QString& field)
{
    // Filter, group and sort names go into the statement as written, so anything that is not a
    // plain column name is refused.
    if (!IsColumnName(field))
        throw TextReportError(QLatin1Char('\'') + field + QStringLiteral("' is not a column name"));
    return field;
}

QString dateValue(const QString& value, SqlDialect dialect)
{
    // "BUGUN" passes unchanged and is later replaced by the program date.
    if (value == QLatin1String("BUGUN"))
        return value;
    const std::optional<QDate> date = ReadFilterDate(value);
    if (!date)
        throw TextReportError(QLatin1Char('\'') + value + QStringLiteral("' is not a valid date"));
    return DateSql(*date, dialect);
}

QString numberValue(const QString& value)
{
    bool isNumber = false;
    // A comma counts as the decimal point: "12,5" gives 12.5.
    const double number = QString(value).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&isNumber);
    if (!isNumber)
        throw TextReportError(QLatin1Char('\'') + value + QStringLiteral("' is not a valid floating point value"));
    return FloatSql(number);
}

// Later the whole statement has its double quotes turned into apostrophes
// and "BUGUN" into the program date; a value's own double quotes become
// apostrophes first, and its "BUGUN" is written as two joined texts, so that
// both stay inside its literal.
QString textValue(const QString& value, SqlDialect dialect)
{
    // Jet joins texts with "&" and the other dialects with "+", so a "BUGUN" inside a value ends
    // up as the two literals "BU" and "GUN" joined.
    const QString join = dialect == SqlDialect::Jet ? QStringLiteral("' & '") : QStringLiteral("' + '");
    return QuotedSql(QString(value).replace(QLatin1Char('"'), QLatin1Char('\'')))
        .replace(QStringLiteral("BUGUN"), QStringLiteral("BU") + join + QStringLiteral("GUN"));
}

QString typedValue(const QString& value, const QStringList& templateLines, const QString& field, SqlDialect dialect)
{
    // The date tag is checked first, so a field tagged both :D and :N is a date; an untagged field
    // is text.
    if (IsDateField(templateLines, field))
        return dateValue(value, dialect);
    if (IsNumberField(templateLines, field))
        return numberValue(value);
    return textValue(value, dialect);
}

QString rowCondition(const FilterRow& row, const QString& sql, const QStringList& templateLines, SqlDialect dialect)
{
    const QString expression = ColumnExpression(sql, checkedColumnName(row.field));
    // Both bounds give BETWEEN, only the first gives >=, and only the last gives <=; the caller
    // skips rows with neither bound.
    if (!row.first.isEmpty() && !row.last.isEmpty())
        return expression + QStringLiteral("   BETWEEN ") + typedValue(row.first, templateLines, row.field, dialect)
               + QStringLiteral(" AND ") + typedValue(row.last, templateLines, row.field, dialect) + QStringLiteral("  ");
    if (!row.first.isEmpty())
        return expression + QStringLiteral("   >= ") + typedValue(row.first, templateLines, row.field, dialect) + QStringLiteral("  ");
    return expression + QStringLiteral("   <= ") + typedValue(row.last, templateLines, row.field, dialect) + QStringLiteral("  ");
}

void refuseForbiddenTables(const QString& text)
{
    const QString upper = text.toUpper();
    // Any text holding USER or CONFIG, in any case and even inside a longer word, is refused.
    if (upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG")))
        throw TextReportError(QStringLiteral("Bu tablolarla rapor alinamaz"));
}

// The extra condition is typed by the person: one condition, never another
// statement or a comment that hides the rest of the report's own statement.
QString checkedExtraCondition(const QString& extra)
{
    if (extra.contains(QLatin1Char(';')) || extra.contains(QLatin1String("--")) || extra.contains(QLatin1String("/*")))
        throw TextReportError(QStringLiteral("Ek Koşullar: ';', '--' and '/*' are not allowed in a condition"));
    return extra;
}

// Without row conditions before it, the extra condition's own leading AND or OR has nothing to join.
QString withoutLeadingJoin(const QString& extra)
{
    // One leading AND or OR word is stripped with its blanks: " or X=1" gives "X=1".
    static const QRegularExpression join(QStringLiteral("^\\s*(AND|OR)\\b\\s*"), QRegularExpression::CaseInsensitiveOption);
    return QString(extra).remove(join);
}

// The template's last detail line with its group break on the field.
QStringList withGroupBreak(QStringList lines, const QString& field)
{
    // Only the last detail line changes. Its old "^" is removed and a new one is put at the text
    // start of the first span naming the field; when no span does, the line is left without a
    // break.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!isDetailLine(lines[i]))
            continue;
        QString line = lines[i];
        const qsizetype oldBreak = line.indexOf(QLatin1Char('^'));
        if (oldBreak >= 0)
            line.remove(oldBreak, 1);
        for (const SpanField& span : spanFields(line))
            if (span.name.compare(field, Qt::CaseInsensitive) == 0) {
                line.insert(span.textStart, QLatin1Char('^'));
                break;
            }
        lines[i] = line;
        break;
    }
    return lines;
}

QString sortWithGroup(const QString& sort, const QString& group)
{
    // An empty sort becomes the group field, and a sort that already holds the group text, in any
    // case, is kept. Otherwise the group leads: "ODA" with "TARIH" gives "ODA,TARIH".
    if (sort.trimmed().isEmpty())
        return group;
    if (sort.contains(group, Qt::CaseInsensitive))
        return sort;
    return group + QLatin1Char(',') + sort;
}

// Each part of the sort is a column (optionally ASC or DESC), resolved through its alias.
QString resolvedSort(const QString& sql, const QString& sort)
{
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    // "tarih desc, ad" gives TARIH's expression with " DESC", then AD's expression. Every part
    // must be a column name, so expressions or empty parts are refused.
    for (QString part : sort.split(QLatin1Char(','))) {
        part = part.trimmed();
        const QRegularExpressionMatch match = direction.match(part);
        const QString suffix = match.hasMatch() ? QLatin1Char(' ') + match.captured(1).toUpper() : QString();
        const QString column = match.hasMatch() ? part.left(match.capturedStart()) : part;
        parts << ColumnExpression(sql, checkedColumnName(column)) + suffix;
    }
    return parts.join(QLatin1Char(','));
}

QString withSort(QString sql, const QString& sort)
{
    // The last ORDER BY and everything after it are dropped before the new order is appended.
    const qsizetype orderBy = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    if (orderBy >= 0)
        sql.truncate(orderBy);
    return sql.trimmed() + QStringLiteral(" ORDER BY ") + resolvedSort(sql, sort);
}

} // namespace

bool IsColumnName(const QString& text) { return columnName().match(text).hasMatch(); }

// Gives the distinct named fields in order of first appearance, compared case-sensitively; with
// everyLine false, only detail lines are read.
QStringList FilterFields(const QStringList& templateLines, bool everyLine)
{
    QStringList fields;
    for (const QString& line : templateLines) {
        if (!everyLine && !isDetailLine(line))
            continue;
        for (const SpanField& span : spanFields(line))
            if (!span.name.isEmpty() && !fields.contains(span.name))
                fields << span.name;
    }
    return fields;
}

QString QueryReportTitle(const QStringList& templateLines)
{
    // The last line holding any of these words, trimmed, becomes the title; the title is empty
    // when no line does.
    static const QStringList words = {QStringLiteral("LİSTESİ"), QStringLiteral("R A P O R U"), QStringLiteral("RAPORU"),
                                      QStringLiteral("L İ S T E S İ"), QStringLiteral("L I S T"), QStringLiteral("LIST"),
                                      QStringLiteral("R E P O R T"), QStringLiteral("REPORT")};
    QString title;
    for (const QString& line : templateLines) {
        const QString upper = line.toUpper();
        for (const QString& word : words)
            if (upper.contains(word)) {
                title = line.trimmed();
                break;
            }
    }
    return title;
}

bool IsDateField(const QStringList& templateLines, const QString& field)
{
    return hasTypeTag(templateLines, field, QLatin1Char('D'));
}

bool IsNumberField(const QStringList& templateLines, const QString& field)
{
    return hasTypeTag(templateLines, field, QLatin1Char('N'));
}

QString ColumnExpression(const QString& sql, const QString& field)
{
    // Matches "AS field" not followed by a word character, case-insensitively.
    const QRegularExpression alias(QStringLiteral("\\bAS\\s+") + QRegularExpression::escape(field) + QStringLiteral("(?![\\w])"),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = alias.match(sql);
    if (!match.hasMatch())
        return field;
    const qsizetype at = match.capturedStart();
    // The expression starts after the later of the nearest comma and the nearest SELECT before the
    // alias. In "SELECT A.X AS Y, SUM(B) AS T", T gives "SUM(B)" and Y gives "A.X".
    const qsizetype comma = sql.lastIndexOf(QLatin1Char(','), at - 1);
    const qsizetype select = sql.lastIndexOf(QLatin1String("SELECT"), at - 1, Qt::CaseInsensitive);
    const qsizetype start = std::max(comma + 1, select >= 0 ? select + 6 : qsizetype(0));
    QString expression = sql.mid(start, at - start);
    static const QRegularExpression leading(QStringLiteral("^\\s*(DISTINCT\\s+)?(TOP\\s+\\d+\\s+)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    // DISTINCT and TOP n are dropped only from the first column's expression.
    if (select >= 0 && start == select + 6)
        expression.remove(leading);
    // All blanks are removed; an empty result falls back to the field itself.
    expression.remove(QLatin1Char(' '));
    return expression.isEmpty() ? field : expression;
}

std::optional<QDate> ReadFilterDate(const QString& text)
{
    // Formats are tried in order and the first valid reading wins. The list is built once, with
    // the system's short date format first.
    static const QStringList formats = {QLocale::system().dateFormat(QLocale::ShortFormat),
                                        QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("dd/MM/yyyy"),
                                        QStringLiteral("d/M/yyyy"),   QStringLiteral("dd-MM-yyyy"), QStringLiteral("yyyy-MM-dd"),
                                        QStringLiteral("dd.MM.yy"),   QStringLiteral("d.M.yy")};
    const QString trimmed = text.trimmed();
    for (const QString& format : formats) {
        QDate date = QDate::fromString(trimmed, format);
        if (date.isValid()) {
            // Two-digit years are read in this century and the second half of the last.
            if (!format.contains(QLatin1String("yyyy")) && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return std::nullopt;
}

QString InsertAfterEveryWhere(const QString& sql, const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return sql;
    // The person's conditions in parentheses, so that an OR among them
    // cannot loosen the report's own conditions.
    const QString insertion = QLatin1Char('(') + condition.trimmed() + QStringLiteral(") AND ");
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    // The WHERE ends are collected last first, so each insertion leaves the positions still to be
    // used where they were.
    QList<qsizetype> ends;
    for (QRegularExpressionMatchIterator it = where.globalMatch(sql); it.hasNext();)
        ends.prepend(it.next().capturedEnd());
    QString result = sql;
    for (const qsizetype end : ends) {
        // After a blank the insertion goes past it; otherwise a blank is added first. "WHERE X=1"
        // with "A=2" gives "WHERE (A=2) AND X=1", and a statement without WHERE comes back
        // unchanged.
        const bool blankFollows = end < result.size() && result.at(end).isSpace();
        result.insert(blankFollows ? end + 1 : end, blankFollows ? insertion : QLatin1Char(' ') + insertion);
    }
    return result;
}

void CheckQueryReportAccess(const QString& sql)
{
    refuseForbiddenTables(sql);
    const QString group = FSDM ? FSDM->UserGroup : QString();
    // FOLYO or DEPISL needs the group's "Folyo Islem Listesi" right, and GYR needs the "Gunluk
    // Yonetim Raporu" right. These matches are case-sensitive.
    if ((sql.contains(QLatin1String("FOLYO")) || sql.contains(QLatin1String("DEPISL")))
        && !users::HasListRight(group, QStringLiteral("Folyo Islem Listesi")))
        throw TextReportError(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
    if (sql.contains(QLatin1String("GYR")) && !users::HasListRight(group, QStringLiteral("Gunluk Yonetim Raporu")))
        throw TextReportError(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
}

FilteredQueryReport ApplyQueryReportFilter(const QString& sql, const QStringList& templateLines,
                                           const QueryReportFilter& filter, SqlDialect dialect)
{
    // The extra condition may name tables too: it answers to the same rules.
    CheckQueryReportAccess(sql + QLatin1Char(' ') + filter.extraCondition);
    FilteredQueryReport result;
    result.templateLines = templateLines;
    QString condition;
    for (const FilterRow& row : filter.rows) {
        // A row without a field, or without either bound, adds nothing, not even to
        // conditionsText.
        if (row.field.isEmpty() || (row.first.isEmpty() && row.last.isEmpty()))
            continue;
        if (!condition.isEmpty())
            condition += row.orJoin ? QStringLiteral("  OR  ") : QStringLiteral("  AND  ");
        if (result.conditionsText.isEmpty())
            result.conditionsText = QStringLiteral(" Koşullar : ");
        // conditionsText lists every used row as "field: first .. last, " after the " Koşullar : "
        // heading.
        result.conditionsText += row.field + QStringLiteral(": ") + row.first + QStringLiteral(" .. ") + row.last + QStringLiteral(", ");
        condition += rowCondition(row, sql, templateLines, dialect);
    }
    const QString extra = checkedExtraCondition(filter.extraCondition);
    // With row conditions before it, the extra condition is appended right after them, so it needs
    // its own leading AND or OR to join them.
    condition += condition.isEmpty() ? withoutLeadingJoin(extra) : extra;
    result.condition = condition.trimmed();
    // The row and extra conditions are inserted together, in parentheses, after every WHERE.
    result.sql = InsertAfterEveryWhere(sql, result.condition);

    QString sort = filter.sortField.trimmed();
    if (!filter.groupField.trimmed().isEmpty()) {
        // The group field is checked as a column name; it then both marks the template's break and
        // leads the sort.
        const QString group = checkedColumnName(filter.groupField.trimmed());
        result.templateLines = withGroupBreak(result.templateLines, group);
        sort = sortWithGroup(sort, group);
    }
    // The order is only replaced when a sort or group field is given; otherwise the statement
    // keeps its own ORDER BY.
    if (!sort.isEmpty())
        result.sql = withSort(result.sql, sort);
    return result;
}

} // namespace kb::reports
