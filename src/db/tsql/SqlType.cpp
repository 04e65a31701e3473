/*
 * Works out SQL Server types in several ways: from column declarations, from number literals, and
 * for the results of operators and aggregates. It can also turn a type back into a declaration
 * text and a `FieldType`. `byName` is the lookup shared by both declaration readers.
 * `higherPrecedence` orders kinds by `rank` and, when a decimal takes part, merges the
 * whole-number and decimal digits of both sides. `arithmeticResult` starts from that type and
 * applies `decimalResult`'s rules per operator, with `capped` holding every decimal result to 38
 * digits. Integers and money enter decimal arithmetic through `asDecimal`.
 */
#include "db/tsql/SqlType.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace kb::db::tsql {
namespace {

using Kind = SqlType::Kind;

// The most digits a decimal may have.
constexpr int kMaxPrecision = 38;

// SQL Server's data type precedence, lowest first.
int rank(Kind k)
{
    // A higher rank wins; Unknown ranks below every other kind.
    switch (k) {
    case Kind::Unknown: return -1;
    case Kind::Null: return 0;
    case Kind::Binary: return 1;
    case Kind::Text: return 2;
    case Kind::Bit: return 3;
    case Kind::TinyInt: return 4;
    case Kind::SmallInt: return 5;
    case Kind::Int: return 6;
    case Kind::BigInt: return 7;
    case Kind::SmallMoney: return 8;
    case Kind::Money: return 9;
    case Kind::Decimal: return 10;
    case Kind::Real: return 11;
    case Kind::Float: return 12;
    case Kind::DateTime: return 13;
    }
    return -1;
}

// A result wider than 38 digits keeps its whole part and gives up decimals,
// but not below 6 of them.
SqlType capped(int precision, int scale)
{
    if (precision <= kMaxPrecision)
        return SqlType::decimal(precision, scale);
    // Trace precision 40, scale 10: integral 30 is below 32, so the scale becomes min(10, 8) = 8,
    // giving decimal(38,8). For precision 45, scale 10: integral 35, so the scale becomes min(10,
    // 6) = 6, giving decimal(38,6).
    const int integral = precision - scale;
    const int reduced = integral < 32 ? std::min(scale, kMaxPrecision - integral) : std::min(scale, 6);
    return SqlType::decimal(kMaxPrecision, std::max(reduced, 0));
}

SqlType decimalResult(QChar op, const SqlType& a, const SqlType& b)
{
    const int p1 = a.precision, s1 = a.scale, p2 = b.precision, s2 = b.scale;
    // For decimal(5,2) and decimal(4,1): + or - gives (6,2); * gives (10,3); / takes s = max(6,
    // 2+4+1) = 7 and gives (11,7).
    switch (op.unicode()) {
    case u'+':
    case u'-': {
        const int s = std::max(s1, s2);
        return capped(s + std::max(p1 - s1, p2 - s2) + 1, s);
    }
    case u'*':
        return capped(p1 + p2 + 1, s1 + s2);
    case u'/': {
        const int s = std::max(6, s1 + p2 + 1);
        return capped(p1 - s1 + s2 + s, s);
    }
    default: {
        // The remaining operator, % per the header, keeps the smaller whole part: decimal(5,2) %
        // decimal(4,1) gives (5,2).
        const int s = std::max(s1, s2);
        return capped(std::min(p1 - s1, p2 - s2) + s, s);
    }
    }
}

SqlType byName(const QString& upperName, const QStringList& args)
{
    // A missing argument yields the fallback, and so does one that is not a number, such as MAX.
    const auto arg = [&](int i, int fallback) {
        bool ok = false;
        const int v = i < args.size() ? args.at(i).toInt(&ok) : fallback;
        return ok || i >= args.size() ? v : fallback;
    };
    // Several names share a kind: INTEGER is INT, and all date and time names become DateTime.
    static const QHash<QString, Kind> simple = {
        {QStringLiteral("BIT"), Kind::Bit},           {QStringLiteral("TINYINT"), Kind::TinyInt},
        {QStringLiteral("SMALLINT"), Kind::SmallInt}, {QStringLiteral("INT"), Kind::Int},
        {QStringLiteral("INTEGER"), Kind::Int},       {QStringLiteral("BIGINT"), Kind::BigInt},
        {QStringLiteral("SMALLMONEY"), Kind::SmallMoney}, {QStringLiteral("MONEY"), Kind::Money},
        {QStringLiteral("REAL"), Kind::Real},         {QStringLiteral("FLOAT"), Kind::Float},
        {QStringLiteral("DATETIME"), Kind::DateTime}, {QStringLiteral("SMALLDATETIME"), Kind::DateTime},
        {QStringLiteral("DATETIME2"), Kind::DateTime}, {QStringLiteral("DATE"), Kind::DateTime},
        {QStringLiteral("IMAGE"), Kind::Binary},      {QStringLiteral("VARBINARY"), Kind::Binary},
        {QStringLiteral("BINARY"), Kind::Binary},
    };
    if (const auto found = simple.constFind(upperName); found != simple.constEnd())
        return SqlType::of(*found);
    if (upperName == QLatin1String("DECIMAL") || upperName == QLatin1String("NUMERIC"))
        return SqlType::decimal(arg(0, 18), arg(1, 0));
    static const QStringList texts = {QStringLiteral("NVARCHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
                                      QStringLiteral("CHAR"), QStringLiteral("NTEXT"), QStringLiteral("TEXT"),
                                      QStringLiteral("SYSNAME"), QStringLiteral("UNIQUEIDENTIFIER")};
    if (texts.contains(upperName)) {
        SqlType t = SqlType::of(Kind::Text);
        if (upperName == QLatin1String("SYSNAME"))
            t.length = 128;
        else if (upperName == QLatin1String("UNIQUEIDENTIFIER"))
            t.length = 36;
        else if (!upperName.endsWith(QLatin1String("TEXT")))
            t.length = arg(0, args.isEmpty() ? 1 : 0);
        return t;
    }
    // Names not listed give Unknown.
    return {};
}

} // namespace

bool SqlType::isInteger() const
{
    return kind == Kind::Bit || kind == Kind::TinyInt || kind == Kind::SmallInt || kind == Kind::Int || kind == Kind::BigInt;
}

bool SqlType::isExactNumber() const { return isInteger() || isFixedPoint(); }

bool SqlType::isNumber() const { return isExactNumber() || kind == Kind::Real || kind == Kind::Float; }

SqlType SqlType::asDecimal() const
{
    switch (kind) {
    case Kind::Bit: return decimal(1, 0);
    case Kind::TinyInt: return decimal(3, 0);
    case Kind::SmallInt: return decimal(5, 0);
    // A literal counts with its own digits: 10.00/3 has six decimals, not thirteen.
    case Kind::Int: return decimal(precision > 0 ? precision : 10, 0);
    case Kind::BigInt: return decimal(precision > 0 ? precision : 19, 0);
    case Kind::SmallMoney: return decimal(10, 4);
    case Kind::Money: return decimal(19, 4);
    default: return *this;
    }
}

SqlType typeOfDeclaration(const TypeName& type) { return byName(type.name.toUpper(), type.args); }

SqlType typeOfDeclaredText(const QString& declared)
{
    // Only the leading name and its optional parenthesised list are read, so "DECIMAL(18,2) NOT
    // NULL" gives DECIMAL with arguments 18 and 2.
    static const QRegularExpression shape(QStringLiteral("^\\s*([A-Za-z0-9_]+)\\s*(?:\\(([^)]*)\\))?"));
    const auto m = shape.match(declared);
    if (!m.hasMatch())
        return {};
    QStringList args;
    for (const QString& a : m.captured(2).split(u',', Qt::SkipEmptyParts))
        args << a.trimmed().toUpper();
    return byName(m.captured(1).toUpper(), args);
}

SqlType typeOfNumberLiteral(const QString& literal)
{
    // A sign does not change the type.
    const QString text = literal.startsWith(u'-') || literal.startsWith(u'+') ? literal.mid(1) : literal;
    // Any exponent, as in "1e5", makes a float.
    if (text.contains(u'e', Qt::CaseInsensitive))
        return SqlType::of(Kind::Float);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        QString digits = text;
        // Leading zeros are dropped but one digit is kept: "0007" counts as one digit, and "000"
        // as "0".
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        // "2147483648" becomes BigInt with precision 10, while "2147483647" stays Int.
        SqlType t = SqlType::of(digits.size() > 9 && digits.toLongLong() > 2147483647LL ? Kind::BigInt : Kind::Int);
        // The digit count is what `asDecimal` later uses as precision.
        t.precision = int(digits.size());
        return t;
    }
    QString whole = text.left(point);
    // "80.00" gives whole "80" and scale 2, so decimal(4,2); "0.5" leaves an empty whole part, so
    // max(1, 0+1) gives decimal(1,1).
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    const int scale = int(text.size() - point - 1);
    return SqlType::decimal(std::max(1, int(whole.size()) + scale), scale);
}

