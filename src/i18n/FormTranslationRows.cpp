/*
 * Maps a form's name to the name its translations are stored under and reads its stored rows in
 * one language. It also builds the translation editor's filter. Both name functions upper-case the
 * name and fold a fixed front-office family onto FONBUROR. They differ only in FONBURO3: it folds
 * when a form is translated but keeps its own rows in the editor.
 */
#include "i18n/FormTranslationRows.h"

#include "data/SqlLiterals.h"
#include "i18n/SetupStore.h"

namespace kb {
namespace {

const QString kFrontOfficeForm = QStringLiteral("FONBUROR");

QString foldedFrontOffice(const QString& formName, const QStringList& family)
{
    const QString name = formName.toUpper();
    // E.g. "fonburob" gives FONBUROR and "Abc" gives "ABC".
    return family.contains(name) ? kFrontOfficeForm : name;
}

const QStringList& editorFamily()
{
    // Built once on first use; FONBUROR itself is in the list and maps to itself.
    static const QStringList family = {
        QStringLiteral("FONBUROB"), QStringLiteral("FONBUROR"), QStringLiteral("FONBUROI"),
        QStringLiteral("FONBUROO"), QStringLiteral("FONBUROP"), QStringLiteral("FONBURON"),
        QStringLiteral("FONBUROX"), QStringLiteral("FONBURO1"),
    };
    return family;
}

} // namespace

QString TranslationFormName(const QString& formName)
{
    // The editor family plus FONBURO3, built once on first call.
    static const QStringList family = editorFamily() + QStringList{QStringLiteral("FONBURO3")};
    return foldedFrontOffice(formName, family);
}

QString EditorFormName(const QString& formName) { return foldedFrontOffice(formName, editorFamily()); }

QList<FormTranslationRow> FormTranslationRows(const QString& formName, bool standardDataForm,
                                              const QString& language)
{
    // The same shared-row condition the harvest uses, so both read the same FSTDDEV rows.
    const QString shared =
        standardDataForm ? QStringLiteral("FORMNAME=") + QuotedSql(QStringLiteral("FSTDDEV")) : QStringLiteral("1=0");
    const QString sql =
        QStringLiteral("SELECT COMPNAME,LANGSENT AS CAPTION,TRANSLATION,ISNULL(CTYPE,0) AS CTYPE FROM LANGSENTD "
                       "INNER JOIN LANGSENT ON LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID WHERE (")
        + shared + QStringLiteral(" or FORMNAME=") + QuotedSql(TranslationFormName(formName))
        + QStringLiteral(") AND LANGCODE=") + QuotedSql(language)
        // The form's own rows come last, so that they win over the shared ones.
        + QStringLiteral(" ORDER BY CASE WHEN FORMNAME='FSTDDEV' THEN 0 ELSE 1 END, LANGSENT.LANGSENTID");
    QList<FormTranslationRow> rows;
    // The query's ISNULL makes itemList 0 for rows with no CTYPE.
    for (const i18n::SetupRow& row : i18n::setupRows(sql))
        rows.append({row.value(QStringLiteral("COMPNAME")).toString(), row.value(QStringLiteral("CAPTION")).toString(),
                     row.value(QStringLiteral("TRANSLATION")).toString(), row.value(QStringLiteral("CTYPE")).toInt()});
    return rows;
}

// Pieces are not trimmed: "Yes, No" gives "Yes" and " No", and an empty translation gives one
// empty piece.
QStringList SplitItemList(const QString& translation) { return translation.split(QLatin1Char(',')); }

QString TranslationEditorFilter(const QString& formName, const QString& language)
{
    // Uses EditorFormName, so FONBURO3 is filtered on its own rows.
    return QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE (FORMNAME=")
         + QuotedSql(EditorFormName(formName)) + QStringLiteral(")) AND LANGCODE=") + QuotedSql(language);
}

} // namespace kb
