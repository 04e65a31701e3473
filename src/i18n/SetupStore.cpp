/*
 * Runs statements on the setup connection and turns result cursors into lists of maps.
 */
#include "i18n/SetupStore.h"

#include "session/TFSDM.h"

namespace kb::i18n {

QList<SetupRow> setupRows(const QString& sql)
{
    QList<SetupRow> rows;
    const db::ExecResult result = FSDM->DBSetup.execute(sql);
    // A statement without a cursor yields an empty list.
    if (!result.cursor)
        return rows;
    const QList<db::ColumnInfo>& columns = result.cursor->columns();
    while (result.cursor->next()) {
        SetupRow row;
        for (int column = 0; column < columns.size(); ++column)
            row.insert(columns.at(column).name.toUpper(), result.cursor->value(column));
        rows.append(row);
    }
    return rows;
}

void setupExecute(const QString& sql) { FSDM->DBSetup.execute(sql); }

bool storeAvailable() { return FSDM && FSDM->IsSqlServer; }

} // namespace kb::i18n