SqlType higherPrecedence(const SqlType& a, const SqlType& b)
{
    if (a.kind == Kind::Unknown || b.kind == Kind::Unknown)
        return {};
    if (a.kind == Kind::Decimal || b.kind == Kind::Decimal) {
        // Real, Float and DateTime rank above Decimal and win outright.
        if (rank(a.kind) > rank(Kind::Decimal) || rank(b.kind) > rank(Kind::Decimal))
            return rank(a.kind) >= rank(b.kind) ? a : b;
        if (a.kind == Kind::Null || b.kind == Kind::Null)
            return a.kind == Kind::Null ? b : a;
        // Trace an int literal 3 (precision 1) against decimal(4,2): x = (1,0) and y = (4,2), so s
        // = 2 and the whole part is max(1, 2), giving decimal(4,2). Unlike addition, no extra
        // digit is added.
        const SqlType x = a.asDecimal(), y = b.asDecimal();
        const int s = std::max(x.scale, y.scale);
        return capped(s + std::max(x.precision - x.scale, y.precision - y.scale), s);
    }
    if (a.kind == Kind::Text && b.kind == Kind::Text) {
        SqlType t = a;
        // Lengths 10 and 20 give 20; an unsized side makes the result unsized.
        t.length = (a.length == 0 || b.length == 0) ? 0 : std::max(a.length, b.length);
        return t;
    }
    // On equal ranks `a` is kept.
    SqlType result = rank(a.kind) >= rank(b.kind) ? a : b;
    if (result.isInteger())
        result.precision = 0;  // the result is a value, not a literal any more
    return result;
}

