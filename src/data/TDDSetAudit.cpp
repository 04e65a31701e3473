/*
 * Builds LOG rows and their INSERT text. For an edit, postAuditRow compares the old value's text
 * with the current text of each data, non-blob field. No difference means no row; otherwise it
 * collects "name:old->new / " pairs and one padded line per field, skipping SIFRESI.
 * deleteAuditRow lists every data field's current value. auditInsertSql quotes each value except
 * the date, which arrives as a ready literal.
 */
#include "data/TDDSetAudit.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/FieldValues.h"

#include <QLocale>

namespace kb::data {
namespace {

// "O'Neil" is logged as "O Neil".
QString withoutQuotes(QString text) { return text.replace(QLatin1Char('\''), QLatin1Char(' ')); }

QString literal(const QString& text) { return QLatin1Char('\'') + withoutQuotes(text) + QLatin1Char('\''); }

// Pads to 12 characters but does not cut longer names.
QString paddedName(const Field& field) { return field.fieldName().leftJustified(12, QLatin1Char(' ')) + QLatin1Char(':'); }

// Binary blobs are logged by a marker, not by their bytes.
QString loggedText(const Field& field, const QVariant& value)
{
    // Post rows skip blob fields through isLogged; delete rows include them, so they arrive here.
    if (field.dataType() == db::FieldType::Blob)
        return field.displayTextOf(value);
    return fieldText(field.dataType(), value);
}

bool isLogged(const Field& field) { return field.kind() == FieldKind::Data && !field.isBlob(); }

// Passwords never reach the log.
bool isPassword(const Field& field) { return field.fieldName().compare(QLatin1String("SIFRESI"), Qt::CaseInsensitive) == 0; }

QString firstFieldText(const DataSet& dataSet)
{
    return dataSet.fieldCount() > 0 ? loggedText(dataSet.field(0), dataSet.field(0).value()) : QString();
}

AuditRow baseRow(const QString& user)
{
    const QDateTime now = QDateTime::currentDateTime();
    AuditRow row;
    row.time = now.toString(QStringLiteral("HH:mm:ss"));
    // Widths are cut to LOG's columns: user 15, operation 25, table 15, record number 25, change
    // 100.
    row.user = user.left(15);
    return row;
}

} // namespace

bool isSqlOleDb(const QString& connectionString)
{
    return connectionString.contains(QLatin1String("Provider=SQLOLEDB"), Qt::CaseInsensitive);
}

QString auditDateLiteral(const QString& connectionString, const QDate& date)
{
    if (isSqlOleDb(connectionString))
        return QLatin1Char('\'') + date.toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\'');
    // The Jet form uses the current locale's short date, so what Jet reads depends on that locale.
    return QStringLiteral("DATEVALUE('") + QLocale().toString(date, QLocale::ShortFormat) + QStringLiteral("')");
}

std::optional<AuditRow> postAuditRow(const DataSet& dataSet, const QString& table, const QString& user)
{
    const bool editing = dataSet.state() == DataSetState::Edit;
    // Values are compared as text, so two values with the same text count as unchanged.
    auto differs = [](const Field& f) { return fieldText(f.dataType(), f.oldValue()) != f.asString(); };
    if (editing) {
        bool anyChange = false;
        for (int i = 0; i < dataSet.fieldCount() && !anyChange; ++i)
            anyChange = isLogged(dataSet.field(i)) && differs(dataSet.field(i));
        if (!anyChange)
            return std::nullopt;
    }
    QString change = QStringLiteral("BP : ");
    QString content;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field& f = dataSet.field(i);
        if (!isLogged(f) || isPassword(f))
            continue;
        QString line = paddedName(f);
        // With ADI changed from "Ali" to "Veli", change gets "ADI:Ali->Veli / " and the line
        // becomes "ADI         : Ali\t--> Veli".
        if (editing && differs(f)) {
            const QString oldText = fieldText(f.dataType(), f.oldValue());
            change += f.fieldName() + QLatin1Char(':') + oldText + QStringLiteral("->") + f.asString()
                    + QStringLiteral(" / ");
            line += QLatin1Char(' ') + oldText + QLatin1Char('\t') + QStringLiteral("-->");
        }
        line += QLatin1Char(' ') + f.asString();
        // A line of 1000 characters or more is left out of the content entirely.
        if (line.size() < 1000)
            content += line + QLatin1Char('\r');
    }
    AuditRow row = baseRow(user);
    row.operation = (editing ? QStringLiteral("YENILE") : QStringLiteral("EKLE")).left(25);
    row.table = table.left(15);
    row.recordNo = firstFieldText(dataSet).left(25);
    row.change = change.left(100);
    row.content = content;
    return row;
}

AuditRow deleteAuditRow(const DataSet& dataSet, const QString& table, const QString& user)
{
    QString content;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field& f = dataSet.field(i);
        if (f.kind() == FieldKind::Data && !isPassword(f))
            content += paddedName(f) + QLatin1Char(' ') + loggedText(f, f.value()) + QLatin1Char('\r');
    }
    AuditRow row = baseRow(user);
    row.operation = QStringLiteral("SIL");
    // Unlike postAuditRow, the table, record number and content are not cut here.
    row.table = table;
    row.recordNo = firstFieldText(dataSet);
    row.change = QStringLiteral("BD");
    row.content = content;
    return row;
}

QString auditInsertSql(const AuditRow& row)
{
    return QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (")
         + row.date + QLatin1Char(',') + literal(row.time) + QLatin1Char(',') + literal(row.user)
         + QLatin1Char(',') + literal(row.operation) + QStringLiteral(", ") + literal(row.table)
         + QLatin1Char(',') + literal(row.recordNo) + QLatin1Char(',') + literal(row.change)
         + QLatin1Char(',') + literal(row.content) + QLatin1Char(')');
}

} // namespace kb::data
