// Form scripts: compiled once, routines called by name at the form's moments,
// "inherited" running the form's own handler, and the Stop button.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using kb::script::CallOptions;
using kb::script::Script;
using kb::script::ScriptError;
using kb::script::ScriptHost;
using kb::script::Value;
using kb::script::ValueList;

namespace {

// Each test gets a fresh host with Log registered. The log keeps texts in the order they were
// appended, so tests can compare the order in which the script body and the form's own handler
// ran.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Log is registered with exactly one argument (minimum 1, maximum 1). It appends that
        // argument's text and returns an empty Value, so scripts can call it as a statement.
        host->addFunction(QStringLiteral("Log"), 1, 1, [this](const ValueList& args) {
            log.append(args[0].toStringRef());
            return Value();
        });
    }

    CallOptions withOwnHandler()
    {
        CallOptions options;
        // A script's inherited statement runs this callback at the point where inherited appears.
        // The position of "own" in the log therefore shows where inherited was reached.
        options.inherited = [this] { log.append(QStringLiteral("own")); };
        return options;
    }

    // Scripts receive this same host pointer, so functions added later inside a test, such as
    // ProcessEvents below, are visible to scripts compiled after them.
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
    QStringList log;
};

// The three routines put inherited before Log, after Log, or nowhere. The first test expects the
// orders own/script, script/own and script alone.
const char* const kFormScript = R"(
procedure onRecordBeforePost;
begin
  inherited;
  Log('script');
end;

procedure onFormBeforeClose;
begin
  Log('script');
  inherited;
end;

procedure onFormBeforeShow;
begin
  Log('script');
end;
)";

// One Script object serves all four calls, so the source is compiled once and each routine is then
// called by name.
TEST_F(EventTest, InheritedRunsTheOwnHandlerWhereItIsCalled)
{
    Script script(QString::fromUtf8(kFormScript), host);
    script.call(QStringLiteral("onRecordBeforePost"), {}, withOwnHandler());
    EXPECT_EQ(log, QStringList({QStringLiteral("own"), QStringLiteral("script")}));

    log.clear();
    script.call(QStringLiteral("onFormBeforeClose"), {}, withOwnHandler());
    EXPECT_EQ(log, QStringList({QStringLiteral("script"), QStringLiteral("own")}));

    log.clear();
    script.call(QStringLiteral("onFormBeforeShow"), {}, withOwnHandler());
    EXPECT_EQ(log, QStringList(QStringLiteral("script")));

    log.clear();
    // This call has no CallOptions, so no inherited callback is set. The expected log shows that
    // inherited then does nothing and the rest of the routine still runs.
    script.call(QStringLiteral("onRecordBeforePost"));
    EXPECT_EQ(log, QStringList(QStringLiteral("script"))) << "inherited without a handler does nothing";
}

TEST_F(EventTest, RoutinesAreFoundByNameInAnyCase)
{
    const Script script(QString::fromUtf8(kFormScript), host);
    // Routine lookup ignores case: the all-caps name still finds onFormBeforeShow.
    EXPECT_TRUE(script.hasRoutine(QStringLiteral("ONFORMBEFORESHOW")));
    EXPECT_FALSE(script.hasRoutine(QStringLiteral("onFormAfterShow")));
    // Routine names come back in their declared spelling but sorted. The source declares them in
    // the order Post, Close, Show, while the expected list is alphabetical: Close, Show, Post.
    EXPECT_EQ(script.routineNames(), QStringList({QStringLiteral("onFormBeforeClose"), QStringLiteral("onFormBeforeShow"),
                                                  QStringLiteral("onRecordBeforePost")}));

    // parameterCount counts every name in a group. "a, b: Integer; var c: string" gives 3, a
    // routine without parameters gives 0, and an unknown routine gives -1.
    const Script withParameters(QStringLiteral("procedure tDBGBeforePost(DataSet: Variant);\nbegin end;\n"
                                               "procedure Two(a, b: Integer; var c: string);\nbegin end;"),
                                host);
    EXPECT_EQ(withParameters.parameterCount(QStringLiteral("TDBGBEFOREPOST")), 1);
    EXPECT_EQ(withParameters.parameterCount(QStringLiteral("Two")), 3);
    EXPECT_EQ(script.parameterCount(QStringLiteral("onFormBeforeShow")), 0);
    EXPECT_EQ(script.parameterCount(QStringLiteral("onMissing")), -1);
}

