// The statement routines: a query opens the routine's shared query, a command
// runs on DB.
#include "data/SqlRoutines.h"

#include "data/ErrorLog.h"
#include "data/SqlRoutineFrame.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {

using data::errorText;
using sqlroutine::BusyCursor;

bool IsSelectText(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

namespace {

// A failed query of RunSqlWide and RunLookupSql.
void reportFailedQuery(const QString& providerText)
{
    if (!sqlroutine::closeLostConnection(providerText))
        ReportError(sqlroutine::queryFailedText() + QStringLiteral(" : ") + providerText);
    ReportError(providerText);
}

// A failed command of RunSqlWide and RunLookupSql.
void reportFailedCommand(const QString& providerText, const QString& statement)
{
    ReportError(providerText + QLatin1Char(' ') + statement);
}

// RunSqlWide and RunLookupSql: every failure is reported and the caller goes on.
bool runReported(data::TDDSet& query, const QString& text, bool withTimeout)
{
    query.close();
    BusyCursor busy;
    if (withTimeout) {
        const int seconds = sqlroutine::timeoutSeconds();
        query.setCommandTimeout(seconds);
        FSDM->DB.setCommandTimeout(seconds);
    }
    if (IsSelectText(text)) {
        try {
            sqlroutine::openOn(query, text);
            return true;
        } catch (const std::exception& error) {
            reportFailedQuery(errorText(error));
            return false;
        }
    }
    sqlroutine::traceCommand(text);
    try {
        FSDM->DB.execute(text);
        return true;
    } catch (const std::exception& error) {
        reportFailedCommand(errorText(error), text);
        return false;
    }
}

// RunSql2, RunSql3 and RunSql6: a failing command is the caller's to handle.
bool runOnOwnQuery(data::TDDSet& query, const QString& text, bool withTimeout)
{
    query.close();
    BusyCursor busy;
    if (withTimeout) {
        const int seconds = sqlroutine::timeoutSeconds();
        FSDM->DB.setCommandTimeout(seconds);
        query.setCommandTimeout(seconds);
    }
    if (!IsSelectText(text)) {
        sqlroutine::traceCommand(text);
        FSDM->DB.execute(text);
        return true;
    }
    try {
        sqlroutine::openOn(query, text);
        return true;
    } catch (const std::exception& error) {
        ShowInfo(QStringLiteral("Query Calismadi") + QStringLiteral(" : ") + errorText(error));
        return false;
    }
}

} // namespace

bool RunSql(const QString& text)
{
    data::TDDSet& query = FSDM->q;
    query.close();
    BusyCursor busy;
    if (IsSelectText(text)) {
        try {
            sqlroutine::openOn(query, text);
            return true;
        } catch (const std::exception&) {
            // This routine's callers treat a query that cannot run as one without rows.
            return false;
        }
    }
    sqlroutine::traceCommand(text);
    try {
        FSDM->DB.execute(text);
        return true;
    } catch (const std::exception& error) {
        SetStatusText(errorText(error), 0);
        return false;
    }
}

bool RunSqlWide(const QString& text) { return runReported(FSDM->q, text, true); }

bool RunLookupSql(const QString& text) { return runReported(FSDM->qL, text, false); }

bool RunSql2(const QString& text) { return runOnOwnQuery(FSDM->q2, text, true); }

bool RunSql3(const QString& text) { return runOnOwnQuery(FSDM->q3, text, true); }

bool RunSql6(const QString& text) { return runOnOwnQuery(FSDM->q6, text, false); }

} // namespace kb
