/*
 * Harvests the texts of forms and data modules into the sentence store for the user's language.
 * For a form, the rows shared by standard data forms are first harvested from a freshly built bare
 * TFStdDev when the language lacks them, and then the form's own texts are harvested under its
 * editor name. The data-module harvest goes through FSDM and then FDM. Row counts are added up,
 * and a cancel stops the remaining steps.
 */
#include "langsent/FormTextsHarvest.h"

#include "forms/TFStdDev.h"
#include "i18n/FormTranslationRows.h"
#include "i18n/FormTranslator.h"
#include "i18n/TranslatableComponents.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"


namespace kb::langsent {
namespace {

// The name under which the shared standard-form rows are stored.
const QString kSharedForm = QStringLiteral("FSTDDEV");

QString moduleName(const QObject& module, const char* fallback)
{
    // For example, an unnamed secondary module becomes "FDM", and a module named "fsdm" becomes
    // "FSDM".
    return (module.objectName().isEmpty() ? QString::fromLatin1(fallback) : module.objectName()).toUpper();
}

} // namespace

HarvestResult HarvestFormTexts(QWidget& form, const std::function<void(const QString&)>& status,
                               const HarvestProgress& progress)
{
    RequireHarvestLanguage();
    const QString language = FSDM->LanguageCode;
    HarvestResult total;
    // A bare form is used so that only the standard form's own texts are harvested, not those of
    // the target. This happens once per language.
    if (SharedRowsMissing(language)) {
        status(QStringLiteral("StdForm Cevriliyor..."));
        forms::TFStdDev bare;
        bare.setObjectName(kSharedForm);
        total = HarvestForm(kSharedForm, true, TranslatableComponents(bare), language, progress);
        // A cancel here ends the call before the form's own harvest. The shared rows already
        // written stay.
        if (total.cancelled)
            return total;
    }
    const QString name = EditorFormName(form.objectName());
    status(name + QStringLiteral(" Cevriliyor..."));
    const HarvestResult own = HarvestForm(name, IsStandardDataForm(&form), TranslatableComponents(form), language, progress);
    // The cancel flag comes from the form's own harvest alone, since a cancel during the shared
    // harvest has already returned.
    return {total.rowsAdded + own.rowsAdded, own.cancelled};
}

HarvestResult HarvestDataModules(const HarvestProgress& progress)
{
    RequireHarvestLanguage();
    const QString language = FSDM->LanguageCode;
    HarvestResult total;
    // A null module is skipped. A cancel ends the loop before the next module, and the rows
    // written so far are still counted.
    for (auto [module, fallback] : {std::pair<QObject*, const char*>{FSDM, "FSDM"}, {FDM, "FDM"}}) {
        if (!module)
            continue;
        const HarvestResult one = HarvestDataModule(moduleName(*module, fallback), DataModuleComponents(*module), language, progress);
        total.rowsAdded += one.rowsAdded;
        total.cancelled = one.cancelled;
        if (total.cancelled)
            break;
    }
    return total;
}

} // namespace kb::langsent
