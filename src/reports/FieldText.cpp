/*
 * Holds helpers shared by plain and detail template lines: locating "[...]" spans, fitting a value
 * into a span's width, number and debit-credit formatting, million scaling markers, looking up the
 * field a name addresses, and classifying field types and time-named fields.
 */
#include "reports/FieldText.h"

#include "data/dataset/DataSet.h"
#include "reports/TextReportError.h"

#include <QLocale>

namespace kb::reports {

std::optional<FieldSpan> NextFieldSpan(const QString& line, qsizetype from)
{
    const qsizetype open = line.indexOf(QLatin1Char('['), from);
    if (open < 0)
        return std::nullopt;
    // The search for "]" starts after the "[", so "[]" is a span of width 2.
    const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        throw TextReportError(QStringLiteral("Rapor şablonunda \"]\" ile kapanmayan alan var: ") + line.trimmed());
    return FieldSpan{open, close};
}

QString FitToWidth(const QString& value, qsizetype width, Alignment alignment)
{
    QString text = value.left(width);
    text.replace(QLatin1Char('['), QLatin1Char(' '));
    text.replace(QLatin1Char(']'), QLatin1Char(' '));
    // Room is zero when the value was cut. For example, "AB" centred in width 8 has room 6: three
    // blanks go before it, and leftJustified adds the other three.
    const qsizetype room = width - text.size();
    if (alignment == Alignment::Right)
        text.prepend(QString(room, QLatin1Char(' ')));
    else if (alignment == Alignment::Centre)
        text.prepend(QString((room + 1) / 2, QLatin1Char(' ')));
    return text.leftJustified(width, QLatin1Char(' '));
}

QString FormatReportNumber(double number, int decimals)
{
    QLocale locale;
    // Group separators are forced on, whatever the default locale's options say.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(number, 'f', decimals);
}

QString DebitCreditMark(double value)
{
    if (value > 0)
        return QStringLiteral(" (B)");
    if (value < 0)
        return QStringLiteral(" (A)");
    return QStringLiteral(" (-)");
}

Scaling Scaling::takeFrom(QString& fieldText)
{
    Scaling scaling;
    for (const auto& marker : {QStringLiteral("*M"), QStringLiteral("/M")}) {
        const qsizetype at = fieldText.indexOf(marker);
        if (at < 0)
            continue;
        (marker.at(0) == QLatin1Char('*') ? scaling.multiply : scaling.divide) = true;
        // Two blanks replace the two characters, so the text keeps its length; only the first "*M"
        // and the first "/M" are taken.
        fieldText.replace(at, 2, QStringLiteral("  "));
    }
    return scaling;
}

double Scaling::apply(double value) const
{
    // With both markers the value is multiplied and then divided, so it comes back unchanged.
    if (multiply)
        value *= 1000000;
    if (divide)
        value /= 1000000;
    return value;
}

data::Field* FindReportField(const data::DataSet* dataSet, const QString& name)
{
    if (!dataSet || !dataSet->active() || name.isEmpty())
        return nullptr;
    if (name.startsWith(QLatin1Char('.'))) {
        bool isNumber = false;
        // For example, ".3" is field 3, while ".x" or an index past the last field gives null.
        const int index = name.mid(1).toInt(&isNumber);
        if (!isNumber || index < 0 || index >= dataSet->fieldCount())
            return nullptr;
        return &dataSet->field(index);
    }
    return dataSet->findField(name);
}

bool IsPlainNumeric(db::FieldType type)
{
    return type == db::FieldType::Float || type == db::FieldType::Currency || type == db::FieldType::BCD;
}

bool IsDetailNumeric(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        return true;
    default:
        return IsPlainNumeric(type);
    }
}

bool IsTimeName(const QString& name)
{
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String("SAAT")) || upper.contains(QLatin1String("TIME"));
}

QString HourMinuteText(const data::Field& field)
{
    if (field.dataType() == db::FieldType::DateTime) {
        const QDateTime moment = field.asDateTime();
        return moment.isValid() ? moment.toString(QStringLiteral("HH:mm")) : QString();
    }
    const QString text = field.displayText();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // For example, "12:34:56" gives "12:34". In "9:05" the colon is at 1, so the start clamps to
    // 0. With no colon, the first five characters are taken.
    return text.mid(qMax<qsizetype>(0, colon - 2), 5);
}

} // namespace kb::reports
