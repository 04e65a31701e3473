#pragma once

#include "i18n/FormHarvest.h"

#include <QString>
#include <functional>

class QWidget;

namespace kb::langsent {

// "Tercüme et" on a form: the language checked, the rows every standard data
// form shares harvested from a bare standard form when the language has none
// yet, then the form itself under its stored name (front-office forms share
// FONBUROR). Status gets "StdForm Cevriliyor..." and "<NAME> Cevriliyor...".
// Throws UserError for a refused language or a failing statement.
HarvestResult HarvestFormTexts(QWidget& form, const std::function<void(const QString&)>& status,
                               const HarvestProgress& progress);

// "Data Module Tercüme Et": the system data module and the secondary one.
HarvestResult HarvestDataModules(const HarvestProgress& progress);

} // namespace kb::langsent
