/*
 * Rebuilds a deleted record from its audit text and inserts it back. RestoreDeletedRecord(logId)
 * reads the LOG row, and the string overload checks that the row is a delete. It then probes the
 * table's current columns with an empty SELECT. RestoreInsertSql turns each "NAME : value" line
 * into a column and an SQL literal chosen by that column's type.
 */
#include "admin/DeletedRecordRestore.h"

#include "core/UserError.h"
#include "data/Logs.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDateTime>
#include <QRegularExpression>
#include <memory>

namespace kb::admin {
namespace {

using db::FieldType;

// Every value that fails to convert ends here; the message names the column and the raw value.
[[noreturn]] void unreadable(const QString& column, const QString& value)
{
    throw UserError(column + QStringLiteral(" alanının değeri okunamadı : ") + value);
}

// Values of these types are read as numbers; Boolean and DateTime have their own readers, and
// every other type is quoted as text.
bool isNumberColumn(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return true;
    default:
        return false;
    }
}

QString numberLiteral(const QString& column, const QString& value)
{
    bool ok = false;
    // A decimal comma is accepted, so "12,5" becomes 12.5; a value with a thousands dot as well,
    // such as "1.234,5", turns into "1.234.5", fails to parse and is refused.
    const double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        unreadable(column, value);
    return FloatSql(number);
}

QString booleanLiteral(const QString& column, const QString& value)
{
    // Matching ignores case, so "true" and "True" both give 1.
    const QString upper = value.toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("1") || upper == QLatin1String("-1"))
        return QStringLiteral("1");
    if (upper == QLatin1String("FALSE") || upper == QLatin1String("0"))
        return QStringLiteral("0");
    unreadable(column, value);
}

// The audit writes dates as "dd.MM.yyyy" and moments as "dd.MM.yyyy HH:mm:ss";
// a time alone (its zero date dropped) goes in as written.
QString dateLiteral(const QString& column, const QString& value)
{
    // A value such as "14:30:00" has a colon at index 2 and no date part, so it is quoted as
    // written.
    if (value.size() > 2 && value.at(2) == QLatin1Char(':'))
        return QuotedSql(value);
    // The formats are tried in turn and the first that parses wins; a single-digit day, month or
    // hour written without seconds only matches the last one.
    for (const char* format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "d.M.yyyy H:mm:ss", "d.M.yyyy H:mm"}) {
        const QDateTime moment = QDateTime::fromString(value, QString::fromLatin1(format));
        if (moment.isValid()) {
            // Jet gets a #MM/dd/yyyy HH:mm:ss# literal; other dialects get the month-first moment
            // as a quoted string.
            if (CurrentSqlDialect() == SqlDialect::Jet)
                return QStringLiteral("#") + moment.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('#');
            return QuotedSql(moment.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")));
        }
    }
    // These date-only forms, the ISO form included, are tried only when no timestamp format
    // matched.
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(value, QString::fromLatin1(format));
        if (date.isValid())
            return DateSql(date);
    }
    unreadable(column, value);
}

// The literal is chosen by the column's current type, not by how the value looks, so a number
// logged for a column that is now text goes in quoted.
QString literalFor(const TableColumn& column, const QString& value)
{
    if (isNumberColumn(column.type))
        return numberLiteral(column.name, value);
    if (column.type == FieldType::Boolean)
        return booleanLiteral(column.name, value);
    if (column.type == FieldType::DateTime)
        return dateLiteral(column.name, value);
    return QuotedSql(value);
}

