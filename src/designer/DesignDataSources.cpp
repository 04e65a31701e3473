/*
 * Backs the designer's data actions. It builds a dataset with a data source from a single SELECT,
 * and adds a column by building and running an ALTER TABLE. It also picks the editor class for a
 * field type and lists the form's data sources. Table and field names are concatenated into SQL
 * only after they match a plain-identifier pattern, and each check runs before the database is
 * touched.
 */
#include "designer/DesignDataSources.h"

#include "designer/LayoutReplay.h"

#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "db/FieldType.h"

#include <QRegularExpression>
#include <QWidget>
#include <memory>

namespace kb::designer {
namespace {

// A name that goes into SQL as it is: letters, digits and underscores.
bool isIdentifier(const QString& name)
{
    // The first character must be a letter or underscore and the rest letters, digits or
    // underscores, with letters in any script. "_x1" passes; "2col" and the empty string fail.
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return pattern.match(name).hasMatch();
}

// A table as the SELECT names it: plain, bracketed, or with its owner.
QString checkedTable(QString table)
{
    // Each dotted part loses one pair of surrounding brackets and is checked on its own.
    // "[dbo].[Cari]" returns "dbo.Cari", while "a..b" fails on its empty part.
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& part : parts) {
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2);
        if (!isIdentifier(part))
            throw data::DataSetError(QStringLiteral("Tablo adı kullanılamaz: ") + table);
    }
    return parts.join(QLatin1Char('.'));
}

} // namespace

data::DataSource* CreateQueryDataSource(QWidget& form, data::TZenvaroDB& connection, const QString& select)
{
    const QString text = select.trimmed();
    static const QRegularExpression selectStart(QStringLiteral("^SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    // A semicolon anywhere is refused, even inside a string literal, so only a single statement
    // reaches the connection.
    if (!selectStart.match(text).hasMatch() || text.contains(QLatin1Char(';')))
        throw data::DataSetError(QStringLiteral("Veri kaynağı tek bir SELECT olmalıdır."));
    // The unique_ptr deletes the dataset if naming, connecting or open() throws, so a failed
    // SELECT leaves nothing on the form.
    auto list = std::make_unique<data::TDDSet>(&form);
    list->setObjectName(NewComponentName(form, QStringLiteral("TDDSet")));
    list->setConnection(&connection);
    list->setCommandText(text);
    list->open();
    auto* source = new data::DataSource(&form);
    source->setObjectName(NewComponentName(form, QStringLiteral("TDataSource")));
    // The dataset is released only after it has opened and stays a child of the form.
    source->setDataSet(list.release());
    return source;
}

QStringList NewFieldTypes()
{
    return {QStringLiteral("String"), QStringLiteral("Integer"), QStringLiteral("Float"), QStringLiteral("DateTime"),
            QStringLiteral("Blob")};
}

QString NewFieldColumnType(const QString& type)
{
    if (type == QLatin1String("String"))
        return QStringLiteral("NVARCHAR (100)");
    if (type == QLatin1String("Integer"))
        return QStringLiteral("INTEGER");
    if (type == QLatin1String("Float"))
        return QStringLiteral("FLOAT");
    if (type == QLatin1String("DateTime"))
        return QStringLiteral("DATETIME");
    // SQL Server takes no length for ntext.
    if (type == QLatin1String("Blob"))
        return QStringLiteral("NTEXT");
    // An unknown type gives an empty string, which NewFieldStatement turns into an error.
    return {};
}

QString NewFieldStatement(const QString& table, const QString& fieldName, const QString& type)
{
    const QString column = NewFieldColumnType(type);
    // The type is checked first, then the field name, then the table, and that order decides which
    // error is reported.
    if (column.isEmpty())
        throw data::DataSetError(QStringLiteral("Bilinmeyen alan tipi: ") + type);
    if (!isIdentifier(fieldName))
        throw data::DataSetError(QStringLiteral("Alan adı kullanılamaz: ") + fieldName);
    // Example: table "dbo.Cari", field "Tel", type "String" give "ALTER TABLE dbo.Cari ADD [Tel]
    // NVARCHAR (100)".
    return QStringLiteral("ALTER TABLE ") + checkedTable(table) + QStringLiteral(" ADD [") + fieldName + QStringLiteral("] ") + column;
}

void AddNewField(data::DataSet& dataSet, const QString& fieldName, const QString& type)
{
    // The word after the first "FROM " of the SELECT.
    const QString select = dataSet.commandText();
    const qsizetype from = select.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
    // Example: "select * from Cari where x=1" leaves "Cari where x=1" after the match, and the
    // part before the first whitespace is "Cari". The search needs a space after FROM, so "FROM"
    // followed by a line break is not found.
    const QString table = from < 0 ? QString() : select.mid(from + 5).trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    if (table.isEmpty())
        throw data::DataSetError(QStringLiteral("Veri kaynağının SELECT'inde tablo bulunamadı."));
    // Every refusal happens before execute, so a rejected request leaves the table unchanged.
    if (dataSet.findField(fieldName))
        throw data::DataSetError(QStringLiteral("Bu alan zaten var: ") + fieldName);
    const QString statement = NewFieldStatement(table, fieldName, type);
    if (!dataSet.connection())
        throw data::DataSetError(QStringLiteral("Connection not defined."));
    dataSet.connection()->execute(statement);
    const bool wasOpen = dataSet.active();
    // The dataset is closed so that it reads its columns again, and it is reopened only if it was
    // open before.
    dataSet.close();
    if (dataSet.hasPersistentFields()) {
        const bool text = type == QLatin1String("String");
        // Only the five listed types get this far, because NewFieldStatement has already thrown
        // for any other type. Blob therefore maps to Memo, and String and Memo get size 100,
        // matching NVARCHAR (100).
        const db::FieldType fieldType = text ? db::FieldType::String
                                        : type == QLatin1String("Integer") ? db::FieldType::Integer
                                        : type == QLatin1String("Float")   ? db::FieldType::Float
                                        : type == QLatin1String("DateTime") ? db::FieldType::DateTime
                                                                            : db::FieldType::Memo;
        dataSet.addField(fieldName, fieldType, text || fieldType == db::FieldType::Memo ? 100 : 0);
    }
    if (wasOpen)
        dataSet.open();
}

QString FieldEditorClass(int fieldType)
{
    switch (db::FieldType(fieldType)) {
    case db::FieldType::String: return QStringLiteral("TcxDBTextEdit");
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc: return QStringLiteral("TcxDBSpinEdit");
    case db::FieldType::Boolean: return QStringLiteral("TcxDBCheckBox");
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::BCD: return QStringLiteral("TcxDBCurrencyEdit");
    case db::FieldType::DateTime: return QStringLiteral("TcxDBDateEdit");
    case db::FieldType::Memo:
    case db::FieldType::Blob: return QStringLiteral("TcxDBMemo");
    // Unknown, like any value outside the enumerators, gives the empty string, meaning no editor.
    case db::FieldType::Unknown: break;
    }
    return {};
}

QStringList DataSourceNames(const QWidget& form)
{
    QStringList names;
    // findChildren searches recursively, so data sources nested anywhere under the form are
    // listed. Unnamed ones are skipped.
    for (const data::DataSource* source : form.findChildren<data::DataSource*>())
        if (!source->objectName().isEmpty())
            names << source->objectName();
    return names;
}

} // namespace kb::designer
