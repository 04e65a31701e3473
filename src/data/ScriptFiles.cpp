/*
 * Loads SQL script text through CodePage's decoding and runs it as GO-separated batches on one
 * connection, catching each batch's failure on its own.
 */
#include "data/ScriptFiles.h"

#include "core/CodePage.h"
#include "core/UserInterface.h"
#include "data/SqlScript.h"
#include "session/TFSDM.h"

#include <QFile>

namespace kb {

QString ReadScriptFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return CodePage::decodeTextFile(file.readAll());
}

void RunScriptFile(const QString& fileName, data::TZenvaroDB* connection, bool showErrors)
{
    data::TZenvaroDB& target = connection ? *connection : FSDM->DB;
    for (const QString& batch : data::splitSqlBatches(ReadScriptFile(fileName))) {
        try {
            target.execute(batch);
        } catch (const db::SqlError& e) {
            if (showErrors)
                ui().showMessage(e.text());
        }
    }
}

} // namespace kb