// Logged names match columns without regard to case, and the INSERT uses the table's own spelling.
const TableColumn* columnNamed(const std::vector<TableColumn>& columns, const QString& name)
{
    for (const TableColumn& column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// A table name from the log reaches SQL only when it is a plain name.
bool isPlainTableName(const QString& table)
{
    // Allows at most 128 characters, starting with a letter or underscore; names with spaces,
    // brackets or dots are refused before they are bracketed into SQL.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return plain.match(table).hasMatch();
}

QString bracketed(const QString& table) { return QLatin1Char('[') + table + QLatin1Char(']'); }

std::vector<TableColumn> columnsOf(const QString& table)
{
    std::unique_ptr<data::TDDSet> probe;
    // TOP 0 returns no rows, only the field list with each column's name and type.
    OpenNewQuery(probe, QStringLiteral("SELECT TOP 0 * FROM ") + bracketed(table));
    std::vector<TableColumn> columns;
    // An empty vector means the table could not be opened, and the caller reports it as such.
    if (probe && probe->active())
        for (int i = 0; i < probe->fieldCount(); ++i)
            columns.push_back({probe->field(i).fieldName(), probe->field(i).dataType()});
    return columns;
}

} // namespace

QString RestoreInsertSql(const QString& table, const QString& loggedContent, const std::vector<TableColumn>& columns)
{
    QStringList names;
    QStringList values;
    // Splitting on runs of CR and LF means blank lines between fields give no entries.
    for (const QString& line : loggedContent.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        // Only the first colon splits the line, so "SAAT : 14:30" gives the name SAAT and the
        // value 14:30.
        const int colon = int(line.indexOf(QLatin1Char(':')));
        if (colon < 0)
            continue;
        const QString name = line.left(colon).trimmed();
        // The zero-date text is removed wherever it appears, which leaves just the time, for
        // example "14:30:00", for dateLiteral to quote; a value that was only the zero date
        // becomes empty and is skipped.
        const QString value = line.mid(colon + 1).trimmed().remove(QStringLiteral("30.12.1899")).trimmed();
        const TableColumn* column = columnNamed(columns, name);
        // Auto-increment columns are left for the database to fill.
        if (value.isEmpty() || !column || column->type == FieldType::AutoInc)
            continue;
        names.append(bracketed(column->name));
        values.append(literalFor(*column, value));
    }
    if (names.isEmpty())
        throw UserError(QStringLiteral("Kayıtta tabloya yazılacak alan kalmadı."));
    return QStringLiteral(" INSERT INTO ") + bracketed(table) + QLatin1Char('(') + names.join(QLatin1Char(','))
         + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(") ");
}

bool RestoreDeletedRecord(const QString& operation, const QString& table, const QString& loggedContent)
{
    // The operation is trimmed before the comparison, so a padded "SIL  " still counts as a
    // delete.
    if (operation.trimmed() != QLatin1String("SIL"))
        throw UserError(Translated(QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")));
    const QString failed = Translated(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "));
    const QString name = table.trimmed();
    // A name that fails the plain-name check is reported like a table that could not be opened.
    const std::vector<TableColumn> columns = isPlainTableName(name) ? columnsOf(name) : std::vector<TableColumn>();
    if (columns.empty()) {
        ShowError(failed + QStringLiteral("Tablo açılamadı : ") + name);
        return false;
    }
    try {
        FSDM->DB.execute(RestoreInsertSql(name, loggedContent, columns));
    } catch (const std::exception& error) {
        ShowError(failed + QString::fromUtf8(error.what()));
        return false;
    }
    ShowInfo(Translated(QStringLiteral("Silinen kayıt tabloya tekrar eklendi.")));
    return true;
}

bool RestoreDeletedRecord(qlonglong logId)
{
    std::unique_ptr<data::TDDSet> row;
    // The row is read from the log listing view by its id; a false return from OpenNewQuery is
    // taken to mean there is no such row.
    if (!OpenNewQuery(row, QStringLiteral("SELECT ISLEM,TABLOADI,ICERIK1 FROM ") + LogListViewName
                               + QStringLiteral(" WHERE LOGID=") + QString::number(logId)))
        throw UserError(QStringLiteral("Log kaydı bulunamadı : ") + QString::number(logId));
    return RestoreDeletedRecord(row->fieldByName(QStringLiteral("ISLEM")).asString(),
                                row->fieldByName(QStringLiteral("TABLOADI")).asString(),
                                row->fieldByName(QStringLiteral("ICERIK1")).asString());
}

} // namespace kb::admin
