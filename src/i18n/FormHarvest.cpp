/*
 * Fills the sentence store for one form or data module in one language. A Harvest object holds the
 * stored name, the shared-row condition and the language, and keeps a running result. For each
 * component, run finds or creates its LANGSENT row and passes that row's id to fill. fill writes
 * the caption row and, for lists when withLists is set, the items row into LANGSENTD. fill never
 * overwrites a translation and only replaces an empty row once knownTranslation finds text. The
 * free functions check the session's language, test for shared rows and copy one caption's
 * translation across all forms.
 */
#include "i18n/FormHarvest.h"

#include "core/UserError.h"
#include "data/Counters.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "i18n/OnlineTranslation.h"
#include "i18n/SetupStore.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

// Rows stored under this name are shared by every standard data form; HarvestForm matches them
// through the shared condition.
const QString kSharedForm = QStringLiteral("FSTDDEV");

// Stored in CTYPE; queries read a missing CTYPE through ISNULL as 0, so as Caption.
enum class RowKind { Caption = 0, Items = 1 };

// The conditions of a translation row of an id in a language and of a kind.
QString translationRow(const QString& language, qint64 id, RowKind kind)
{
    // Starts with AND because it is appended to statements that already have a WHERE condition.
    return QStringLiteral(" AND  LANGCODE=") + QuotedSql(language) + QStringLiteral(" AND LANGSENTID=0")
         + QString::number(id) + QStringLiteral(" AND ISNULL(CTYPE,0)=") + QString::number(int(kind));
}

class Harvest {
public:
    Harvest(QString formName, QString sharedCondition, QString language)
        : formName_(std::move(formName)), sharedCondition_(std::move(sharedCondition)), language_(std::move(language))
    {
    }

    HarvestResult run(const QList<TranslatableComponent>& components, bool withLists, const HarvestProgress& progress)
    {
        // progress runs before each component, e.g. progress(0,3) for the first of three; false
        // stops before that component, and rows already written stay.
        for (int i = 0; i < components.size(); ++i) {
            if (progress && !progress(i, int(components.size()))) {
                result_.cancelled = true;
                break;
            }
            const TranslatableComponent& component = components.at(i);
            try {
                harvest(component, withLists);
            } catch (const std::exception& error) {
                // Any failure in one component ends the whole run as a UserError reading
                // "FORM.component : text"; nothing here undoes earlier writes.
                throw UserError(formName_ + QLatin1Char('.') + component.name + QStringLiteral(" : ")
                                + data::errorText(error));
            }
        }
        // A final call such as progress(3,3) reports completion; its return value is ignored.
        if (progress && !result_.cancelled)
            progress(int(components.size()), int(components.size()));
        return result_;
    }

private:
    void harvest(const TranslatableComponent& component, bool withLists)
    {
        // The LANGSENT row is found or created even when neither a caption nor items get written.
        const qint64 id = sentenceId(component);
        if (!component.text.isEmpty())
            fill(id, component.text, RowKind::Caption);
        // Only HarvestForm passes withLists as true; data modules never get item rows.
        if (withLists && component.isList)
            fill(id, component.items, RowKind::Items);
    }

