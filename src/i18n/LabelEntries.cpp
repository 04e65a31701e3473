/*
 * Keeps two kinds of label text in the database. A renamed caption goes into the form's FORMLAR
 * row, as a list of name=caption; entries rebuilt by ReplaceLabelEntry. A translation goes into
 * the setup store, where labelSentenceId finds or makes the label's LANGSENT source row before its
 * LANGSENTD translation for the current language is inserted or updated. Both store routines catch
 * failures and send them to ReportStoreError.
 */
#include "i18n/LabelEntries.h"

#include "data/Counters.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "i18n/SentenceStore.h"
#include "i18n/SetupStore.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

// Where the label's entry starts: at the start of the list or after an
// entry's ";", so that "Label1=" is not found inside "MyLabel1=".
qsizetype entryStart(const QString& entries, const QString& labelName)
{
    const QString head = labelName + QLatin1Char('=');
    // Example: in "MyLabel1=a;Label1=b;" the search for "Label1=" first hits position 2, preceded
    // by "y", and moves on to 11, preceded by ";".
    for (qsizetype at = entries.indexOf(head); at >= 0; at = entries.indexOf(head, at + 1))
        if (at == 0 || entries.at(at - 1) == QLatin1Char(';'))
            return at;
    return -1;
}

qint64 labelSentenceId(const QString& formName, const QString& labelName, const QString& caption)
{
    // The source row is matched by form and label name only, so a label whose caption changed
    // keeps its first row.
    const QList<i18n::SetupRow> rows =
        i18n::setupRows(QStringLiteral("SELECT * FROM LANGSENT WHERE (FORMNAME=") + QuotedSql(formName)
                        + QStringLiteral(") AND COMPNAME=") + QuotedSql(labelName));
    if (!rows.isEmpty())
        return rows.first().value(QStringLiteral("LANGSENTID")).toLongLong();
    // A new row takes its id from the LANGSENT counter on the setup connection and stores the
    // caption as its source text.
    const qint64 id = NextCounterOn(QStringLiteral("LANGSENT"), &FSDM->DBSetup);
    i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (")
                       + QString::number(id) + QLatin1Char(',') + QuotedSql(formName) + QLatin1Char(',')
                       + QuotedSql(labelName) + QLatin1Char(',') + QuotedSql(caption) + QLatin1Char(')'));
    return id;
}

} // namespace

QString ReplaceLabelEntry(const QString& entries, const QString& labelName, const QString& caption)
{
    QString result = entries;
    const qsizetype start = entryStart(result, labelName);
    if (start >= 0) {
        const qsizetype end = result.indexOf(QLatin1Char(';'), start);
        // The entry is cut with its ";", or up to the end when it has none. For "A=x;B=y;" and
        // label A this leaves "B=y;", and with caption z the result is "B=y;A=z;".
        result.remove(start, end < 0 ? result.size() - start : end - start + 1);
    }
    return result + labelName + QLatin1Char('=') + caption + QLatin1Char(';');
}

void StoreLabelCaption(const QString& formName, const QString& labelName, const QString& caption)
{
    try {
        const QString where = QStringLiteral(" WHERE FORMADI=") + QuotedSql(formName);
        const db::ExecResult read = FSDM->DB.execute(QStringLiteral("SELECT ETIKETLER FROM FORMLAR") + where);
        // A form without a FORMLAR row, or a statement giving no cursor, stores nothing.
        if (!read.cursor || !read.cursor->next())
            return;
        const QString entries = ReplaceLabelEntry(read.cursor->value(0).toString(), labelName, caption);
        FSDM->DB.execute(QStringLiteral("UPDATE FORMLAR SET ETIKETLER=") + QuotedSql(entries) + where);
    } catch (const std::exception& error) {
        ReportStoreError(data::errorText(error));
    }
}

bool StoreLabelTranslation(const QString& formName, const QString& labelName, const QString& caption,
                           const QString& translation)
{
    try {
        // The form name is stored upper-case, whatever case the widget's name has.
        const QString storedName = formName.toUpper();
        const QString language = FSDM->LanguageCode;
        const qint64 id = labelSentenceId(storedName, labelName, caption);
        const QString where = QStringLiteral(" WHERE LANGSENTID=") + QString::number(id)
                            + QStringLiteral(" AND LANGCODE=") + QuotedSql(language);
        // There is one translation row per sentence and language: it is inserted with CTYPE 0 the
        // first time and overwritten afterwards.
        if (i18n::setupRows(QStringLiteral("SELECT * FROM LANGSENTD") + where).isEmpty())
            i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (")
                               + QString::number(id) + QLatin1Char(',') + QuotedSql(language) + QLatin1Char(',')
                               + QuotedSql(translation) + QStringLiteral(",0)"));
        else
            i18n::setupExecute(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION=") + QuotedSql(translation) + where);
        return true;
    } catch (const std::exception& error) {
        ReportStoreError(data::errorText(error));
        return false;
    }
}

} // namespace kb
