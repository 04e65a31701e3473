#include "data/SqlScript.h"

namespace kb::data {

namespace {

bool endsBatch(QStringView line) { return line.startsWith(u"GO"); }

QStringView withoutCarriageReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

} // namespace

QStringList splitSqlBatches(const QString& script)
{
    QStringList batches;
    QStringList lines;
    for (QStringView rawLine : QStringView(script).split(u'\n')) {
        const QStringView line = withoutCarriageReturn(rawLine);
        if (!endsBatch(line)) {
            lines.append(line.toString());
            continue;
        }
        QString batch = lines.join(u'\n');
        if (!batch.trimmed().isEmpty())
            batches.append(std::move(batch));
        lines.clear();
    }
    return batches;
}

} // namespace kb::data
