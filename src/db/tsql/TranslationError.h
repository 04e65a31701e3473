#pragma once

#include "db/Engine.h"

namespace kb::db::tsql {

// A statement the embedded database cannot run: a syntax error (the text says
// where) or a construct the translation does not cover (the text names it).
class TranslationError : public SqlError {
public:
    using SqlError::SqlError;

    static TranslationError unsupported(const QString& construct)
    {
        return TranslationError(QStringLiteral("The embedded database does not support %1.").arg(construct));
    }
    // What SQL Server says of a statement deeper than it can take.
    static TranslationError nestedTooDeeply()
    {
        return TranslationError(QStringLiteral(
            "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."));
    }
    static TranslationError syntax(const QString& near, int line, int column)
    {
        return TranslationError(QStringLiteral("Incorrect syntax near '%1' (line %2, column %3).")
                                    .arg(near).arg(line).arg(column));
    }
};

} // namespace kb::db::tsql
