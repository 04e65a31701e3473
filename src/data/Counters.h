#pragma once

#include <QString>

namespace kb {

namespace data {
class TZenvaroDB;
}

// The next number of a counter in SAYACLAR, whose SIRANO holds the next free
// number (a new counter is stored with 2 and hands out 1). The increment and
// the read are one transaction, so two stations never get the same number,
// also when both use a counter for the first time.
// On failure: ReportError("Sıradaki Fis No Okunamıyor; ...") and today's day
// number (days since 30.12.1899) as a stand-in.
qint64 NextCounter(const QString& name);
// The same on another connection (DB when null).
qint64 NextCounterOn(const QString& name, data::TZenvaroDB* connection);

} // namespace kb