SqlType arithmeticResult(QChar op, const SqlType& a, const SqlType& b)
{
    // Text operands, as in concatenation, give Unknown here.
    if (!a.isNumber() || !b.isNumber())
        return {};
    const SqlType higher = higherPrecedence(a, b);
    // Non-decimal results take the higher kind directly: int * money gives money, and int + float
    // gives float.
    if (higher.kind != Kind::Decimal)
        return higher;
    // Trace 10.00/3: the operands are (4,2) and (1,0), so s = max(6, 2+1+1) = 6 and p = 4-2+0+6 =
    // 8, giving decimal(8,6).
    return decimalResult(op, a.asDecimal(), b.asDecimal());
}

SqlType sumResult(const SqlType& a)
{
    // Bit to int widen to Int, SmallMoney to Money, Decimal to precision 38 at the same scale, and
    // Real to Float; any other number keeps its kind.
    switch (a.kind) {
    case Kind::Bit:
    case Kind::TinyInt:
    case Kind::SmallInt:
    case Kind::Int: return SqlType::of(Kind::Int);
    case Kind::SmallMoney: return SqlType::of(Kind::Money);
    case Kind::Decimal: return SqlType::decimal(kMaxPrecision, a.scale);
    case Kind::Real: return SqlType::of(Kind::Float);
    // `of` rebuilds the type, so a literal's digit count is dropped; non-numbers give Unknown.
    default: return a.isNumber() ? SqlType::of(a.kind) : SqlType{};
    }
}

SqlType averageResult(const SqlType& a)
{
    // decimal(10,2) averages to (38,6), and decimal(10,8) to (38,8); other kinds follow SUM.
    if (a.kind == Kind::Decimal)
        return SqlType::decimal(kMaxPrecision, std::max(a.scale, 6));
    return sumResult(a);
}

QString declarationOf(const SqlType& type)
{
    switch (type.kind) {
    case Kind::Unknown: return {};
    // A bare NULL is declared as INT.
    case Kind::Null: return QStringLiteral("INT");
    case Kind::Bit: return QStringLiteral("BIT");
    case Kind::TinyInt: return QStringLiteral("TINYINT");
    case Kind::SmallInt: return QStringLiteral("SMALLINT");
    case Kind::Int: return QStringLiteral("INT");
    case Kind::BigInt: return QStringLiteral("BIGINT");
    case Kind::SmallMoney: return QStringLiteral("SMALLMONEY");
    case Kind::Money: return QStringLiteral("MONEY");
    case Kind::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(type.precision).arg(type.scale);
    case Kind::Real: return QStringLiteral("REAL");
    case Kind::Float: return QStringLiteral("FLOAT");
    case Kind::DateTime: return QStringLiteral("DATETIME");
    // Text is always declared as national; length 0 becomes NTEXT.
    case Kind::Text: return type.length > 0 ? QStringLiteral("NVARCHAR(%1)").arg(type.length) : QStringLiteral("NTEXT");
    case Kind::Binary: return QStringLiteral("IMAGE");
    }
    return {};
}

FieldType fieldTypeOf(const SqlType& type)
{
    // Unknown and Null map to `FieldType::Unknown`.
    switch (type.kind) {
    case Kind::Bit: return FieldType::Boolean;
    case Kind::TinyInt:
    case Kind::SmallInt: return FieldType::Smallint;
    case Kind::Int: return FieldType::Integer;
    case Kind::BigInt: return FieldType::Largeint;
    case Kind::SmallMoney:
    case Kind::Money: return FieldType::Currency;
    case Kind::Decimal: return FieldType::BCD;
    case Kind::Real:
    case Kind::Float: return FieldType::Float;
    case Kind::DateTime: return FieldType::DateTime;
    case Kind::Text: return FieldType::String;
    case Kind::Binary: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

} // namespace kb::db::tsql
