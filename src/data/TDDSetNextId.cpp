/*
 * Takes the next key for the dataset's table through TakeCounterNumber on its connection. It
 * passes "SIRANO + 1" and a callback that gives a starting number from the first field's current
 * maximum. Any exception, including a missing connection or having no fields, ends in a message
 * and a result of 0.
 */
#include "data/TDDSet.h"

#include "core/UserInterface.h"
#include "data/CounterRow.h"
#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/RecordSql.h"

namespace kb::data {

namespace {

QVariant firstValue(db::ExecResult result)
{
    // No cursor or no row gives a null value, which counts as an empty table.
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

} // namespace

// A table's counter starts after the highest key already in the table.
qlonglong TDDSet::NextId()
{
    const QString table = TableNameFind();
    try {
        takeDefaultConnection();
        Connection& connection = requireConnection();
        return TakeCounterNumber(connection, table, QStringLiteral("SIRANO + 1"), [&] {
            if (fieldCount() == 0)
                throw DataSetError(QStringLiteral("The dataset has no fields to number"));
            const QVariant highest = firstValue(connection.execute(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(quotedName(field(0).fieldName()), table)));
            // A maximum of 41 gives 42; an empty table, whose MAX is NULL, starts at 1.
            return highest.isNull() ? qlonglong(1) : highest.toLongLong() + 1;
        });
    } catch (const std::exception& error) {
        ui().showMessage(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                         + errorText(error) + QLatin1Char(')'));
        return 0;
    }
}

} // namespace kb::data
