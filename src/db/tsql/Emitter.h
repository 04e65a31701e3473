#pragma once

#include "db/tsql/Ast.h"

namespace kb::db::tsql {

// The collation every text column and text result gets (registered by the engine).
inline const QString kTextCollation = QStringLiteral("TURKISH_CI");

// Writes expressions, queries and names in SQLite's dialect, calling the
// tsql_* functions the engine registers where SQLite's own behaviour differs.
class Emitter {
public:
    explicit Emitter(QString databaseName) : databaseName_(std::move(databaseName)) {}

    QString expression(const Expr& e);
    // withoutInto: the query of a SELECT ... INTO, without the INTO.
    QString select(const Select& s, bool withoutInto = false);
    QString fromClause(const std::vector<TableSourcePtr>& from);
    // A table, view or catalogue name with "dbo." and the own database dropped.
    QString tableName(const QStringList& parts);
    static QString quote(const QString& name);

    // Set once a statement reads the database list (sysdatabases).
    bool readsDatabaseList() const { return readsDatabaseList_; }
    void resetFlags() { readsDatabaseList_ = false; }

private:
    QString core(const SelectCore& c, const std::vector<OrderItem>* orderBy, bool withTop, bool withoutInto = false);
    QString tableSource(const TableSource& t);
    QString column(const QStringList& parts);
    QString binary(const Expr& e);
    QString function(const Expr& e);       // EmitFunctions.cpp
    QString cast(const TypeName& type, const QString& value, const QString& style);
    QString datePart(const Expr& e, const QString& functionName);
    QString stringLiteral(const QString& value);  // 'mm.dd.yyyy' becomes the stored date form
    static QString plainLiteral(const QString& value);

    QString databaseName_;
    bool readsDatabaseList_ = false;
};

// 'mm.dd.yyyy' and 'mm.dd.yyyy hh:mm[:ss]' as the stored ISO text; empty when
// the text is no such date.
QString isoFromUsDateLiteral(const QString& text);

} // namespace kb::db::tsql
