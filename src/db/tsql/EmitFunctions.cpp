/*
 * Turns T-SQL function calls, aggregates and conversions into SQLite SQL, each paired with the SQL
 * Server type of its result as a Typed. function() is the entry point: it sends the five
 * aggregates to aggregate(), checks each call's argument count through requireArguments, and maps
 * most functions onto a tsql_* run-time function. Text results are wrapped with kTextCollation.
 * Date-part arguments go through canonicalDatePart, which turns the bare name into a quoted
 * canonical part. cast() chooses a conversion first by the target's type kind, then by the
 * declared text or date type name.
 */
#include "db/tsql/Emitter.h"

#include "db/tsql/TranslationError.h"


#include <QHash>

namespace kb::db::tsql {
namespace {

// Date parts by every name T-SQL accepts, as the run-time functions know them.
QString canonicalDatePart(const Expr& e, const QString& functionName)
{
    // Built once on first use. Every key is upper case because the lookup upper-cases the name,
    // and every alias maps to the one spelling the run-time functions take.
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
    // A date part arrives parsed as a one-part column name, such as the mm in DATEADD(mm, 1, d),
    // which becomes 'MONTH' with its quotes. A string literal, a qualified name or an unknown
    // alias falls through to the error.
    if (e.kind == Expr::Kind::Column && e.parts.size() == 1) {
        const auto found = parts.constFind(e.parts.first().toUpper());
        if (found != parts.constEnd())
            return u'\'' + *found + u'\'';
    }
    throw TranslationError(QStringLiteral("%1 does not recognize the date part given.").arg(functionName));
}

// Both bounds are inclusive. A call whose argument count lies outside them fails translation.
void requireArguments(const Expr& e, size_t low, size_t high)
{
    if (e.args.size() < low || e.args.size() > high) {
        // For example, low 2 and high 3 give "2 to 3", and low = high = 1 gives "1".
        const QString count = low == high ? QString::number(low) : QStringLiteral("%1 to %2").arg(low).arg(high);
        throw TranslationError(QStringLiteral("The %1 function requires %2 argument(s).").arg(e.text, count));
    }
}

using Kind = SqlType::Kind;

QString collated(const QString& text) { return text + QStringLiteral(" COLLATE ") + kTextCollation; }

SqlType text() { return SqlType::of(Kind::Text); }
SqlType integer() { return SqlType::of(Kind::Int); }
SqlType dateTime() { return SqlType::of(Kind::DateTime); }

} // namespace

// A member wrapper so the date functions below reach the file-local table through the class.
QString Emitter::datePart(const Expr& e, const QString& functionName) { return canonicalDatePart(e, functionName); }

// COUNT, SUM, AVG, MIN and MAX with SQL Server's result types: the average of
// whole numbers is a whole number, sums of money stay money, decimals keep
// their scale.
Typed Emitter::aggregate(const Expr& e)
{
    requireArguments(e, 1, 1);
    const QString& name = e.text;
    const QString distinct = e.distinct ? QStringLiteral("DISTINCT ") : QString();
    const Typed value = typed(*e.args[0]);
    // The same "(DISTINCT x)" text is used for every aggregate form below, so the sum and count of
    // an average see the same DISTINCT.
    const QString of = u'(' + distinct + value.sql + u')';
    if (name == QLatin1String("COUNT"))
        return {QStringLiteral("count") + of, integer()};
    if (name == QLatin1String("MIN") || name == QLatin1String("MAX"))
        return {name.toLower() + of, value.type};
    const SqlType& t = value.type;
    if (name == QLatin1String("SUM")) {
        // sumResult picks the result type from the operand's type, for example keeping a decimal's
        // scale.
        const SqlType result = sumResult(t);
        if (result.isFixedPoint())
            return {QStringLiteral("tsql_fixed('+', sum%1, %2, 0, 0, %2)").arg(of).arg(result.fixedScale()), result};
        return {QStringLiteral("sum") + of, result};
    }
    const SqlType result = averageResult(t);
    if (result.isInteger())
        return {QStringLiteral("tsql_divide(sum%1, count%1)").arg(of), result};
    if (result.isFixedPoint())
        return {QStringLiteral("tsql_fixed('/', sum%1, %2, count%1, 0, %3)").arg(of).arg(t.fixedScale()).arg(result.fixedScale()),
                result};
    return {QStringLiteral("avg") + of, result};
}

Typed Emitter::function(const Expr& e)
{
    const QString& name = e.text;
    // Writes the arguments from index `from` onward, separated by commas. args(1) skips a leading
    // date part.
    const auto args = [&](size_t from = 0) {
        QStringList list;
        for (size_t i = from; i < e.args.size(); ++i)
            list << expression(*e.args[i]);
        return list.join(QStringLiteral(", "));
    };
    // Checks the argument count before any argument is written, so a wrong count fails without
    // writing anything.
    const auto call = [&](const char* target, size_t low, size_t high) {
        requireArguments(e, low, high);
        return QLatin1String(target) + u'(' + args() + u')';
    };
    // An empty SqlType when there are no arguments. The numeric functions below return their first
    // argument's type.
    const auto firstType = [&] { return e.args.empty() ? SqlType{} : typed(*e.args[0]).type; };

    if (name == QLatin1String("COUNT") || name == QLatin1String("SUM") || name == QLatin1String("AVG")
        || name == QLatin1String("MIN") || name == QLatin1String("MAX"))
        return aggregate(e);
    // DISTINCT is accepted only for aggregates, which have already returned above.
    if (e.distinct)
        throw TranslationError::unsupported(QStringLiteral("DISTINCT in %1").arg(name));

    if (name == QLatin1String("ISNULL")) {
        // The replacement takes the type of the checked value.
        requireArguments(e, 2, 2);
        const Typed value = typed(*e.args[0]);
        const Typed replacement = typed(*e.args[1]);
        // When the checked value is a date, the replacement is read as a date, so a text literal
        // does not stay text.
        const QString second = value.type.isDateTime() ? asDate(*e.args[1], replacement) : replacement.sql;
        // A NULL literal as the first argument leaves only the replacement's type to give.
        return {QStringLiteral("ifnull(%1, %2)").arg(value.sql, second), value.type.kind == Kind::Null ? replacement.type : value.type};
    }
    if (name == QLatin1String("COALESCE") || name == QLatin1String("NULLIF")) {
        const bool coalesce = name == QLatin1String("COALESCE");
        // COALESCE takes 2 to 99 arguments, and NULLIF exactly 2.
        requireArguments(e, 2, coalesce ? 99 : 2);
        SqlType result = SqlType::of(Kind::Null);
        // For COALESCE the result is the highest-precedence type of all the arguments. For NULLIF
        // the loop stops after the first argument, so only that argument's type counts.
        for (const auto& a : e.args) {
            result = higherPrecedence(result, typed(*a).type);
            if (!coalesce)
                break;
        }
        QStringList values;
        // Each argument is typed a second time here; the written_ cache keeps this from being
        // written twice. When the result is a date, every argument is read as a date.
        for (const auto& a : e.args) {
            const Typed t = typed(*a);
            values << (result.isDateTime() ? asDate(*a, t) : t.sql);
        }
        return {name.toLower() + u'(' + values.join(QStringLiteral(", ")) + u')', result};
    }
    if (name == QLatin1String("GETDATE") || name == QLatin1String("SYSDATETIME"))
        return {call("tsql_getdate", 0, 0), dateTime()};
    if (name == QLatin1String("GETUTCDATE"))
        return {call("tsql_getutcdate", 0, 0), dateTime()};
    if (name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF")) {
        requireArguments(e, 3, 3);
        // For example, DATEADD(dd, 1, d) becomes tsql_dateadd('DAY', 1, d). DATEADD yields a
        // datetime and DATEDIFF an integer.
        return {QStringLiteral("tsql_") + name.toLower() + u'(' + datePart(*e.args[0], name) + QStringLiteral(", ") + args(1) + u')',
                name == QLatin1String("DATEADD") ? dateTime() : integer()};
    }
    if (name == QLatin1String("DATEPART")) {
        requireArguments(e, 2, 2);
        return {QStringLiteral("tsql_datepart(") + datePart(*e.args[0], name) + QStringLiteral(", ") + args(1) + u')', integer()};
    }
    if (name == QLatin1String("YEAR") || name == QLatin1String("MONTH") || name == QLatin1String("DAY")) {
        requireArguments(e, 1, 1);
        // YEAR, MONTH and DAY are already canonical part names, so the function's own name is
        // quoted as the part.
        return {QStringLiteral("tsql_datepart('") + name + QStringLiteral("', ") + args() + u')', integer()};
    }
    if (name == QLatin1String("CHARINDEX"))
        return {call("tsql_charindex", 2, 3), integer()};
    if (name == QLatin1String("SUBSTRING"))
        return {collated(call("tsql_substring", 3, 3)), text()};
    if (name == QLatin1String("LEFT"))
        return {collated(call("tsql_left", 2, 2)), text()};
    if (name == QLatin1String("RIGHT"))
        return {collated(call("tsql_right", 2, 2)), text()};
    if (name == QLatin1String("LEN"))
        return {call("tsql_len", 1, 1), integer()};
    if (name == QLatin1String("UPPER"))
        return {collated(call("tsql_upper", 1, 1)), text()};
    if (name == QLatin1String("LOWER"))
        return {collated(call("tsql_lower", 1, 1)), text()};
    if (name == QLatin1String("REPLACE"))
        return {collated(call("tsql_replace", 3, 3)), text()};
    if (name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM")) {
        requireArguments(e, 1, 1);
        // Uses SQLite's own ltrim and rtrim, passing a single space as the characters to strip.
        return {collated(name.toLower() + u'(' + args() + QStringLiteral(", ' ')")), text()};
    }
    if (name == QLatin1String("REPLICATE"))
        return {collated(call("tsql_replicate", 2, 2)), text()};
    if (name == QLatin1String("SPACE")) {
        requireArguments(e, 1, 1);
        // SPACE(n) is written as n copies of a space through tsql_replicate.
        return {QStringLiteral("tsql_replicate(' ', ") + args() + u')', text()};
    }
    if (name == QLatin1String("STR"))
        return {call("tsql_str", 1, 3), text()};
    if (name == QLatin1String("ABS"))
        return {call("abs", 1, 1), firstType()};
    if (name == QLatin1String("ROUND"))
        return {call("tsql_round", 2, 3), firstType()};
    if (name == QLatin1String("FLOOR"))
        return {call("tsql_floor", 1, 1), firstType()};
    if (name == QLatin1String("CEILING"))
        return {call("tsql_ceiling", 1, 1), firstType()};
    if (name == QLatin1String("ISNUMERIC"))
        return {call("tsql_isnumeric", 1, 1), integer()};
    // Both names map to SQLite's unicode(), which returns the first character's code point.
    if (name == QLatin1String("ASCII") || name == QLatin1String("UNICODE"))
        return {call("unicode", 1, 1), integer()};
    if (name == QLatin1String("CHAR") || name == QLatin1String("NCHAR"))
        return {call("char", 1, 1), text()};
    if (name == QLatin1String("NEWID"))
        return {call("tsql_newid", 0, 0), text()};
    if (name == QLatin1String("HOST_ID"))
        return {call("tsql_host_id", 0, 0), text()};
    if (name == QLatin1String("HOST_NAME"))
        return {call("tsql_host_name", 0, 0), text()};
    if (name == QLatin1String("SCOPE_IDENTITY"))
        return {call("tsql_identity", 0, 0), integer()};
    if (name == QLatin1String("OBJECT_ID")) {
        requireArguments(e, 1, 2);
        // A second argument passes the count check but is not written; only the name goes to
        // tsql_object_id.
        return {QStringLiteral("tsql_object_id(") + expression(*e.args[0]) + u')', integer()};
    }
    if (name == QLatin1String("OBJECTPROPERTY"))
        return {call("tsql_objectproperty", 2, 2), integer()};
    if (name == QLatin1String("DB_NAME")) {
        requireArguments(e, 0, 0);
        // The database name is fixed into the SQL as a literal when the call is translated, not
        // looked up at run time.
        return {plainLiteral(databaseName_), text()};
    }
    // Any name not matched above fails as unsupported.
    throw TranslationError::unsupported(QStringLiteral("the function %1").arg(name));
}

Typed Emitter::cast(const TypeName& type, const Typed& source, const QString& style)
{
    const QString& t = type.name;
    const SqlType target = typeOfDeclaration(type);
    const QString& value = source.sql;
    // Bit counts as an integer type here, so it must be excluded to reach its own conversion on
    // the next branch.
    if (target.isInteger() && target.kind != Kind::Bit)
        // Money rounds to a whole number; decimals and floats are cut.
        return {QStringLiteral("tsql_to_int(%1, '%2', %3)").arg(value, t.toLower()).arg(source.type.isMoney() ? 1 : 0), target};
    if (target.kind == Kind::Bit)
        return {QStringLiteral("tsql_to_bit(%1)").arg(value), target};
    if (target.kind == Kind::Float || target.kind == Kind::Real)
        return {QStringLiteral("tsql_to_float(%1)").arg(value), target};
    if (target.kind == Kind::Decimal)
        return {QStringLiteral("tsql_to_decimal(%1, %2, %3)").arg(value).arg(target.precision).arg(target.scale), target};
    if (target.isMoney())
        return {QStringLiteral("tsql_to_money(%1)").arg(value), target};
    if (t == QLatin1String("NVARCHAR") || t == QLatin1String("VARCHAR") || t == QLatin1String("NCHAR")
        || t == QLatin1String("CHAR") || t == QLatin1String("NTEXT") || t == QLatin1String("TEXT")) {
        // A text type with no length defaults to 30. MAX, TEXT and NTEXT give -1. For example,
        // VARCHAR(10) gives "10" and a result length of 10, while NVARCHAR(MAX) gives "-1" and a
        // result length of 0.
        QString length = QStringLiteral("30");
        if (!type.args.isEmpty())
            length = type.args.first() == QLatin1String("MAX") ? QStringLiteral("-1") : type.args.first();
        else if (t == QLatin1String("NTEXT") || t == QLatin1String("TEXT"))
            length = QStringLiteral("-1");
        // Only CHAR and NCHAR pass 1 as the last argument of tsql_to_text.
        const bool padded = t == QLatin1String("NCHAR") || t == QLatin1String("CHAR");
        SqlType result = text();
        result.length = length.toInt() > 0 ? length.toInt() : 0;
        return {collated(QStringLiteral("tsql_to_text(%1, %2, %3, %4)").arg(value, length, style, padded ? QStringLiteral("1") : QStringLiteral("0"))),
                result};
    }
    // The final argument of tsql_to_datetime is 0 for the datetime types and 1 for DATE.
    if (t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME") || t == QLatin1String("DATETIME2"))
        return {QStringLiteral("tsql_to_datetime(%1, %2, 0)").arg(value, style), target};
    if (t == QLatin1String("DATE"))
        return {QStringLiteral("tsql_to_datetime(%1, %2, 1)").arg(value, style), target};
    // Any other target type, after all the kinds and names above, fails as unsupported.
    throw TranslationError::unsupported(QStringLiteral("conversion to %1").arg(t));
}

} // namespace kb::db::tsql
