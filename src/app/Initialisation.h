#pragma once

#include <QDate>
#include <QString>

namespace kb {

class TFSDM;

// The system data module's start-up: brings the framework into its working
// state before any form exists (settings and connection, the framework's
// views and tables, the parameters that steer the program, the program date,
// folders, the hotel's name). Throws HaltRequested when no database can be
// chosen or the user quits because it cannot be reached; DatabaseUnreachable
// when it cannot be reached and no database dialog is set (no windows).
void DataModuleCreate(TFSDM& sdm);

// The rate of a currency on a date from DOVIZISL; 1 when none is recorded.
double ExchangeRate(const QString& currencyCode, QString rateKind, const QDate& date);

} // namespace kb
