// The engine's debugger without a window: what a paused script shows to
// watches and locals, calls made while it is paused, Reset across calls that
// share a run, and the console's Writeln.
#include "ScriptTestSupport.h"

#include "script/Debugger.h"

#include <gtest/gtest.h>

using kb::script::CallOptions;
using kb::script::Debugger;
using kb::script::DebugStep;
using kb::script::PausedScript;
using kb::script::Script;
using kb::script::ScriptError;
using kb::script::ScriptHost;
using kb::script::Value;
using kb::script::ValueList;

namespace {

// The debugger's pause callback forwards to atPause and its output callback appends to output.
// Each test assigns atPause before a breakpoint is reached, because calling an empty std::function
// throws.
class DebuggerTest : public ::testing::Test {
protected:
    // Only calls made with these options are debugged; in the Writeln test, a run without them
    // writes nothing.
    CallOptions debugged() const
    {
        CallOptions options;
        options.debugger = debugger;
        return options;
    }

    std::function<void(const PausedScript&)> atPause;
    QString output;
    std::shared_ptr<Debugger> debugger = std::make_shared<Debugger>(
        [this](const PausedScript& script) { atPause(script); }, [this](const QString& text) { output += text; });
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
};

const QString kNested = QStringLiteral(R"(var G: Integer;
procedure Outer(A: Integer; var Total: Integer);
var L: string;
  procedure Inner;
  begin
    L := L + 'x';
  end;
begin
  L := 'a';
  Inner;
  Total := Total + A;
end;)");

TEST_F(DebuggerTest, WatchesSeeTheNamesOfThePausedStatementAndChangeNothing)
{
    Script script(kNested, host);
    struct Case {
        const char* watch;
        const char* shows; // the value, or the error's message
    };
    const Case cases[] = {
        {"L", "'a'"},
        {"A * 2", "6"},
        {"Total", "4"},
        {"G = 0", "True"},
        {"Copy(L + 'bc', 2, 2)", "'bc'"},
        {"Yok", "Unknown identifier 'Yok'"},
        {"Inner", "A watch cannot call the script's routine 'Inner'"},
        {"Outer(1, G)", "A watch cannot call the script's routine 'Outer'"},
        {"L +", "Expression expected but end of script found"},
    };
    QStringList places;
    atPause = [&](const PausedScript& paused) {
        places.append(QStringLiteral("%1 %2 %3").arg(paused.place().line).arg(paused.place().routine).arg(paused.place().depth));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.watch);
            QString shown;
            try {
                shown = kb::script::debugText(paused.evaluate(QString::fromUtf8(c.watch)));
            } catch (const ScriptError& error) {
                shown = error.message();
            }
            EXPECT_EQ(shown, QString::fromUtf8(c.shows));
        }
        // Locals of the enclosing routine stay readable by watches but are not listed as the
        // paused routine's variables.
        EXPECT_TRUE(paused.variables().isEmpty()) << "Inner declares nothing";
    };
    debugger->toggleBreakpoint(6);
    debugger->start(DebugStep::Run);
    ValueList args{3, 4};
    script.callUpdatingArgs(QStringLiteral("Outer"), args, debugged());
    EXPECT_EQ(places, QStringList(QStringLiteral("6 Inner 2")));
    EXPECT_EQ(args[1], Value(7));
    EXPECT_FALSE(script.hasRoutine(QStringLiteral("Yok"))) << "a watch made no routine up";
}

TEST_F(DebuggerTest, LocalsAreTheParametersResultAndVariablesInTheirOrder)
{
    Script script(QStringLiteral("function Twice(N: Integer; var Log: string): Integer;\nvar Half: Double;\n"
                                 "begin\n  Half := N / 2;\n  Result := N * 2;\nend;"),
                  host);
    QStringList locals;
    atPause = [&](const PausedScript& paused) {
        for (const auto& [name, value] : paused.variables())
            locals.append(name + QLatin1Char('=') + kb::script::debugText(value));
    };
    debugger->toggleBreakpoint(5);
    debugger->start(DebugStep::Run);
    ValueList args{5, QStringLiteral("günlük")};
    EXPECT_EQ(script.callUpdatingArgs(QStringLiteral("Twice"), args, debugged()), Value(10));
    EXPECT_EQ(locals, (QStringList{QStringLiteral("N=5"), QStringLiteral("Log='günlük'"), QStringLiteral("Result=0"),
                                   QStringLiteral("Half=2.5")}));
}

