/*
 * Wraps a compiled Program behind a private implementation. The constructor parses the source
 * straight into it, the queries look routines and globals up by lower-case name, and run and each
 * call build a fresh Execution over the same Program. Because the globals live in the Program and
 * not in the Execution, values one call sets are seen by the next.
 */
#include "script/Script.h"

#include "script/Execution.h"
#include "script/Parser.h"
#include "script/Program.h"

namespace kb::script {

using detail::Execution;
using detail::Program;

struct Script::Impl {
    Program program;
};

// Host and options are stored before parsing because the parser fills this same Program; a compile
// error propagates out of the constructor.
Script::Script(const QString& source, std::shared_ptr<const ScriptHost> host, ScriptOptions options)
    : impl_(std::make_unique<Impl>())
{
    impl_->program.host = std::move(host);
    impl_->program.options = std::move(options);
    detail::Parser(source, impl_->program).parse();
}

Script::~Script() = default;
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

bool Script::hasRoutine(const QString& name) const
{
    return impl_->program.routines.contains(name.toLower());
}

int Script::parameterCount(const QString& routine) const
{
    const auto found = impl_->program.routines.constFind(routine.toLower());
    return found == impl_->program.routines.cend() ? -1 : int((*found)->params.size());
}

QStringList Script::routineNames() const
{
    QStringList names;
    // Names keep the spelling of their declarations and are sorted without regard to case, so the
    // order does not follow the QHash.
    for (const auto& routine : std::as_const(impl_->program.routines))
        names.append(routine->name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

namespace {

// Runs one call of the host, marking a limit that an outer call of the same script meets too.
template <typename Run>
auto hostCall(Program& program, const CallOptions& options, Run run)
{
    // The Execution lasts for this one call only; on a ScriptError it records whether an outer
    // call must end as well, then rethrows the same object so that the host sees the flag.
    Execution execution(program, options);
    try {
        return run(execution);
    } catch (ScriptError& error) {
        error.setEndsOuterCall(execution.outerCallEnds());
        throw;
    }
}

} // namespace

void Script::run(const CallOptions& options)
{
    hostCall(impl_->program, options, [&](Execution& execution) { execution.runMain(*impl_->program.main); });
}

Value Script::call(const QString& routine, const ValueList& args, const CallOptions& options)
{
    // Works on a copy, so the write-back of var parameters never reaches the caller's list.
    ValueList copies = args;
    return callUpdatingArgs(routine, copies, options);
}

Value Script::callUpdatingArgs(const QString& routine, ValueList& args, const CallOptions& options)
{
    const auto found = impl_->program.routines.constFind(routine.toLower());
    if (found == impl_->program.routines.cend())
        throw ScriptError(ScriptError::Kind::Runtime, QStringLiteral("The script has no routine '%1'").arg(routine), 0, 0);
    return hostCall(impl_->program, options, [&](Execution& execution) { return execution.call(**found, args); });
}

Value Script::globalValue(const QString& name) const
{
    const auto slot = impl_->program.globalSlots.constFind(name.toLower());
    // A default Value, which is Null, is given for a name that is not a global.
    return slot == impl_->program.globalSlots.cend() ? Value() : impl_->program.globals[std::size_t(*slot)];
}

} // namespace kb::script
