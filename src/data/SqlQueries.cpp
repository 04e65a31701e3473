// The routines that always open their text: existence tests, look-ups and
// datasets for the caller.
#include "data/SqlRoutines.h"

#include "data/ErrorLog.h"
#include "data/SqlRoutineFrame.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {

using data::errorText;
using sqlroutine::BusyCursor;

namespace {

// Reopens the given shared query on the text and leaves it open, so the caller can read the rows.
// A lost connection closes DB without a report; other failures are reported, and both give false.
bool hasRowsOn(data::TDDSet& query, const QString& text)
{
    query.close();
    BusyCursor busy;
    try {
        sqlroutine::openOn(query, text);
        return sqlroutine::hasRow(query);
    } catch (const std::exception& error) {
        const QString providerText = errorText(error);
        if (!sqlroutine::closeLostConnection(providerText))
            ReportError(sqlroutine::queryFailedText() + QStringLiteral(" : ") + providerText);
        return false;
    }
}

} // namespace

bool SqlHasRows(const QString& text) { return hasRowsOn(FSDM->qRapor, text); }

bool SqlHasRows2(const QString& text) { return hasRowsOn(FSDM->qRapor2, text); }

bool SqlHasRowsDate(const QString& text) { return hasRowsOn(FSDM->qRaporTarih, text); }

// Shares qRapor with SqlHasRows, so either call closes the other's result. A failure here only
// reaches status panel 0, and no connection is closed.
bool SqlExists(const QString& text)
{
    data::TDDSet& query = FSDM->qRapor;
    query.close();
    BusyCursor busy;
    try {
        sqlroutine::openOn(query, text);
        return sqlroutine::hasRow(query);
    } catch (const std::exception& error) {
        SetStatusText(errorText(error), 0);
        return false;
    }
}

// Any dataset the pointer held is destroyed and replaced. False means an empty result or a
// failure; after a failure the target connection itself is closed, and the new dataset stays
// allocated but unopened.
bool OpenNewQuery(std::unique_ptr<data::TDDSet>& dataSet, const QString& text, data::TZenvaroDB* connection)
{
    dataSet = std::make_unique<data::TDDSet>();
    data::TZenvaroDB& target = connection ? *connection : FSDM->DB;
    dataSet->setConnection(&target);
    BusyCursor busy;
    // Read outside the try, so a bad timeout parameter throws ParameterConversionError to the
    // caller.
    dataSet->setCommandTimeout(sqlroutine::timeoutSeconds());
    dataSet->setCommandText(text);
    try {
        dataSet->open();
        return !dataSet->isEmpty();
    } catch (const std::exception& error) {
        target.close();
        ReportError(errorText(error));
        return false;
    }
}

namespace {

// The first column of qL's first row after RunLookupSql; a value that cannot be
// read as asked is reported with the statement.
template <typename Value, typename Read>
Value lookUp(const QString& text, Read read)
{
    // RunLookupSql reports its own failures. When no row is left, the default value is returned:
    // an empty text or a null QDateTime.
    data::TDDSet& query = FSDM->qL;
    RunLookupSql(text);
    Value value{};
    try {
        if (sqlroutine::hasRow(query))
            value = read(query.field(0));
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("SQLLookup: ") + text + QLatin1Char(' ') + errorText(error));
    }
    // Closed after both a read and a failed read, so qL holds no result after the look-up.
    query.close();
    return value;
}

} // namespace

QString SQLLookup(const QString& text)
{
    return lookUp<QString>(text, [](const data::Field& field) { return field.asString(); });
}

QDateTime SQLLookupDate(const QString& text)
{
    return lookUp<QDateTime>(text, [](const data::Field& field) { return field.asDateTime(); });
}

} // namespace kb
