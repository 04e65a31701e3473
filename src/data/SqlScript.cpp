/*
 * Splits a script into GO-ended batches. Each line loses a trailing CR and the non-GO lines are
 * collected; a GO line joins them with "\n" and records its own 1-based number. splitSqlBatches
 * keeps only the texts.
 */
#include "data/SqlScript.h"

namespace kb::data {

namespace {

bool endsBatch(QStringView line) { return line.startsWith(u"GO"); }

QStringView withoutCarriageReturn(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

} // namespace

QList<SqlBatch> sqlBatches(const QString& script)
{
    QList<SqlBatch> batches;
    QStringList lines;
    int lineNumber = 0;
    for (QStringView rawLine : QStringView(script).split(u'\n')) {
        ++lineNumber;
        const QStringView line = withoutCarriageReturn(rawLine);
        if (!endsBatch(line)) {
            lines.append(line.toString());
            continue;
        }
        QString batch = lines.join(u'\n');
        // A blank-only batch is dropped, but its lines are still cleared, so "GO\nGO" yields no
        // batch at all.
        if (!batch.trimmed().isEmpty())
            batches.append({std::move(batch), lineNumber});
        lines.clear();
    }
    return batches;
}

QStringList splitSqlBatches(const QString& script)
{
    QStringList texts;
    for (SqlBatch& batch : sqlBatches(script))
        texts.append(std::move(batch.text));
    return texts;
}

} // namespace kb::data
