#pragma once

#include <QDate>

namespace kb {

// The program date: the hotel's business date in PTARIH, which the night audit
// of the hotel system advances. Read anew at every call, so a night audit done
// on another station is seen at once. A database without the row gets today's
// date (and a LOG row "SETPROGDATE"); a failure of that insert throws.
QDate ProgramDate();

} // namespace kb
