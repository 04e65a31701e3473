/*
 * Gives tests three helpers on an explicit setup connection: a single-value query, a row count,
 * and the insertion of a sentence with its translation into LANGSENT and LANGSENTD.
 */
#include "SetupStoreRows.h"

#include "data/SqlLiterals.h"
#include "data/TZenvaroDB.h"

namespace kb::test {

// Returns an empty QVariant when there is no cursor or no row.
QVariant SetupScalar(data::TZenvaroDB& setup, const QString& sql)
{
    const db::ExecResult result = setup.execute(sql);
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

int SetupCount(data::TZenvaroDB& setup, const QString& table, const QString& condition)
{
    return SetupScalar(setup, QStringLiteral("SELECT COUNT(*) FROM ") + table
                                  + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
        .toInt();
}

// Both rows share the id as LANGSENTID. The texts go through QuotedSql, so any quotes in them are
// doubled, while the id and itemList are written as numbers.
void AddSentenceRow(data::TZenvaroDB& setup, int id, const QString& formName, const QString& compName,
                    const QString& caption, const QString& language, const QString& translation, int itemList)
{
    const QString key = QString::number(id);
    setup.execute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (") + key + u','
                  + QuotedSql(formName) + u',' + QuotedSql(compName) + u',' + QuotedSql(caption) + u')');
    setup.execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (") + key + u','
                  + QuotedSql(language) + u',' + QuotedSql(translation) + u',' + QString::number(itemList) + u')');
}

} // namespace kb::test
