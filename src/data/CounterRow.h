#pragma once

#include <QString>
#include <functional>

namespace kb::data {

class Connection;

// The next number of counter Name in SAYACLAR, whose SIRANO holds the next
// free number; Incremented is the SQL of SIRANO's next value ("SIRANO + 1").
// The increment and the read are one transaction: the UPDATE locks the row, so
// a second station waits and then reads its own number. A counter without a
// row first gets one holding FirstNumber(), written on its own: when two
// stations start a counter at once, the second insert fails on the key and
// both count on the first one's row. Commands go to BeforeCommand first when
// it is set. Throws on failure.
qlonglong TakeCounterNumber(Connection& connection, const QString& name, const QString& incremented,
                            const std::function<qlonglong()>& firstNumber,
                            const std::function<void(const QString&)>& beforeCommand = {});

} // namespace kb::data
