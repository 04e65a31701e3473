/*
 * Shared helpers for the SQL routines: a nesting busy cursor, the report timeout from the
 * parameter store, opening a text on a query bound to DB, optional command tracing, and
 * recognising a lost connection.
 */
#include "data/SqlRoutineFrame.h"

#include "core/UserInterface.h"
#include "data/ActionLog.h"
#include "data/ParameterStore.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QCoreApplication>

namespace kb::sqlroutine {
namespace {

// Count of live BusyCursor objects. Only the outermost one switches the busy state, so nested
// routines neither clear it early nor set it twice.
int busyDepth = 0;

} // namespace

BusyCursor::BusyCursor()
{
    if (busyDepth++ == 0)
        ui().setBusy(true);
}

BusyCursor::~BusyCursor()
{
    if (--busyDepth == 0)
        ui().setBusy(false);
}

int timeoutSeconds()
{
    const QString value = GetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
    bool whole = false;
    // Trimmed first, so " 45 " gives 45. "abc" or "-5" throws, while 0 is accepted.
    const int seconds = value.trimmed().toInt(&whole);
    if (!whole || seconds < 0)
        throw ParameterConversionError(QStringLiteral("'") + value
                                       + QStringLiteral("' geçerli bir tam sayı değil (Raporlar / Zaman Asimi Suresi)"));
    return seconds;
}

void openOn(data::TDDSet& query, const QString& text)
{
    query.close();
    // Rebinds to DB every time, so a query last used on another connection is moved back.
    query.setConnection(&FSDM->DB);
    query.setCommandText(text);
    query.open();
}

bool hasRow(const data::TDDSet& query) { return query.active() && !query.isEmpty(); }

void traceCommand(const QString& statement)
{
    if (!FSDM->SqlTraceOn)
        return;
    // The log section carries the program date, as in "SQL05.03.2026", read again for each traced
    // command.
    AppendActionLog(QStringLiteral("SQL") + ShortDateText(ProgramDate()),
                    QStringLiteral(" Program : ") + QCoreApplication::applicationFilePath()
                        + QStringLiteral(" Kullanıcı : ") + FSDM->UserCode + QStringLiteral(" \"") + statement
                        + QStringLiteral(" \""));
}

bool closeLostConnection(const QString& providerText)
{
    // A provider text containing "Bağlantı " counts as a lost connection: DB is then closed, and
    // callers skip their query-failed report.
    if (!providerText.contains(QStringLiteral("Bağlantı ")))
        return false;
    FSDM->DB.close();
    return true;
}

QString queryFailedText() { return TranslateText(QStringLiteral("Query Calismadi")); }

} // namespace kb::sqlroutine
