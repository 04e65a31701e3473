#include "data/TDDSet.h"

#include "core/UserInterface.h"
#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/RecordSql.h"

namespace kb::data {

namespace {

QVariant firstValue(db::ExecResult result)
{
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

} // namespace

// SIRANO holds the next free number. The increment and the read run in one
// transaction: the UPDATE locks the counter row, so a second station waits
// and then reads its own, higher number.
qlonglong TDDSet::NextId()
{
    const QString table = TableNameFind();
    try {
        takeDefaultConnection();
        Connection& connection = requireConnection();
        Transaction transaction(connection);
        const db::ExecResult counted = connection.execute(
            QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE [TABLENAME] = ?"), {table});
        qlonglong id = 0;
        if (counted.rowsAffected == 0) {
            if (fieldCount() == 0)
                throw DataSetError(QStringLiteral("The dataset has no fields to number"));
            const QVariant highest = firstValue(connection.execute(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(quotedName(field(0).fieldName()), table)));
            id = highest.isNull() ? 1 : highest.toLongLong() + 1;
            connection.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(?,?)"),
                               {table, id + 1});
        } else {
            const QVariant next = firstValue(connection.execute(
                QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = ?"), {table}));
            if (next.isNull())
                throw DataSetError(QStringLiteral("SAYACLAR holds no number for %1").arg(table));
            id = next.toLongLong() - 1;
        }
        transaction.commit();
        return id;
    } catch (const std::exception& error) {
        ui().showMessage(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                         + errorText(error) + QLatin1Char(')'));
        return 0;
    }
}

} // namespace kb::data