// "Trigger" is a host method raising an event whose handler is the script's
// Q, and which keeps the handler's failures to itself, as a widget's signal does.
const QString kEvents = QStringLiteral(R"(var G: Integer;
procedure Q;
begin
  G := G + 1;
end;
procedure P;
begin
  Trigger;
  G := G + 10;
end;)");

TEST_F(DebuggerTest, ResetInAnEventEndsTheCallThatRaisedItToo)
{
    // A pointer, because Trigger's lambda refers to the script before the Script is built and
    // after the function is registered on the host.
    std::unique_ptr<Script> script;
    QStringList kept;
    host->addFunction(QStringLiteral("Trigger"), 0, 0, [&](const ValueList&) {
        try {
            script->call(QStringLiteral("Q"), {}, debugged());
        } catch (const ScriptError& error) {
            kept.append(error.message());
        }
        return Value();
    });
    script = std::make_unique<Script>(kEvents, host);
    QList<int> depths;
    atPause = [&](const PausedScript& paused) {
        depths.append(paused.place().depth);
        debugger->resume(DebugStep::Reset);
    };
    debugger->toggleBreakpoint(4);
    debugger->start(DebugStep::Run);
    try {
        script->call(QStringLiteral("P"), {}, debugged());
        ADD_FAILURE() << "P went on after the reset";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::Stopped);
        EXPECT_EQ(error.text(), QStringLiteral("Line 4, column 3 in Q: Script stopped by the user")) << "where it was reset";
    }
    EXPECT_EQ(depths, QList<int>{2});
    EXPECT_EQ(kept, QStringList(QStringLiteral("Script stopped by the user")));
    EXPECT_EQ(script->globalValue(QStringLiteral("G")), Value(0));
    EXPECT_FALSE(debugger->isRunning());

    // The next run is armed again: the breakpoint stops it, Run goes on.
    atPause = [&](const PausedScript&) { debugger->resume(DebugStep::Run); };
    // After the reset the debugger is no longer running, and start arms it again. With Run
    // resuming, Q adds 1 and P adds 10, which gives 11.
    debugger->start(DebugStep::Run);
    script->call(QStringLiteral("P"), {}, debugged());
    EXPECT_EQ(script->globalValue(QStringLiteral("G")), Value(11));
}

TEST_F(DebuggerTest, ACallMadeWhileTheScriptIsPausedRunsThrough)
{
    Script script(QString(kEvents).replace(QStringLiteral("Trigger;"), QStringLiteral("G := G;")), host);
    int pauses = 0;
    atPause = [&](const PausedScript&) {
        ++pauses;
        // The form's other event, clicked while its script waits.
        script.call(QStringLiteral("Q"), {}, debugged());
    };
    debugger->toggleBreakpoint(4);
    debugger->toggleBreakpoint(8);
    debugger->start(DebugStep::Run);
    script.call(QStringLiteral("P"), {}, debugged());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(script.globalValue(QStringLiteral("G")), Value(11));
}

// Writeln joins its arguments and ends the line, Write adds no line end, and a bare Writeln gives
// just the newline. Nothing reaches the console on the undebugged run.
TEST_F(DebuggerTest, WritelnWritesIntoTheConsoleOnlyWhileDebugged)
{
    Script script(QStringLiteral("begin\n  Writeln('Oda ', 101, ' ', True);\n  Write('son');\n  Writeln;\nend."), host);
    script.run();
    EXPECT_TRUE(output.isEmpty());
    debugger->start(DebugStep::Run);
    script.run(debugged());
    EXPECT_EQ(output, QStringLiteral("Oda 101 True\nson\n"));
}

} // namespace
