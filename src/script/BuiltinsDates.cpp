// Date and time routines of the script library.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"

#include <cmath>

namespace kb::script::detail {

DateTime dateArgument(const Value& value)
{
    // A number becomes that many days, with its fraction as the time of day. Any other type throws
    // a type mismatch.
    if (value.type() == Value::Type::DateTime)
        return value.toDateTime();
    if (value.isNumber())
        return DateTime{value.toFloat()};
    throw HostError(QStringLiteral("Type mismatch: TDateTime expected but %1 found").arg(value.typeName()));
}

namespace {

Value now(Execution&, const Value*)
{
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

Value date(Execution&, const Value*)
{
    // Midnight makes Date a whole number of days.
    return DateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

Value time(Execution&, const Value*)
{
    const DateTime moment = DateTime::fromQDateTime(QDateTime::currentDateTime());
    // Only the fraction is kept, so the date part is day 0: 18:00 gives 0.75.
    return DateTime{moment.days - std::floor(moment.days)};
}

Value formatDateTimeBuiltin(Execution& exec, const Value* args)
{
    // Argument 0 is the pattern and argument 1 the moment; the separators come from the
    // execution's formats.
    return formatDateTime(args[0].toStringRef(), dateArgument(args[1]), exec.formats());
}

Value dateToStr(Execution& exec, const Value* args)
{
    return dateText(dateArgument(args[0]), exec.formats());
}

Value timeToStr(Execution& exec, const Value* args)
{
    return timeText(dateArgument(args[0]), exec.formats());
}

Value dateTimeToStr(Execution& exec, const Value* args)
{
    return dateTimeText(dateArgument(args[0]), exec.formats());
}

Value strToDate(Execution& exec, const Value* args)
{
    const QString& text = args[0].toStringRef();
    // The last flag asks parseDate for a date alone here, and for a date and time in
    // StrToDateTime. Text it cannot read throws EConvertError.
    if (const auto parsed = parseDate(text, exec.formats(), false))
        return *parsed;
    throw HostError(QStringLiteral("'%1' is not a valid date").arg(text), QStringLiteral("EConvertError"));
}

Value strToDateTime(Execution& exec, const Value* args)
{
    const QString& text = args[0].toStringRef();
    if (const auto parsed = parseDate(text, exec.formats(), true))
        return *parsed;
    throw HostError(QStringLiteral("'%1' is not a valid date and time").arg(text), QStringLiteral("EConvertError"));
}

Value incDay(Execution&, const Value* args)
{
    // A missing count steps one day and a negative count goes back: IncDay(D, -2) is two days
    // earlier.
    const qint64 days = args[1].isNull() ? 1 : args[1].toInteger();
    return DateTime{dateArgument(args[0]).days + double(days)};
}

Value encodeDate(Execution&, const Value* args)
{
    const QDate value(int(args[0].toInteger()), int(args[1].toInteger()), int(args[2].toInteger()));
    // QDate rejects impossible days such as 30 February, month 13 and year 0. Years beyond 9999 in
    // either direction are refused as well.
    if (!value.isValid() || std::abs(args[0].toInteger()) > 9999)
        throw HostError(QStringLiteral("Invalid argument to date encode"));
    return DateTime::fromQDateTime(QDateTime(value, QTime(0, 0)));
}

// Sunday is 1, as in Delphi.
Value dayOfWeek(Execution&, const Value* args)
{
    // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 maps Sunday to 1, Monday to 2 and Saturday to 7.
    return qint64(dateArgument(args[0]).toQDateTime().date().dayOfWeek() % 7 + 1);
}

// Now, Date and Time read the clock, so they are marked not pure.
const Builtin kTable[] = {
    {"Now", 0, 0, false, now},
    {"Date", 0, 0, false, date},
    {"Time", 0, 0, false, time},
    {"FormatDateTime", 2, 2, true, formatDateTimeBuiltin},
    {"DateToStr", 1, 1, true, dateToStr},
    {"TimeToStr", 1, 1, true, timeToStr},
    {"DateTimeToStr", 1, 1, true, dateTimeToStr},
    {"StrToDate", 1, 1, true, strToDate},
    {"StrToDateTime", 1, 1, true, strToDateTime},
    {"IncDay", 1, 2, true, incDay},
    {"EncodeDate", 3, 3, true, encodeDate},
    {"DayOfWeek", 1, 1, true, dayOfWeek},
};

} // namespace

BuiltinTable dateBuiltins()
{
    return {kTable, int(std::size(kTable))};
}

} // namespace kb::script::detail