TEST_F(EventTest, ArgumentsResultsAndVarParameters)
{
    Script script(QStringLiteral("function Total(a: Integer; b: Double = 0.5): Double;\nbegin Result := a + b; end;\n"
                                 "procedure KeyPress(Sender: Variant; var Key: string);\n"
                                 "begin if Key = 'a' then Key := UpperCase(Key); end;"),
                  host);
    // b defaults to 0.5, so Total(2) gives 2 + 0.5 = 2.5. Total(2, 1) still yields a Double, 3.0,
    // because of the declared result type. The text '4' converts to the integer 4, giving 4.5.
    EXPECT_EQ(script.call(QStringLiteral("Total"), {2}), Value(2.5));
    EXPECT_EQ(script.call(QStringLiteral("Total"), {2, 1}), Value(3.0));
    EXPECT_EQ(script.call(QStringLiteral("Total"), {QStringLiteral("4")}), Value(4.5));

    // callUpdatingArgs writes var parameters back into args. Key 'a' becomes 'A' in args[1], while
    // Sender is passed as an empty Value and returned unchanged.
    ValueList args{Value(), QStringLiteral("a")};
    EXPECT_EQ(script.callUpdatingArgs(QStringLiteral("KeyPress"), args), Value());
    EXPECT_EQ(args[1], Value(u"A"));

    // Returns the ScriptError message, or an empty string when the call succeeded.
    auto errorOf = [&](const QString& name, const ValueList& arguments) {
        try {
            script.call(name, arguments);
        } catch (const ScriptError& error) {
            return error.message();
        }
        return QString();
    };
    // Even though b has a default, calling with no arguments fails, and the message reports the
    // full count of 2.
    EXPECT_EQ(errorOf(QStringLiteral("Total"), {}),
              QStringLiteral("Routine 'Total' takes 2 arguments but was called with 0"));
    EXPECT_EQ(errorOf(QStringLiteral("onMissing"), {}), QStringLiteral("The script has no routine 'onMissing'"));
    EXPECT_EQ(errorOf(QStringLiteral("Total"), {QStringLiteral("x")}),
              QStringLiteral("Argument 'a' of Total: 'x' is not a valid integer value"));
}

TEST_F(EventTest, StopFlagEndsARunningScript)
{
    // The host's Stop button sets the flag while the script runs; here a host
    // function the script calls stands for it.
    std::atomic<bool> stop{false};
    int rounds = 0;
    // The 50th call sets the flag. The expectation rounds == 50 shows the script stops before it
    // can call ProcessEvents again.
    host->addFunction(QStringLiteral("ProcessEvents"), 0, 0, [&](const ValueList&) {
        if (++rounds == 50)
            stop = true;
        return Value();
    });
    Script script(QStringLiteral("procedure Busy;\nbegin\n  try\n    while True do\n      ProcessEvents;\n"
                                 "  except\n    Log('swallowed');\n  end;\nend;"),
                  host);
    CallOptions options;
    options.stopRequested = &stop;
    try {
        script.call(QStringLiteral("Busy"), {}, options);
        ADD_FAILURE() << "the script was not stopped";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::Stopped);
        EXPECT_EQ(error.text(), QStringLiteral("Line 4, column 5 in Busy: Script stopped by the user"));
    }
    EXPECT_EQ(rounds, 50);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(EventTest, PollLetsTheHostStopALoopThatCallsNothing)
{
    // A window handles its Stop button in the poll; here the third poll stands for the click.
    std::atomic<bool> stop{false};
    int polls = 0;
    CallOptions options;
    options.stopRequested = &stop;
    options.poll = [&] {
        if (++polls == 3)
            stop = true;
    };
    Script script(QStringLiteral("procedure Busy;\nbegin\n  while True do ;\nend;"), host);
    try {
        script.call(QStringLiteral("Busy"), {}, options);
        ADD_FAILURE() << "the script was not stopped";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.kind(), ScriptError::Kind::Stopped);
        EXPECT_EQ(error.line(), 3);
    }
    EXPECT_EQ(polls, 3);
}

TEST_F(EventTest, EachCallHasItsOwnBudget)
{
    Script script(QStringLiteral("procedure Work;\nvar i: Integer;\nbegin\n  for i := 1 to 400 do ;\nend;"), host);
    CallOptions options;
    // The budget of 1,000 steps applies to one call. A single run of 400 iterations fits, but five
    // runs (2,000 iterations) would exceed it if the count carried over, so all five succeeding
    // shows the budget resets per call.
    options.stepBudget = 1'000;
    for (int call = 0; call < 5; ++call)
        EXPECT_NO_THROW(script.call(QStringLiteral("Work"), {}, options));
}

} // namespace
