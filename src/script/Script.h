#pragma once

#include "script/FormatSettings.h"
#include "script/ScriptError.h"
#include "script/ScriptHost.h"
#include "script/Value.h"

#include <QStringList>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace kb::script {

class Debugger;

struct ScriptOptions {
    // Delphi's default: "a and b" skips b when a is False. Off evaluates both
    // sides always, as the form scripts' engine is set up.
    bool shortCircuitBooleans = true;
    FormatSettings formats = FormatSettings::fromLocale(QLocale());
};

// Limits and hooks of one run or call. A script that runs out of steps or
// call depth, or is stopped, ends with a ScriptError no script can catch.
// A call the host makes while an outer call of the same script runs on the
// thread (an event that one of its statements raised) spends the outer call's
// steps and depth, and the outer call ends with its limit; the outermost
// script call of a thread marks the stack all of them take together.
struct CallOptions {
    static constexpr qint64 kPollSteps = 65536;
    // Statements and loop rounds one run may take.
    qint64 stepBudget = 10'000'000;
    // Script routines active at once (recursion depth), and the machine stack
    // their nesting may take: whichever runs out first ends the script. The
    // stack share suits a 1 MB main-thread stack.
    int maxCallDepth = 1000;
    std::size_t maxStackBytes = 640 * 1024;
    // Checked at every statement; the host sets it from the user's Stop button.
    const std::atomic<bool>* stopRequested = nullptr;
    // Called every kPollSteps steps, so that a window can handle its Stop
    // button (and repaint) while a long script runs on its thread.
    std::function<void()> poll;
    // What "inherited" runs: the own handler of the event being called.
    // Without one, "inherited" does nothing.
    std::function<void()> inherited;
    // Watches every statement and may pause the script (the script window);
    // shared, so that a window closed under a paused script leaves it whole.
    // Without one, statements cost nothing more.
    std::shared_ptr<Debugger> debugger;
};

// A script compiled once against a host: its global variables keep their
// values from one call to the next, as a form's script does between events.
//
//   Script script(source, host);        // throws ScriptError (Compile)
//   script.run();                       // the main block, if any
//   if (script.hasRoutine("onFormBeforeShow"))
//       script.call("onFormBeforeShow", {}, {.inherited = ownHandler});
//
// The language: var/const/type/procedure/function declarations (value, var and
// default parameters, Result and the function-name assignment, routines
// declared inside routines), begin..end, if, case, for to/downto, while,
// repeat, break, continue, exit, with, try..except (several "on E: EClass do"
// handlers and else) and try..finally, raise, inherited, strings, integers,
// floats, booleans, dates, static and dynamic arrays, records, sets in "in",
// TStringList, host objects with indexed and default properties, and the
// usual RTL routines (IntToStr, Copy, Format, StringReplace, DecodeDate,
// MessageDlg, ...); Writeln and Write write into a debugger's console (CallOptions::debugger).
class Script {
public:
    Script(const QString& source, std::shared_ptr<const ScriptHost> host, ScriptOptions options = {});
    ~Script();
    Script(Script&&) noexcept;
    Script& operator=(Script&&) noexcept;

    bool hasRoutine(const QString& name) const;
    // The parameters a routine declares; -1 when there is no such routine.
    // Event handlers are called with as many of the event's arguments as they take.
    int parameterCount(const QString& routine) const;
    QStringList routineNames() const;

    // Runs the statements outside routines (the "begin ... end." block).
    void run(const CallOptions& options = {});
    // Calls a routine; the result is Null for a procedure. Throws ScriptError.
    Value call(const QString& routine, const ValueList& args = {}, const CallOptions& options = {});
    // The same, writing the final values of var parameters back into args.
    Value callUpdatingArgs(const QString& routine, ValueList& args, const CallOptions& options = {});

    // The current value of a global variable; Null when there is none.
    Value globalValue(const QString& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kb::script
