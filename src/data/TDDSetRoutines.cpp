/*
 * Table-maintenance helpers around TDDSet. MissingDataFields probes the table's columns with a
 * row-less SELECT and lists the data fields whose names (compared upper-case) are absent.
 * AddMissingColumns maps each of those through missingColumnType to a SQL Server or Jet type,
 * issues ALTER TABLE for it and finally opens the dataset. ReopenDataSet closes and opens a
 * dataset.
 */
#include "data/TDDSet.h"

#include "core/UserInterface.h"
#include "data/TDDSetAudit.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"

#include <QSet>

namespace kb::data {

QString missingColumnType(const Field& field, bool sqlServer)
{
    // The size is used only for string columns, e.g. a 40-character field becomes NVarChar (40).
    const QString size = QString::number(field.size());
    switch (field.dataType()) {
    case db::FieldType::String:
        return sqlServer ? QStringLiteral("NVarChar (") + size + QLatin1Char(')')
                         : QStringLiteral("Text (") + size + QLatin1Char(')');
    case db::FieldType::Memo:
        return sqlServer ? QStringLiteral("NText") : QStringLiteral("Text");
    case db::FieldType::Blob:
        return sqlServer ? QStringLiteral("IMAGE") : QStringLiteral("Text");
    case db::FieldType::Integer:
        return QStringLiteral("INTEGER");
    case db::FieldType::Smallint:
        return QStringLiteral("SMALLINT");
    case db::FieldType::Float:
        return QStringLiteral("FLOAT");
    case db::FieldType::DateTime:
        return QStringLiteral("DATETIME");
    case db::FieldType::Boolean:
        return QStringLiteral("BIT");
    case db::FieldType::AutoInc:
        // No SQL Server form here, so AddMissingColumns reports such a field and skips it.
        return sqlServer ? QString() : QStringLiteral("COUNTER");
    default:
        return {};
    }
}

bool ReopenDataSet(DataSet& dataSet)
{
    dataSet.close();
    if (auto* dd = qobject_cast<TDDSet*>(&dataSet)) {
        if (!dd->eTableName.isEmpty() && !dd->eFilter.isEmpty() && !dd->eNotClrCT)
            dd->setCommandText(QString());
    }
    dataSet.open();
    return dataSet.active();
}

QList<const Field*> MissingDataFields(TDDSet& dataSet)
{
    if (!dataSet.connection())
        dataSet.setConnection(TZenvaroDB::defaultConnection());
    Connection* connection = dataSet.connection();
    if (!connection)
        throw DataSetError(QStringLiteral("The dataset %1 has no connection").arg(dataSet.objectName()));

    // Only the columns are wanted, so no row is read.
    const db::ExecResult probe = connection->execute(QStringLiteral("SELECT * FROM [") + dataSet.eTableName
                                                     + QStringLiteral("] WHERE 1=0"));
    QSet<QString> existing;
    // Without a cursor no column is known, so every data field counts as missing.
    if (probe.cursor) {
        for (const db::ColumnInfo& column : probe.cursor->columns())
            existing.insert(column.name.toUpper());
    }
    QList<const Field*> missing;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field& field = dataSet.field(i);
        if (field.kind() == FieldKind::Data && !existing.contains(field.fieldName().toUpper()))
            missing.push_back(&field);
    }
    return missing;
}

bool AddMissingColumns(TDDSet& dataSet)
{
    const QList<const Field*> missing = MissingDataFields(dataSet);
    // MissingDataFields has already thrown when there is no connection, so this is not null.
    Connection& connection = *dataSet.connection();
    const QString table = QLatin1Char('[') + dataSet.eTableName + QLatin1Char(']');
    const bool sqlServer = isSqlOleDb(connection.connectionString());
    for (const Field* field : missing) {
        const QString type = missingColumnType(*field, sqlServer);
        if (type.isEmpty()) {
            ui().showMessage(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :") + field->fieldName());
            continue;
        }
        // An ALTER that throws ends the loop. The columns added before it stay, and the dataset is
        // not opened.
        connection.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + field->fieldName()
                           + QLatin1Char(' ') + type);
    }
    dataSet.open();
    return false;
}

} // namespace kb::data
