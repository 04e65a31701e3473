#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The parsed form of the T-SQL statements the embedded database understands.
namespace kb::db::tsql {

struct Expr;
struct Select;
struct TableSource;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;
using TableSourcePtr = std::unique_ptr<TableSource>;

struct TypeName {
    QString name;        // upper case: NVARCHAR, INT, ...
    QStringList args;    // "50", "MAX", "10","2"
};

struct Expr {
    enum class Kind {
        Number, String, Null, Parameter, Variable, Column, Star,
        Function, Unary, Binary, Between, In, Like, IsNull, Exists, Subquery, Case, Cast, Convert,
    };
    Kind kind;
    QString text;            // literal value, operator, function name (upper case), variable
    QStringList parts;       // Column: the qualified name; Star: the qualifier
    bool negated = false;    // NOT BETWEEN / NOT IN / NOT LIKE / IS NOT NULL
    bool distinct = false;   // COUNT(DISTINCT x)
    int parameterIndex = 0;  // Parameter: 1-based position in the statement text
    std::vector<ExprPtr> args;  // operands, IN list, CASE operand/when/then/else
    SelectPtr subquery;      // IN (SELECT ...), EXISTS, (SELECT ...)
    TypeName type;           // Cast, Convert
    bool hasCaseOperand = false;
    bool hasElse = false;

    explicit Expr(Kind k) : kind(k) {}
    ~Expr();
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
};

// How deep statements may nest (parentheses, operators, subqueries): deeper
// ones are refused, as SQL Server refuses them, before the stack runs out,
// with room to spare in a sanitized build. SQLite takes less nesting still.
inline constexpr int kMaxNesting = 256;

// Counts one level of nesting for as long as it lives; refuses one too many.
class NestingLevel {
public:
    explicit NestingLevel(int& depth);
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct TableSource {
    enum class Kind { Table, Subquery, Join };
    Kind kind;
    QStringList name;        // Table: the qualified name as written
    QString alias;
    SelectPtr subquery;
    QString joinType;        // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    TableSourcePtr left, right;
    ExprPtr on;

    explicit TableSource(Kind k) : kind(k) {}
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct SelectCore {
    bool distinct = false;
    ExprPtr top;
    std::vector<SelectItem> items;
    QStringList into;
    std::vector<TableSourcePtr> from;  // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Select {
    std::vector<SelectCore> cores;
    QStringList setOperators;  // between cores: "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
    std::vector<OrderItem> orderBy;
};

struct ColumnDefinition {
    QString name;
    TypeName type;
    bool notNull = false;
    bool identity = false;
    long long identitySeed = 1;
    ExprPtr defaultValue;
    QString collation;
    bool primaryKey = false;
    bool unique = false;
    QString constraintName;  // of the column's own key
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check, Default };
    Kind kind;
    QString name;
    QStringList columns;
    QStringList referencedTable;
    QStringList referencedColumns;
    QString referentialActions;  // "ON DELETE CASCADE ..." as SQLite reads it
    ExprPtr check;               // Check: the condition; Default: the value

    explicit TableConstraint(Kind k) : kind(k) {}
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

struct Assignment {
    QStringList column;
    ExprPtr value;
};

struct Statement {
    enum class Kind {
        Select, Insert, Update, Delete, CreateTable, CreateView, CreateIndex, Drop, AlterTable,
        If, Block, CreateDatabase, AlterDatabase, DropDatabase, UseDatabase, Transaction, NoEffect,
    };
    Kind kind;

    SelectPtr select;                 // Select, Insert ... SELECT, CreateView, If ... EXISTS
    QStringList target;               // table, view, index or database name
    QStringList columns;              // Insert, CreateView, CreateIndex, AlterTable (keys)
    std::vector<std::vector<ExprPtr>> rows;  // Insert ... VALUES
    bool defaultValues = false;
    std::vector<Assignment> assignments;     // Update
    std::vector<TableSourcePtr> from;        // Update/Delete ... FROM
    ExprPtr where;
    QString targetAlias;              // Update/Delete: the name the statement gave the target

    std::vector<ColumnDefinition> columnDefinitions;  // CreateTable, AlterTable ADD/ALTER COLUMN
    std::vector<TableConstraint> constraints;         // CreateTable, AlterTable ADD CONSTRAINT
    QString action;                   // AlterTable: ADD, DROP COLUMN, DROP CONSTRAINT, ALTER COLUMN;
                                      // Drop: TABLE, VIEW, INDEX; Transaction: BEGIN, COMMIT, ROLLBACK
    bool ifExists = false;            // DROP ... IF EXISTS
    bool unique = false;              // CreateIndex

    ExprPtr condition;                // If
    StatementPtr thenBranch, elseBranch;
    std::vector<StatementPtr> block;  // Block

    explicit Statement(Kind k) : kind(k) {}
};

} // namespace kb::db::tsql
