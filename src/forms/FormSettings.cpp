/*
 * Maps a form's FORMLAR row to FormSettings and back. LoadFormSettings reads the row by FORMADI
 * and, when it is missing, inserts one built from the defaults and reads again. Helpers around it
 * read columns null-safely and upgrade the table once per database. They also handle the row's
 * text formats: the comma-ended required field list, the ";"-separated labels, the ":FIELD"
 * caption placeholders and the per-user column layout path.
 */
#include "forms/FormSettings.h"

#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "grid/GridLayout.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QRegularExpression>
#include <memory>

namespace kb::forms {
namespace {

// Run in this order by UpgradeFormTable. EFILTER is dropped and added again as nvarchar(150), the
// length FormRowInsertSql keeps of the filter. The UPDATE turns design on for rows that predate
// TASARIMAKTIF.
const char* const kUpgradeStatements[] = {
    "ALTER TABLE FORMLAR ADD WIDTH  Integer",
    "ALTER TABLE FORMLAR ADD HEIGHT Integer",
    "ALTER TABLE FORMLAR ADD TASARIMAKTIF Integer",
    "ALTER TABLE FORMLAR ADD KAYITSAYFASIAKTIF Integer",
    "UPDATE FORMLAR SET TASARIMAKTIF=1 WHERE TASARIMAKTIF IS NULL",
    "ALTER TABLE FORMLAR DROP COLUMN EFILTER",
    "ALTER TABLE FORMLAR ADD   EFILTER [nvarchar] (150)  NULL ",
    "ALTER TABLE FORMLAR ADD   DETAYTABLO [nvarchar] (30)  NULL ",
    "ALTER TABLE FORMLAR ADD   DETAYKEY [nvarchar] (30)  NULL ",
    "ALTER TABLE FORMLAR ADD   MASTERKEY [nvarchar] (30)  NULL ",
    "ALTER TABLE FORMLAR ADD FSCRIPT [ntext] NULL ",
    "ALTER TABLE FORMLAR ADD SCRIPTEVENTS [ntext] NULL ",
};

// A column the row lacks reads as empty text, so a table without the later columns still loads.
QString text(const data::DataSet& row, const char* name)
{
    const data::Field* field = row.findField(QString::fromLatin1(name));
    return field ? field->asString() : QString();
}

// Absent, null or non-integer columns all read as 0, e.g. "12a" gives 0.
int number(const data::DataSet& row, const char* name)
{
    const data::Field* field = row.findField(QString::fromLatin1(name));
    if (!field || field->isNull())
        return 0;
    bool ok = false;
    const int value = field->asString().toInt(&ok);
    return ok ? value : 0;
}

bool isNull(const data::DataSet& row, const char* name)
{
    // A missing column counts as null, which makes designActive true for a table without
    // TASARIMAKTIF.
    const data::Field* field = row.findField(QString::fromLatin1(name));
    return !field || field->isNull();
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// TASARIMAKTIF is the one flag for which null means on; the others need exactly 1. Field and table
// names are trimmed, while captions and SQL texts are kept as stored.
FormSettings settingsOf(const data::DataSet& row)
{
    FormSettings s;
    s.formName = text(row, "FORMADI");
    s.caption = text(row, "CAPTION");
    s.windowState = number(row, "WSTATE");
    s.maxRecords = text(row, "MAXKAYIT");
    s.listCaption = text(row, "LBASLIK");
    s.recordCaption = text(row, "KBASLIK");
    s.detailCaption = text(row, "DBASLIK");
    s.width = number(row, "WIDTH");
    s.height = number(row, "HEIGHT");
    s.listEditing = number(row, "LGIRIS") == 1;
    s.detailEditing = number(row, "DGIRIS") == 1;
    s.dateField = text(row, "TARIHALANI").trimmed();
    s.tabField = text(row, "TABALAN").trimmed();
    s.tabWidth = number(row, "TABGENISLIK");
    s.tabSql = text(row, "TABSQL");
    s.labels = text(row, "ETIKETLER");
    s.tabs = text(row, "TABS");
    s.tableName = text(row, "ETABLENAME");
    s.columns = text(row, "ECOLUMNS");
    s.order = text(row, "EORDER");
    s.filter = text(row, "EFILTER");
    s.script = text(row, "FSCRIPT");
    s.requiredFields = text(row, "ZORUNLUALAN");
    s.designActive = isNull(row, "TASARIMAKTIF") || number(row, "TASARIMAKTIF") == 1;
    s.keepRecordPage = number(row, "KAYITSAYFASIAKTIF") == 1;
    s.detailTable = text(row, "DETAYTABLO").trimmed();
    s.detailKey = text(row, "DETAYKEY").trimmed();
    s.masterKey = text(row, "MASTERKEY").trimmed();
    s.className = text(row, "CLASSNAME").trimmed();
    return s;
}

QString formCondition(const QString& formName) { return QStringLiteral(" WHERE FORMADI=") + QuotedSql(formName); }

} // namespace

// Runs only while the parameter is "0". It is set to "1" once the loop has finished, so later
// calls skip the statements.
void UpgradeFormTable()
{
    const QString section = QStringLiteral("Guncelleme");
    const QString key = QStringLiteral("Formlar Tablosu Yenilendi");
    if (GetParam(section, key, QStringLiteral("0")) != QLatin1String("0"))
        return;
    for (const char* statement : kUpgradeStatements)
        RunSql(QString::fromLatin1(statement));
    SetParam(section, key, QStringLiteral("1"));
}

QString FormRowInsertSql(const FormRowDefaults& d)
{
    // The one caption fills CAPTION, LBASLIK, KBASLIK and DBASLIK alike.
    const QString caption = QuotedSql(d.caption);
    // The order must match the column list below, and TASARIMAKTIF is 1 for every new row. A blank
    // row limit stores NULL; otherwise it goes through toInt, e.g. " 50 " gives 50 and a
    // non-numeric text gives 0. Filter, columns and order are cut to 150, 100 and 15 characters
    // before quoting.
    const QStringList values = {
        QuotedSql(d.formName),
        QStringLiteral("1"),
        caption,
        flag(d.designedMaximised),
        d.rowLimit.trimmed().isEmpty() ? QStringLiteral("NULL") : QString::number(d.rowLimit.trimmed().toInt()),
        caption,
        caption,
        caption,
        flag(d.listEditing),
        flag(d.detailEditing),
        QuotedSql(d.tableName),
        QuotedSql(d.filter.left(150)),
        QuotedSql(d.columns.left(100)),
        QuotedSql(d.order.left(15)),
        QString::number(d.width),
        QString::number(d.height),
        QuotedSql(d.dateBarCaption),
    };
    // dateBarCaption goes into TARIHALANI, the column settingsOf reads back as dateField.
    return QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, "
                          "DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI )VALUES (")
        + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

std::optional<FormSettings> ReadFormSettings(const QString& formName)
{
    std::unique_ptr<data::TDDSet> row;
    // When the query does not open, no settings come back; otherwise the current record is mapped.
    if (!OpenNewQuery(row, QStringLiteral("SELECT * FROM FORMLAR") + formCondition(formName)))
        return std::nullopt;
    return settingsOf(*row);
}

std::optional<FormSettings> LoadFormSettings(const FormRowDefaults& defaults)
{
    // The second read confirms the insert. When the row is still not there, the caller gets
    // nullopt.
    if (std::optional<FormSettings> settings = ReadFormSettings(defaults.formName))
        return settings;
    RunSqlWide(FormRowInsertSql(defaults));
    return ReadFormSettings(defaults.formName);
}

void StoreDateField(const QString& formName, const QString& fieldName)
{
    RunSqlWide(QStringLiteral("UPDATE FORMLAR SET TARIHALANI=") + QuotedSql(fieldName) + formCondition(formName));
}

bool IsRequiredField(const QString& requiredList, const QString& fieldName)
{
    // A case-insensitive substring test with no word boundary: with "SOYADI," the name "ADI" also
    // matches. An empty name never matches.
    return !fieldName.isEmpty() && requiredList.contains(fieldName + QLatin1Char(','), Qt::CaseInsensitive);
}

void MarkRequiredFields(data::DataSet& dataSet, const QString& requiredList)
{
    // Every field is set, so a field absent from the list loses any required flag it had.
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        data::Field& field = dataSet.field(i);
        field.setRequired(IsRequiredField(requiredList, field.fieldName()));
    }
}

QString FirstEmptyRequiredField(const data::DataSet& dataSet, const QString& requiredList)
{
    // Walks the list, not the dataset, so list order decides; names the dataset lacks are skipped.
    // The returned name is the field's own spelling.
    for (const QString& name : requiredList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const data::Field* field = dataSet.findField(name.trimmed());
        if (field && (field->isNull() || field->asString().isEmpty()))
            return field->fieldName();
    }
    return {};
}

QString RequiredFieldList(const QStringList& fieldNames)
{
    // Every name, the last included, is followed by a comma, the form IsRequiredField expects. No
    // names give an empty list.
    QString list;
    for (const QString& name : fieldNames)
        list += name + QLatin1Char(',');
    return list;
}

QList<QPair<QString, QString>> ParseLabels(const QString& labels)
{
    QList<QPair<QString, QString>> pairs;
    // A part without "=" or starting with it is dropped. The name is trimmed and the text kept as
    // is, e.g. "lblAd=Adı ;" gives ("lblAd", "Adı ").
    for (const QString& part : labels.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        pairs.append({part.left(equals).trimmed(), part.mid(equals + 1)});
    }
    return pairs;
}

QString FillCaptionPlaceholders(const QString& caption, const data::DataSet* dataSet)
{
    // A placeholder runs from ":" to the next whitespace, so ":ADI," looks for a field named
    // "ADI,".
    static const QRegularExpression placeholder(QStringLiteral(":([^\\s]*)"));
    QString result;
    qsizetype from = 0;
    for (auto match = placeholder.globalMatch(caption); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        result += caption.mid(from, m.capturedStart() - from);
        // Without an open, non-empty dataset every placeholder is dropped and the text around it
        // is kept.
        const data::Field* field =
            dataSet && dataSet->active() && !dataSet->isEmpty() ? dataSet->findField(m.captured(1)) : nullptr;
        if (field)
            result += field->asString();
        from = m.capturedEnd();
    }
    // Appends the text after the last match, which is the whole caption when nothing matched.
    return result + caption.mid(from);
}

QString FormLayoutFile(const QString& formName)
{
    // A missing parameter counts as "1" (per user). Without a session the user code passed on is
    // empty.
    const bool perUser = GetParam(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    return grid::columnLayoutFilePath(formName, FSDM ? FSDM->UserCode : QString(), perUser);
}

} // namespace kb::forms
