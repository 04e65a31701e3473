/*
 * Maps a parsed T-SQL column type to the text SQLite declares for it and says whether it holds
 * text. It also reads back the column types kept in a view's text, and picks the SQLite collation
 * for a T-SQL collation name.
 */
#include "db/tsql/ColumnTypes.h"

#include "db/tsql/Emitter.h"
#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {

SqliteColumnType sqliteColumnType(const TypeName& type)
{
    const QString& name = type.name;
    // The type's arguments are put back after the name, so NVARCHAR with args ["50"] gives
    // "NVARCHAR(50)" and DECIMAL with ["10","2"] gives "DECIMAL(10,2)".
    const QString sized = type.args.isEmpty() ? name : name + u'(' + type.args.join(u',') + u')';
    static const char* const texts[] = {"NVARCHAR", "VARCHAR", "NCHAR", "CHAR", "NTEXT", "TEXT", "SYSNAME"};
    for (const char* t : texts)
        if (name == QLatin1String(t))
            return {name == QLatin1String("SYSNAME") ? QStringLiteral("NVARCHAR(128)") : sized, true};
    static const char* const kept[] = {"INT", "INTEGER", "SMALLINT", "TINYINT", "BIGINT", "BIT", "MONEY",
                                       "SMALLMONEY", "FLOAT", "REAL", "DECIMAL", "NUMERIC", "DATETIME",
                                       "SMALLDATETIME", "DATETIME2", "DATE", "IMAGE", "VARBINARY", "BINARY",
                                       "UNIQUEIDENTIFIER"};
    for (const char* t : kept)
        if (name == QLatin1String(t))
            return {sized, false};
    // The comparisons are case-sensitive, so a name not spelled in upper case ends here as well.
    throw TranslationError::unsupported(QStringLiteral("the data type %1").arg(name));
}

QStringList viewTypesOf(const QString& viewSql)
{
    const qsizetype start = viewSql.indexOf(kViewTypesMarker);
    if (start < 0)
        return {};
    const qsizetype from = start + kViewTypesMarker.size();
    const qsizetype end = viewSql.indexOf(QLatin1String("*/"), from);
    if (end < 0)
        return {};
    return viewSql.mid(from, end - from).split(u';');
}

QString sqliteCollation(const QString& tsqlCollation)
{
    const QString upper = tsqlCollation.toUpper();
    // The name is upper-cased first, so "Latin1_General_cs_as" counts as case-sensitive and yields
    // BINARY.
    if (upper.contains(QLatin1String("_CS")) || upper.endsWith(QLatin1String("_BIN"))
        || upper.endsWith(QLatin1String("_BIN2")))
        return QStringLiteral("BINARY");
    return kTextCollation;
}

} // namespace kb::db::tsql
