/*
 * Holds the out-of-line parts of the Expr and Stmt bases: turning a host or operation failure into
 * a runtime ScriptError at a position, and the store fallback for non-assignable expressions.
 */
#include "script/Nodes.h"

#include "script/Execution.h"
#include "script/HostError.h"

#include <stdexcept>

namespace kb::script::detail {

void raiseAt(const Frame& frame, SourcePos pos, const std::exception& failure)
{
    const auto* hostError = dynamic_cast<const HostError*>(&failure);
    const QString message = hostError ? hostError->message() : QString::fromUtf8(failure.what());
    ScriptError error = frame.exec.error(ScriptError::Kind::Runtime, frame, pos, message);
    // Only a HostError carries its own script exception class.
    if (hostError)
        error.setExceptionClass(hostError->exceptionClass());
    throw error;
}

void Expr::store(Frame&, Value) const
{
    // The parser accepts only assignable targets.
    throw std::logic_error("assignment to an expression that is no variable");
}

} // namespace kb::script::detail
