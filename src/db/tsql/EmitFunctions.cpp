#include "db/tsql/Emitter.h"

#include "db/tsql/TranslationError.h"

#include <QHash>

namespace kb::db::tsql {
namespace {

// Date parts by every name T-SQL accepts, as the run-time functions know them.
QString canonicalDatePart(const Expr& e, const QString& functionName)
{
    static const QHash<QString, QString> parts = {
        {QStringLiteral("YEAR"), QStringLiteral("YEAR")},          {QStringLiteral("YY"), QStringLiteral("YEAR")},
        {QStringLiteral("YYYY"), QStringLiteral("YEAR")},          {QStringLiteral("QUARTER"), QStringLiteral("QUARTER")},
        {QStringLiteral("QQ"), QStringLiteral("QUARTER")},         {QStringLiteral("Q"), QStringLiteral("QUARTER")},
        {QStringLiteral("MONTH"), QStringLiteral("MONTH")},        {QStringLiteral("MM"), QStringLiteral("MONTH")},
        {QStringLiteral("M"), QStringLiteral("MONTH")},            {QStringLiteral("DAYOFYEAR"), QStringLiteral("DAYOFYEAR")},
        {QStringLiteral("DY"), QStringLiteral("DAYOFYEAR")},       {QStringLiteral("Y"), QStringLiteral("DAYOFYEAR")},
        {QStringLiteral("DAY"), QStringLiteral("DAY")},            {QStringLiteral("DD"), QStringLiteral("DAY")},
        {QStringLiteral("D"), QStringLiteral("DAY")},              {QStringLiteral("WEEK"), QStringLiteral("WEEK")},
        {QStringLiteral("WK"), QStringLiteral("WEEK")},            {QStringLiteral("WW"), QStringLiteral("WEEK")},
        {QStringLiteral("WEEKDAY"), QStringLiteral("WEEKDAY")},    {QStringLiteral("DW"), QStringLiteral("WEEKDAY")},
        {QStringLiteral("HOUR"), QStringLiteral("HOUR")},          {QStringLiteral("HH"), QStringLiteral("HOUR")},
        {QStringLiteral("MINUTE"), QStringLiteral("MINUTE")},      {QStringLiteral("MI"), QStringLiteral("MINUTE")},
        {QStringLiteral("N"), QStringLiteral("MINUTE")},           {QStringLiteral("SECOND"), QStringLiteral("SECOND")},
        {QStringLiteral("SS"), QStringLiteral("SECOND")},          {QStringLiteral("S"), QStringLiteral("SECOND")},
        {QStringLiteral("MILLISECOND"), QStringLiteral("MILLISECOND")}, {QStringLiteral("MS"), QStringLiteral("MILLISECOND")},
    };
    if (e.kind == Expr::Kind::Column && e.parts.size() == 1) {
        const auto found = parts.constFind(e.parts.first().toUpper());
        if (found != parts.constEnd())
            return u'\'' + *found + u'\'';
    }
    throw TranslationError(QStringLiteral("%1 does not recognize the date part given.").arg(functionName));
}

void requireArguments(const Expr& e, size_t low, size_t high)
{
    if (e.args.size() < low || e.args.size() > high) {
        const QString count = low == high ? QString::number(low) : QStringLiteral("%1 to %2").arg(low).arg(high);
        throw TranslationError(QStringLiteral("The %1 function requires %2 argument(s).").arg(e.text, count));
    }
}

QString collated(const QString& text) { return text + QStringLiteral(" COLLATE ") + kTextCollation; }

} // namespace

QString Emitter::datePart(const Expr& e, const QString& functionName) { return canonicalDatePart(e, functionName); }

QString Emitter::function(const Expr& e)
{
    const QString& name = e.text;
    const auto args = [&](size_t from = 0) {
        QStringList list;
        for (size_t i = from; i < e.args.size(); ++i)
            list << expression(*e.args[i]);
        return list.join(QStringLiteral(", "));
    };
    const auto call = [&](const char* target, size_t low, size_t high) {
        requireArguments(e, low, high);
        return QLatin1String(target) + u'(' + args() + u')';
    };

    if (name == QLatin1String("COUNT") || name == QLatin1String("SUM") || name == QLatin1String("AVG")
        || name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
        requireArguments(e, 1, 1);
        return name.toLower() + u'(' + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + args() + u')';
    }
    if (e.distinct)
        throw TranslationError::unsupported(QStringLiteral("DISTINCT in %1").arg(name));

    if (name == QLatin1String("ISNULL"))
        return call("ifnull", 2, 2);
    if (name == QLatin1String("COALESCE"))
        return call("coalesce", 2, 99);
    if (name == QLatin1String("NULLIF"))
        return call("nullif", 2, 2);
    if (name == QLatin1String("GETDATE") || name == QLatin1String("SYSDATETIME"))
        return call("tsql_getdate", 0, 0);
    if (name == QLatin1String("GETUTCDATE"))
        return call("tsql_getutcdate", 0, 0);
    if (name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF")) {
        requireArguments(e, 3, 3);
        return QStringLiteral("tsql_") + name.toLower() + u'(' + datePart(*e.args[0], name) + QStringLiteral(", ") + args(1) + u')';
    }
    if (name == QLatin1String("DATEPART")) {
        requireArguments(e, 2, 2);
        return QStringLiteral("tsql_datepart(") + datePart(*e.args[0], name) + QStringLiteral(", ") + args(1) + u')';
    }
    if (name == QLatin1String("YEAR") || name == QLatin1String("MONTH") || name == QLatin1String("DAY")) {
        requireArguments(e, 1, 1);
        return QStringLiteral("tsql_datepart('") + name + QStringLiteral("', ") + args() + u')';
    }
    if (name == QLatin1String("CHARINDEX"))
        return call("tsql_charindex", 2, 3);
    if (name == QLatin1String("SUBSTRING"))
        return collated(call("tsql_substring", 3, 3));
    if (name == QLatin1String("LEFT"))
        return collated(call("tsql_left", 2, 2));
    if (name == QLatin1String("RIGHT"))
        return collated(call("tsql_right", 2, 2));
    if (name == QLatin1String("LEN"))
        return call("tsql_len", 1, 1);
    if (name == QLatin1String("UPPER"))
        return collated(call("tsql_upper", 1, 1));
    if (name == QLatin1String("LOWER"))
        return collated(call("tsql_lower", 1, 1));
    if (name == QLatin1String("REPLACE"))
        return collated(call("tsql_replace", 3, 3));
    if (name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM")) {
        requireArguments(e, 1, 1);
        return collated(name.toLower() + u'(' + args() + QStringLiteral(", ' ')"));
    }
    if (name == QLatin1String("REPLICATE"))
        return collated(call("tsql_replicate", 2, 2));
    if (name == QLatin1String("SPACE")) {
        requireArguments(e, 1, 1);
        return QStringLiteral("tsql_replicate(' ', ") + args() + u')';
    }
    if (name == QLatin1String("STR"))
        return call("tsql_str", 1, 3);
    if (name == QLatin1String("ABS"))
        return call("abs", 1, 1);
    if (name == QLatin1String("ROUND"))
        return call("tsql_round", 2, 3);
    if (name == QLatin1String("FLOOR"))
        return call("tsql_floor", 1, 1);
    if (name == QLatin1String("CEILING"))
        return call("tsql_ceiling", 1, 1);
    if (name == QLatin1String("ISNUMERIC"))
        return call("tsql_isnumeric", 1, 1);
    if (name == QLatin1String("ASCII") || name == QLatin1String("UNICODE"))
        return call("unicode", 1, 1);
    if (name == QLatin1String("CHAR") || name == QLatin1String("NCHAR"))
        return call("char", 1, 1);
    if (name == QLatin1String("NEWID"))
        return call("tsql_newid", 0, 0);
    if (name == QLatin1String("HOST_ID"))
        return call("tsql_host_id", 0, 0);
    if (name == QLatin1String("HOST_NAME"))
        return call("tsql_host_name", 0, 0);
    if (name == QLatin1String("SCOPE_IDENTITY"))
        return call("tsql_identity", 0, 0);
    if (name == QLatin1String("OBJECT_ID")) {
        requireArguments(e, 1, 2);
        return QStringLiteral("tsql_object_id(") + expression(*e.args[0]) + u')';
    }
    if (name == QLatin1String("OBJECTPROPERTY"))
        return call("tsql_objectproperty", 2, 2);
    if (name == QLatin1String("DB_NAME")) {
        requireArguments(e, 0, 0);
        return stringLiteral(databaseName_);
    }
    throw TranslationError::unsupported(QStringLiteral("the function %1").arg(name));
}

QString Emitter::cast(const TypeName& type, const QString& value, const QString& style)
{
    const QString& t = type.name;
    if (t == QLatin1String("INT") || t == QLatin1String("INTEGER") || t == QLatin1String("SMALLINT")
        || t == QLatin1String("TINYINT") || t == QLatin1String("BIGINT"))
        return QStringLiteral("tsql_to_int(%1)").arg(value);
    if (t == QLatin1String("BIT"))
        return QStringLiteral("tsql_to_bit(%1)").arg(value);
    if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL"))
        return QStringLiteral("tsql_to_float(%1)").arg(value);
    if (t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC"))
        return QStringLiteral("tsql_to_decimal(%1, %2)").arg(value, type.args.size() > 1 ? type.args[1] : QStringLiteral("0"));
    if (t == QLatin1String("MONEY") || t == QLatin1String("SMALLMONEY"))
        return QStringLiteral("tsql_to_decimal(%1, 4)").arg(value);
    if (t == QLatin1String("NVARCHAR") || t == QLatin1String("VARCHAR") || t == QLatin1String("NCHAR")
        || t == QLatin1String("CHAR") || t == QLatin1String("NTEXT") || t == QLatin1String("TEXT")) {
        QString length = QStringLiteral("30");
        if (!type.args.isEmpty())
            length = type.args.first() == QLatin1String("MAX") ? QStringLiteral("-1") : type.args.first();
        else if (t == QLatin1String("NTEXT") || t == QLatin1String("TEXT"))
            length = QStringLiteral("-1");
        const bool padded = t == QLatin1String("NCHAR") || t == QLatin1String("CHAR");
        return collated(QStringLiteral("tsql_to_text(%1, %2, %3, %4)").arg(value, length, style, padded ? QStringLiteral("1") : QStringLiteral("0")));
    }
    if (t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME") || t == QLatin1String("DATETIME2"))
        return QStringLiteral("tsql_to_datetime(%1, %2, 0)").arg(value, style);
    if (t == QLatin1String("DATE"))
        return QStringLiteral("tsql_to_datetime(%1, %2, 1)").arg(value, style);
    throw TranslationError::unsupported(QStringLiteral("conversion to %1").arg(t));
}

} // namespace kb::db::tsql
