/*
 * Builds a script error's text as "Line L, column C", followed by " in" and the routine when one
 * is named, then ": " and the message, and keeps a UTF-8 copy of that text made once at
 * construction.
 */
#include "script/ScriptError.h"

namespace kb::script {

ScriptError::ScriptError(Kind kind, QString message, int line, int column, QString routine)
    : kind_(kind), message_(std::move(message)), line_(line), column_(column), routine_(std::move(routine))
{
    utf8_ = text().toStdString();
}

QString ScriptError::text() const
{
    QString position = QStringLiteral("Line %1, column %2").arg(line_).arg(column_);
    if (!routine_.isEmpty())
        position += QStringLiteral(" in ") + routine_;
    return position + QStringLiteral(": ") + message_;
}

} // namespace kb::script
