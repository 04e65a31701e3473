// Text functions with SQL Server's rules: searching and replacing follow the
// case-insensitive collation, LEN does not count trailing blanks.
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"
#include "db/embedded/TurkishText.h"

namespace kb::db::embedded {
namespace {

using namespace values;

QString textOf(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    // Numbers become text through numberText; every other type is read as text.
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? numberText(v) : text(v);
}

bool integerArgument(sqlite3_context* context, sqlite3_value* v, qint64& out)
{
    // Text must hold a strict integer. Otherwise the call reports SQL Server's conversion error
    // and returns false, and the caller returns at once. Other types go through
    // sqlite3_value_int64.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto n = strictInteger(text(v));
        if (!n) {
            resultError(context, conversionFailed(text(v), "int"));
            return false;
        }
        out = *n;
        return true;
    }
    out = sqlite3_value_int64(v);
    return true;
}

void len(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Counts UTF-16 units after dropping trailing spaces only: 'ab  ' gives 2 and ' ab' gives 3.
    QString s = textOf(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    sqlite3_result_int64(context, n);
}

void charIndex(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    // The start defaults to 1, and a start below 1 is treated as 1.
    qint64 start = 1;
    if (argc == 3 && !integerArgument(context, argv[2], start))
        return;
    // Both texts are folded so that the search ignores case under the Turkish i rules. Folding
    // maps each unit to one unit, so positions still match the original.
    const QString needle = turkish::fold(textOf(argv[0]));
    const QString haystack = turkish::fold(textOf(argv[1]));
    if (needle.isEmpty())
        return sqlite3_result_int64(context, 0);
    // For example, CHARINDEX('b', 'abcb', 3) searches from index 2, finds a match at 3 and returns
    // 4; no match gives 0.
    const qsizetype found = haystack.indexOf(needle, qsizetype(std::max<qint64>(start, 1) - 1));
    sqlite3_result_int64(context, found < 0 ? 0 : found + 1);
}

void substring(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    qint64 start = 0, length = 0;
    if (!integerArgument(context, argv[1], start) || !integerArgument(context, argv[2], length))
        return;
    if (length < 0)
        return resultError(context, QStringLiteral("Invalid length parameter passed to the substring function."));
    const QString s = textOf(argv[0]);
    // For example, SUBSTRING('abcdef', 0, 3) gives end 3 and from 1, so it returns 'ab'. Positions
    // before 1 use up part of the length.
    const qint64 end = start + length;  // one past the last position, 1-based
    const qint64 from = std::max<qint64>(start, 1);
    // The result is empty when the range ends before it starts or starts past the text.
    if (end <= from || from > s.size())
        return resultText(context, QString());
    resultText(context, s.mid(qsizetype(from - 1), qsizetype(end - from)));
}

template <bool FromLeft>
void leftOrRight(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    qint64 n = 0;
    if (!integerArgument(context, argv[1], n))
        return;
    if (n < 0)
        return resultError(context, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                        .arg(FromLeft ? QStringLiteral("left") : QStringLiteral("right")));
    const QString s = textOf(argv[0]);
    // QString left and right return the whole text when n exceeds its length.
    resultText(context, FromLeft ? s.left(qsizetype(n)) : s.right(qsizetype(n)));
}

void upper(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    resultText(context, turkish::upper(textOf(argv[0])));
}

void lower(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    resultText(context, turkish::lower(textOf(argv[0])));
}

void replace(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    const QString s = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    const QString with = textOf(argv[2]);
    // An empty search text would match everywhere, so the text comes back unchanged.
    if (find.isEmpty())
        return resultText(context, s);
    // Matches are found in the folded copy, but the text is taken from the original, so unmatched
    // parts keep their case. Folding keeps one unit per unit, so indexes in both strings agree.
    const QString folded = turkish::fold(s);
    const QString foldedFind = turkish::fold(find);
    QString result;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(foldedFind); at >= 0; at = folded.indexOf(foldedFind, from)) {
        result += QStringView(s).mid(from, at - from);
        result += with;
        from = at + find.size();
    }
    result += QStringView(s).mid(from);
    resultText(context, result);
}

void replicate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    qint64 n = 0;
    if (!integerArgument(context, argv[1], n))
        return;
    if (n < 0)
        return sqlite3_result_null(context);
    // The count is capped at 8000 repetitions, and a negative count gives NULL.
    resultText(context, textOf(argv[0]).repeated(qsizetype(std::min<qint64>(n, 8000))));
}

} // namespace

void registerTextFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC lets SQLite reuse results for equal arguments. tsql_charindex is
    // registered twice so that it accepts two or three arguments, and charIndex tells them apart
    // by argc.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_len", 1, flags, nullptr, &len, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_charindex", 2, flags, nullptr, &charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_charindex", 3, flags, nullptr, &charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_substring", 3, flags, nullptr, &substring, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_left", 2, flags, nullptr, &leftOrRight<true>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_right", 2, flags, nullptr, &leftOrRight<false>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_upper", 1, flags, nullptr, &upper, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_lower", 1, flags, nullptr, &lower, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_replace", 3, flags, nullptr, &replace, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_replicate", 2, flags, nullptr, &replicate, nullptr, nullptr);
}

} // namespace kb::db::embedded
