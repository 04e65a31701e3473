#pragma once

#include "db/FieldType.h"
#include "db/tsql/Ast.h"

#include <QString>

namespace kb::db::tsql {

// The SQL Server type of a value or expression, as far as the translation
// knows it. Unknown leaves the decision to the values at run time.
struct SqlType {
    enum class Kind {
        Unknown, Null,
        Bit, TinyInt, SmallInt, Int, BigInt,
        SmallMoney, Money, Decimal, Real, Float,
        DateTime,
        Text, Binary,
    };
    Kind kind = Kind::Unknown;
    int precision = 0;  // Decimal
    int scale = 0;      // Decimal; Money and SmallMoney have 4
    int length = 0;     // Text: characters, 0 when unsized

    static SqlType of(Kind k) { return SqlType{k}; }
    static SqlType decimal(int precision, int scale) { return SqlType{Kind::Decimal, precision, scale}; }

    bool known() const { return kind != Kind::Unknown && kind != Kind::Null; }
    bool isInteger() const;     // bit to bigint
    bool isExactNumber() const; // integers, money and decimals
    bool isNumber() const;
    bool isFixedPoint() const { return kind == Kind::Money || kind == Kind::SmallMoney || kind == Kind::Decimal; }
    bool isMoney() const { return kind == Kind::Money || kind == Kind::SmallMoney; }
    bool isText() const { return kind == Kind::Text; }
    bool isDateTime() const { return kind == Kind::DateTime; }
    int fixedScale() const { return isMoney() ? 4 : scale; }
    // An integer or money seen as the decimal SQL Server turns it into.
    SqlType asDecimal() const;
};

// The type a column of that T-SQL declaration holds.
SqlType typeOfDeclaration(const TypeName& type);
// The type of a column as SQLite keeps its declaration ("MONEY", "DECIMAL(18,2)").
SqlType typeOfDeclaredText(const QString& declared);
// A number literal: integers are int (bigint when large), "80.00" decimal(4,2),
// exponents float.
SqlType typeOfNumberLiteral(const QString& text);

// The type of two values joined by an operator or met in CASE/COALESCE: the
// one of higher precedence.
SqlType higherPrecedence(const SqlType& a, const SqlType& b);
// The result type of + - * / % on two numbers, with SQL Server's precision
// and scale rules for decimals. Unknown when an operand is not a number.
SqlType arithmeticResult(QChar op, const SqlType& a, const SqlType& b);
// SUM and AVG of a column of that type.
SqlType sumResult(const SqlType& a);
SqlType averageResult(const SqlType& a);

// The T-SQL declaration of a column of the type ("MONEY", "DECIMAL(22,6)");
// empty for Unknown.
QString declarationOf(const SqlType& type);

// How the data-aware layer sees a value of the type.
FieldType fieldTypeOf(const SqlType& type);

} // namespace kb::db::tsql
