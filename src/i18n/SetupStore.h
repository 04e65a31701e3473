#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace kb::i18n {

// Statements on the setup connection (the sentence store). Both throw the
// provider's error; callers report it where they handle it.
using SetupRow = QVariantMap;  // column name (upper case) -> value
QList<SetupRow> setupRows(const QString& sql);
void setupExecute(const QString& sql);

// The translation stores only on SQL Server; with a Jet database every
// routine of the store leaves texts as they are.
bool storeAvailable();

} // namespace kb::i18n
