#pragma once

#include "db/tsql/Ast.h"
#include "db/tsql/Schema.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

namespace kb::db::tsql {

// The collation every text column and text result gets (registered by the engine).
inline const QString kTextCollation = QStringLiteral("TURKISH_CI");

// A chain of arithmetic steps from the left (a + b - c * d ...): its operands,
// and each step as SQL over ?1, the value so far, and ?2, the step's operand.
struct ArithmeticChain {
    QStringList operands;  // one more than the steps
    QStringList steps;
};

// An expression written for SQLite, with the SQL Server type of its value.
struct Typed {
    Typed() = default;
    Typed(QString sql, SqlType type, std::shared_ptr<const ArithmeticChain> chain = {})
        : sql(std::move(sql)), type(std::move(type)), chain(std::move(chain))
    {
    }
    QString sql;
    SqlType type;
    std::shared_ptr<const ArithmeticChain> chain;  // an arithmetic step's, for the next step to join
};

// Writes expressions, queries and names in SQLite's dialect, calling the
// tsql_* functions the engine registers where SQLite's own behaviour differs.
// Knowing the types of the columns (from the schema, or from tables the same
// batch creates), it gives values SQL Server's types: arithmetic by the
// result type, texts read as dates where they meet a date, every text result
// compared with the Turkish case-insensitive collation.
class Emitter {
public:
    Emitter(QString databaseName, Schema* schema) : databaseName_(std::move(databaseName)), schema_(schema) {}

    QString expression(const Expr& e) { return typed(e).sql; }
    Typed typed(const Expr& e);
    // withoutInto: the query of a SELECT ... INTO, without the INTO.
    // targets: the column types an INSERT ... SELECT puts the items into.
    QString select(const Select& s, bool withoutInto = false, const std::vector<SqlType>* targets = nullptr);
    // The columns the last query written returns; an empty name where the
    // query does not name one, no columns when a star could not be resolved.
    const std::vector<SchemaColumn>& selectColumns() const { return selectColumns_; }
    QString fromClause(const std::vector<TableSourcePtr>& from);
    // A value as it is stored into a column of the target type (INSERT, UPDATE, DEFAULT).
    QString assigned(const Expr& value, const SqlType& target);

    // A table, view or catalogue name with "dbo." and the own database dropped.
    QString tableName(const QStringList& parts);
    static QString quote(const QString& name);

    // The columns of a table: those the batch defined, else the schema's.
    std::optional<std::vector<SchemaColumn>> columnsOf(const QString& table);
    // Tables the batch creates, alters or drops before later statements use them.
    void defineTable(const QString& table, std::vector<SchemaColumn> columns);
    void addColumns(const QString& table, const std::vector<SchemaColumn>& columns);
    void forgetTable(const QString& table);

    // Name resolution for UPDATE, DELETE and INSERT: the target's columns are in scope.
    void pushScope();
    void popScope();
    void addScopeTable(const QString& name, const QString& alias);

    // Set once a statement reads the database list (sysdatabases).
    bool readsDatabaseList() const { return readsDatabaseList_; }
    void resetFlags() { readsDatabaseList_ = false; }

private:
    struct ScopeTable {
        QString name;
        QString alias;
        std::optional<std::vector<SchemaColumn>> columns;
    };
    struct Scope {
        std::vector<ScopeTable> tables;
        std::vector<SchemaColumn> items;  // the select list, for ORDER BY names
    };

    QString core(const SelectCore& c, const std::vector<OrderItem>* orderBy, bool withTop, bool withoutInto,
                 const std::vector<SqlType>* targets);
    QString orderClause(const std::vector<OrderItem>& orderBy);
    QString tableSource(const TableSource& t);
    Typed column(const QStringList& parts);
    SqlType columnType(const QStringList& parts) const;
    std::vector<SchemaColumn> starColumns(const QStringList& qualifier, bool& known) const;
    Typed binary(const Expr& e);
    Typed arithmetic(const QString& op, const Expr& left, const Expr& right);
    // Before + L + Between + R + After: one step of arithmetic over its operands.
    struct StepForm {
        QString before, between, after;
        QString collation;  // of the result, where it is compared
    };
    Typed arithmeticStep(const StepForm& form, const Typed& left, const Typed& right, const SqlType& type);
    Typed comparison(const QString& op, const Expr& left, const Expr& right);
    Typed caseExpression(const Expr& e);
    Typed function(const Expr& e);       // EmitFunctions.cpp
    Typed aggregate(const Expr& e);      // EmitFunctions.cpp
    Typed cast(const TypeName& type, const Typed& value, const QString& style);
    QString datePart(const Expr& e, const QString& functionName);
    // A value meeting a date: a literal read as SQL Server reads it (an
    // unreadable one fails), a text converted at run time.
    QString asDate(const Expr& e, const Typed& value);
    // A text operand of a comparison, with the collation when SQLite would not find one.
    static QString collatedText(const QString& sql);
    static Typed collatedIfText(const Expr& e, Typed value);
    static QString plainLiteral(const QString& value);

    QString databaseName_;
    Schema* schema_;
    QHash<QString, std::optional<std::vector<SchemaColumn>>> batchTables_;  // by upper-case name
    std::vector<Scope> scopes_;
    std::vector<SchemaColumn> selectColumns_;
    bool readsDatabaseList_ = false;
    int nesting_ = 0;  // of the expression being written
    // Within one outermost expression, what each part was written as: a
    // function reads its argument's type and its SQL apart, and without this
    // nested calls cost twice per level. Parts holding a query are written
    // every time (writing a query sets selectColumns_).
    bool holdsQuery(const Expr& e);
    Typed write(const Expr& e);
    QHash<const Expr*, Typed> written_;
    QHash<const Expr*, bool> holdsQuery_;
};

// 'mm.dd.yyyy' and 'mm.dd.yyyy hh:mm[:ss]' as the stored ISO text; empty when
// the text is no such date.
QString isoFromUsDateLiteral(const QString& text);

} // namespace kb::db::tsql
