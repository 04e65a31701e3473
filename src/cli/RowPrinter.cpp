/*
 * Turns cursor rows into tab-separated text: one header line of column names, then one line per
 * row, with each value formatted by formatValue.
 */
#include "cli/RowPrinter.h"

#include <QDateTime>

namespace kb::cli {

QString formatValue(const QVariant& value, const db::ColumnInfo& column)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Currency and BCD columns use the column's scale, so 12.5 with scale 2 prints as 12.50.
    if (column.type == db::FieldType::Currency || column.type == db::FieldType::BCD)
        return QString::number(value.toDouble(), 'f', column.scale);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        // Dates get a zero time, so they take the same shape as date-times.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default: {
        QString text = value.toString();
        // Tabs and line breaks become spaces, so a value cannot split its row or shift its
        // columns.
        for (QChar& c : text)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        return text;
    }
    }
}

long long printRows(db::Cursor& cursor, QTextStream& out)
{
    const auto& columns = cursor.columns();
    QStringList header;
    for (const auto& column : columns)
        header << column.name;
    out << header.join(QLatin1Char('\t')) << '\n';
    long long rows = 0;
    QStringList line;
    while (cursor.next()) {
        line.clear();
        for (int i = 0; i < columns.size(); ++i)
            line << formatValue(cursor.value(i), columns.at(i));
        out << line.join(QLatin1Char('\t')) << '\n';
        ++rows;
    }
    out.flush();
    // The returned count excludes the header line, and the stream is flushed before returning.
    return rows;
}

} // namespace kb::cli