    qint64 sentenceId(const TranslatableComponent& component)
    {
        // With "1=0" as the shared condition only the form's own name matches. For a standard data
        // form a FSTDDEV row with the same component name is found and reused, so no row of the
        // form's own is added. The first row returned wins.
        const QList<i18n::SetupRow> rows = i18n::setupRows(
            QStringLiteral("SELECT * FROM LANGSENT WHERE (") + sharedCondition_ + QStringLiteral(" OR FORMNAME=")
            + QuotedSql(formName_) + QStringLiteral(" )  AND COMPNAME=") + QuotedSql(component.name));
        if (!rows.isEmpty())
            return rows.first().value(QStringLiteral("LANGSENTID")).toLongLong();
        // A new id comes from the LANGSENT counter on the setup database; the source text is
        // stored as LANGSENT.
        const qint64 id = NextCounterOn(QStringLiteral("LANGSENT"), &FSDM->DBSetup);
        i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME, COMPNAME, LANGSENT) VALUES (")
                           + QString::number(id) + QLatin1Char(',') + QuotedSql(formName_) + QLatin1Char(',')
                           + QuotedSql(component.name) + QLatin1Char(',') + QuotedSql(component.text)
                           + QLatin1Char(')'));
        ++result_.rowsAdded;
        return id;
    }

    void fill(qint64 id, const QString& text, RowKind kind)
    {
        const QString row = translationRow(language_, id, kind);
        // A non-empty translation already exists, so it is left as it is.
        if (!i18n::setupRows(QStringLiteral("SELECT * FROM LANGSENTD WHERE ISNULL(TRANSLATION,'')<>''") + row).isEmpty())
            return;
        const bool gap = !i18n::setupRows(QStringLiteral("SELECT * FROM LANGSENTD WHERE ISNULL(TRANSLATION,'')=''") + row).isEmpty();
        const QString translation = knownTranslation(text, kind);
        // An empty row stays until there is something to put in it.
        if (gap && translation.isEmpty())
            return;
        // When no empty row existed, a row is inserted even with an empty translation, so the
        // translator sees the gap. When an empty row existed and a translation was found, that row
        // is deleted first and replaced. Example: a first run with no suggestion inserts an empty
        // row and counts one. A second run with no suggestion leaves it alone. A later run that
        // finds text replaces it without counting.
        i18n::setupExecute(QStringLiteral("DELETE FROM LANGSENTD WHERE ISNULL(TRANSLATION,'')=''") + row);
        i18n::setupExecute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION,CTYPE) VALUES (")
                           + QString::number(id) + QLatin1Char(',') + QuotedSql(language_) + QLatin1Char(',')
                           + QuotedSql(translation) + QLatin1Char(',') + QString::number(int(kind))
                           + QLatin1Char(')'));
        if (!gap)
            ++result_.rowsAdded;
    }

    // A translation of the same text in the same language anywhere in the
    // store, else the web service's suggestion (empty when it fails).
    QString knownTranslation(const QString& text, RowKind kind)
    {
        // Matches the same source text and kind under any form name; the first non-empty row is
        // taken.
        const QList<i18n::SetupRow> rows = i18n::setupRows(
            QStringLiteral("SELECT TRANSLATION FROM LANGSENT,LANGSENTD WHERE LANGCODE=") + QuotedSql(language_)
            + QStringLiteral(" AND LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID AND LANGSENT=") + QuotedSql(text)
            + QStringLiteral(" AND ISNULL(TRANSLATION,'')<>'' AND ISNULL(CTYPE,0)=") + QString::number(int(kind)));
        if (!rows.isEmpty())
            return rows.first().value(QStringLiteral("TRANSLATION")).toString();
        try {
            // Any failure of the web service yields an empty translation, which leaves or creates
            // an empty row instead of ending the harvest.
            return TranslateOnline(text, language_);
        } catch (const std::exception&) {
            return {};
        }
    }

    QString formName_;
    QString sharedCondition_;
    QString language_;
    // Accumulated across all components of one run and returned by run.
    HarvestResult result_;
};

} // namespace

void RequireHarvestLanguage()
{
    // A missing session throws the same message as translation being off.
    if (!FSDM || !FSDM->TranslationOn)
        throw UserError(Translated(QStringLiteral("Türkçe olduğu için çevrilmez.")));
    const QString language = FSDM->LanguageCode;
    // TR counts as having no language to harvest into.
    if (language.isEmpty() || language == QLatin1String("TR"))
        throw UserError(Translated(QStringLiteral("Lütfen Önce Bir Dil Seçiniz.")));
}

bool SharedRowsMissing(const QString& language)
{
    // TOP 1 makes this an existence check; any FSTDDEV row with a LANGSENTD row in the language
    // counts, even one with an empty translation.
    return i18n::setupRows(QStringLiteral("SELECT TOP 1 LANGSENT.LANGSENTID FROM LANGSENT INNER JOIN LANGSENTD ON "
                                          "LANGSENT.LANGSENTID = LANGSENTD.LANGSENTID WHERE LANGSENT.FORMNAME='FSTDDEV' "
                                          "AND LANGSENTD.LANGCODE = ")
                           + QuotedSql(language))
        .isEmpty();
}

HarvestResult HarvestForm(const QString& formName, bool standardDataForm, const QList<TranslatableComponent>& components,
                          const QString& language, const HarvestProgress& progress)
{
    // "1=0" turns the OR branch of the lookup into a condition that never matches.
    const QString shared = standardDataForm ? QStringLiteral("FORMNAME=") + QuotedSql(kSharedForm) : QStringLiteral("1=0");
    return Harvest(formName, shared, language).run(components, true, progress);
}

HarvestResult HarvestDataModule(const QString& moduleName, const QList<TranslatableComponent>& components,
                                const QString& language, const HarvestProgress& progress)
{
    return Harvest(moduleName, QStringLiteral("1=0"), language).run(components, false, progress);
}

int CopyTranslationToAllForms(const QString& caption, const QString& language, const QString& translation)
{
    // Only caption rows (CTYPE=0) with this exact source text are changed, under every form, and
    // existing translations are overwritten too.
    const db::ExecResult result = FSDM->DBSetup.execute(
        QStringLiteral(" UPDATE LANGSENTD SET TRANSLATION = ") + QuotedSql(translation)
        + QStringLiteral(" FROM LANGSENT INNER JOIN LANGSENTD ON LANGSENT.LANGSENTID = LANGSENTD.LANGSENTID")
        + QStringLiteral(" WHERE CTYPE=0 AND LANGCODE=") + QuotedSql(language) + QStringLiteral(" AND LANGSENT=")
        + QuotedSql(caption));
    return int(result.rowsAffected);
}

} // namespace kb
