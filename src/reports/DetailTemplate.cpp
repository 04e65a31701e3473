/*
 * Parses a detail template line into a DetailTemplate. parse cuts the line after "}", blanks both
 * braces, walks each "[...]" span with NextFieldSpan and hands the span's inner text to
 * readColumn. readColumn reads the position-1 and position-2 markers into a DetailColumn and keeps
 * what is left, without blanks, as the field name. The band's grouped and subgrouped flags gather
 * the columns' "^" and "_" keys.
 */
#include "reports/DetailTemplate.h"

#include "reports/TextReportError.h"

namespace kb::reports {
namespace {

const QChar kEuro(0x20AC);
const QChar kSplit(0x00E9);  // é

// Two digits as a column number; 0 (no column) when they are not one.
int columnNumber(const QString& digits)
{
    // Only exactly two digits naming a column from 1 to 200 count: "05" gives 5, while "5", "00"
    // or "ab" give 0.
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    return digits.size() == 2 && isNumber && number >= 1 && number <= kMaxDetailColumns ? number : 0;
}

bool isMarker(QChar c)
{
    static const QString markers = QStringLiteral("$+~>|:^_%") + kEuro;
    return markers.contains(c);
}

DetailColumn readColumn(const FieldSpan& span, QString text)
{
    DetailColumn column;
    column.span = span;
    column.scaling = Scaling::takeFrom(text);
    const QChar first = text.isEmpty() ? QChar(QLatin1Char(' ')) : text.at(0);
    const QChar second = text.size() > 1 ? text.at(1) : QChar();
    column.marker = first;
    column.groupKey = first == QLatin1Char('^');
    column.subgroupKey = first == QLatin1Char('_');
    column.debitCredit = text.contains(QLatin1String("BA"));
    if (second == QLatin1Char('&')) {
        // A second "&" makes a running balance and shifts the operands one place. For example,
        // "+&&03-04" gives x 3, op "-" and y 4, while "+&03-04" gives a row value with the same
        // operands.
        const bool running = text.size() > 2 && text.at(2) == QLatin1Char('&');
        const qsizetype at = running ? 3 : 2;
        column.computed = running ? DetailColumn::Computed::RunningBalance : DetailColumn::Computed::RowValue;
        column.x = columnNumber(text.mid(at, 2));
        column.op = text.size() > at + 2 ? text.at(at + 2) : QChar();
        column.y = columnNumber(text.mid(at + 3, 2));
        column.decimals = 2;
    } else if (second == QLatin1Char('#')) {
        column.rowNumber = true;
    }
    if (first == QLatin1Char('~') || first == QLatin1Char('|')) {
        column.marker = first == QLatin1Char('~') ? QLatin1Char('+') : QLatin1Char('>');
        // Without a digit "~" is a plain "+": no decimals unless the field is money.
        if (second.isDigit()) {
            column.decimals = second.digitValue();
            column.decimalsGiven = true;
            // The digit is blanked so it does not end up in the field name.
            text[1] = QLatin1Char(' ');
        }
    }
    if (first == QLatin1Char('$') || first == kEuro)
        column.decimals = 2;
    if (column.marker == QLatin1Char('$') || column.marker == kEuro || column.marker == QLatin1Char('+')
        || column.marker == QLatin1Char('>'))
        column.alignment = Alignment::Right;
    else if (first == QLatin1Char(':'))
        column.alignment = Alignment::Centre;

    // The marker is blanked before the type tag is looked for, so a centring ":" is not taken for
    // a tag, which would also remove the character after it.
    if (isMarker(first))
        text[0] = QLatin1Char(' ');
    // A type tag for the filter dialog (":N", ":D") is no part of the name.
    const qsizetype tag = text.indexOf(QLatin1Char(':'));
    if (tag >= 0)
        text.remove(tag, 2);
    text.remove(QLatin1Char(' '));
    column.name = text;
    return column;
}

} // namespace

bool DetailColumn::totalled() const
{
    return marker == QLatin1Char('$') || marker == QLatin1Char('+') || marker == kEuro;
}

bool IsDetailLine(const QString& line)
{
    return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
}

DetailTemplate DetailTemplate::parse(const QString& templateLine)
{
    DetailTemplate band;
    const qsizetype open = templateLine.indexOf(QLatin1Char('{'));
    const qsizetype close = templateLine.indexOf(QLatin1Char('}'));
    if (close < open)
        throw TextReportError(QStringLiteral("Detay satırında \"}\" işareti \"{\" işaretinden önce: ") + templateLine.trimmed());
    // Two digits after "}", with something after them, ask for a minimum line count.
    const QString afterBrace = templateLine.mid(close + 1);
    // For example, "}05x" asks for 5 lines, while "}05" with nothing after the digits asks for
    // none.
    if (afterBrace.size() > 2 && afterBrace.at(0).isDigit() && afterBrace.at(1).isDigit())
        band.minimumLines = afterBrace.left(2).toInt();
    band.line = templateLine.left(close + 1);
    // Blanking the braces rather than removing them keeps every span at its position in the line.
    band.line[open] = QLatin1Char(' ');
    band.line[close] = QLatin1Char(' ');
    band.braceColumn = open + 1;
    band.splitAt = band.line.indexOf(kSplit);

    qsizetype from = 0;
    while (const auto span = NextFieldSpan(band.line, from)) {
        // The count is checked before appending, so the 201st field throws.
        if (band.columns.size() == kMaxDetailColumns)
            throw TextReportError(QStringLiteral("Detay satırında en çok %1 alan olabilir.").arg(kMaxDetailColumns));
        // The text handed on is the span without its brackets.
        DetailColumn column = readColumn(*span, band.line.mid(span->open + 1, span->width() - 2));
        band.grouped = band.grouped || column.groupKey;
        band.subgrouped = band.subgrouped || column.subgroupKey;
        band.columns.append(column);
        from = span->close + 1;
    }
    return band;
}

} // namespace kb::reports
