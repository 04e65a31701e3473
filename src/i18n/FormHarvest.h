#pragma once

#include "i18n/TranslatableComponents.h"

#include <QList>
#include <QString>
#include <functional>

namespace kb {

// Harvesting fills the sentence store with every text of a form (or a data
// module) in the user's language, so that a translator only has to fill the
// gaps: a text already translated anywhere in the store is reused, else the
// web service's suggestion is taken (when switched on), else the translation
// stays empty. An existing translation is never changed; a second run only
// fills gaps.

// Throws UserError when the user's language is not one to harvest in:
// "Türkçe olduğu için çevrilmez." while translation is off, "Lütfen Önce Bir
// Dil Seçiniz." without a language.
void RequireHarvestLanguage();

// Whether the rows every standard data form shares ("FSTDDEV") have no
// translation in Language yet.
bool SharedRowsMissing(const QString& language);

// Called before each component with the number done and the number in all;
// false cancels the harvest (what was written stays).
using HarvestProgress = std::function<bool(int done, int total)>;

struct HarvestResult {
    int rowsAdded = 0;     // LANGSENT and LANGSENTD rows together
    bool cancelled = false;
};

// Harvests a form's components under FormName (the stored, upper-case name);
// a standard data form finds the shared rows first. A failing statement ends
// the harvest with UserError naming the component (rows written stay).
HarvestResult HarvestForm(const QString& formName, bool standardDataForm, const QList<TranslatableComponent>& components,
                          const QString& language, const HarvestProgress& progress = {});

// Harvests a data module's captions and display labels under its name.
HarvestResult HarvestDataModule(const QString& moduleName, const QList<TranslatableComponent>& components,
                                const QString& language, const HarvestProgress& progress = {});

// "&Tüm Formlarda Çevir": every single-caption translation of Caption in
// Language gets Translation. Returns the number of rows changed.
int CopyTranslationToAllForms(const QString& caption, const QString& language, const QString& translation);

} // namespace kb
