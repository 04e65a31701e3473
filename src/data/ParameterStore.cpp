/*
 * Reads and writes CONFIG rows for a program, section and key through the system data module's DB
 * connection and its shared qConfig query. ReadParam answers from the parameter cache when it can.
 * Otherwise it queries, stores a missing parameter with its default and puts the value in the
 * cache. SetParamFor replaces the row and drops the cache entry.
 */
#include "data/ParameterStore.h"

#include "core/UserInterface.h"
#include "data/ParamCache.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

// An empty program name means ProgramName; cache entry names carry no program at all.
QString programOrThis(const QString& programName) { return programName.isEmpty() ? ProgramName : programName; }

QString whereParameter(const QString& program, const QString& section, const QString& key)
{
    return QStringLiteral("PROGNAME=") + QuotedSql(program) + QStringLiteral(" AND SECTIONSTR=") + QuotedSql(section)
         + QStringLiteral(" AND KEYNAME=") + QuotedSql(key);
}

// Stores a parameter read for the first time with its default.
void storeDefault(const QString& program, const QString& section, const QString& key, const QString& defaultValue)
{
    try {
        FSDM->DB.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (")
                         + QuotedSql(program) + QLatin1Char(',') + QuotedSql(section) + QLatin1Char(',')
                         + QuotedSql(key) + QLatin1Char(',') + QuotedSql(defaultValue) + QLatin1Char(')'));
    } catch (const std::exception& error) {
        // A failed insert goes only to the status text; the caller still gets the default, and the
        // cache keeps it.
        SetStatusText(QStringLiteral("Config tablosuna yazilamadi: ") + data::errorText(error), 0);
    }
}

} // namespace

QString GetParam(const QString& section, const QString& key, const QString& defaultValue, const QString& programName)
{
    return ReadParam(section, key, defaultValue, programName).value_or(QString());
}

std::optional<QString> ReadParam(const QString& section, const QString& key, const QString& defaultValue,
                                 const QString& programName)
{
    if (!FSDM)
        return defaultValue;
    QString value;
    if (ParamCacheFind(section, key, value))
        return value;

    const QString program = programOrThis(programName);
    data::TDDSet& query = FSDM->qConfig;
    // qConfig is shared, so it is closed before its text changes and again after the value is
    // taken.
    query.close();
    query.setCommandText(QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE ")
                         + whereParameter(program, section, key));
    try {
        query.open();
    } catch (const std::exception& error) {
        // Not cached: the next read tries the database again.
        ui().showMessage(data::errorText(error));
        return std::nullopt;
    }
    if (query.isEmpty()) {
        // The default becomes the stored value on the first read, so a later read with another
        // default still gets this one.
        storeDefault(program, section, key, defaultValue);
        value = defaultValue;
    } else {
        value = query.fieldByName(QStringLiteral("VALUESTR")).asString();
    }
    // Before the cache is switched on every read goes to the database; the
    // value kept is the latest one read, never an earlier one.
    TheParamCache()->put(section, key, value);
    query.close();
    return value;
}

void SetParamFor(const QString& section, const QString& key, const QString& value, const QString& programName)
{
    if (!FSDM)
        return;
    const QString program = programOrThis(programName);
    try {
        // commit is the last step, so an exception from either statement skips it and leaves the
        // old row.
        data::Transaction transaction(FSDM->DB);
        FSDM->DB.execute(QStringLiteral("DELETE FROM [CONFIG] WHERE ") + whereParameter(program, section, key));
        FSDM->DB.execute(QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (")
                         + QuotedSql(program) + QStringLiteral(" , ") + QuotedSql(section) + QStringLiteral(", ")
                         + QuotedSql(key) + QStringLiteral(", ") + QuotedSql(value) + QLatin1Char(')'));
        transaction.commit();
    } catch (const std::exception& error) {
        ShowInfo(data::errorText(error));
    }
    // The entry is dropped even when the write failed, so the next read goes to the database. The
    // cache key has no program, so writing another program's parameter also drops this program's
    // entry of the same section and key.
    ParamCacheDrop(section, key);
}

void SetParam(const QString& section, const QString& key, const QString& value)
{
    SetParamFor(section, key, value, ProgramName);
}

// A computer named FRONT1 and the section Printer give "FRONT1-Printer".
QString StationSection(const QString& section) { return ComputerName() + QLatin1Char('-') + section; }

QString GetStationParam(const QString& section, const QString& key, const QString& defaultValue)
{
    return GetParam(StationSection(section), key, defaultValue);
}

void SetStationParam(const QString& section, const QString& key, const QString& value)
{
    SetParam(StationSection(section), key, value);
}

} // namespace kb
