// A script whose statement makes the program call the same script again (a
// BeforePost that posts, an OnChange that changes its own text): one budget
// of steps and depth for all the calls, and one clear error at the end.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using kb::script::Script;
using kb::script::ScriptError;
using kb::script::ScriptHost;
using kb::script::Value;
using kb::script::ValueList;

namespace {

// "Trigger" stands for a host method that raises an event whose handler is
// the script's routine P: the program calls P again while P runs.
class ReentryTest : public ::testing::Test {
protected:
    void compile(const QString& source)
    {
        host->addFunction(QStringLiteral("Trigger"), 0, 0, [this](const ValueList&) {
            if (swallowLimits) {
                // As a widget's signal handler: the failure may not leave it.
                try {
                    script->call(QStringLiteral("P"));
                } catch (const ScriptError& error) {
                    if (!error.endsOuterCall())
                        shown.append(error.text());
                }
            } else {
                script->call(QStringLiteral("P"));
            }
            return Value();
        });
        script = std::make_unique<Script>(source, host);
    }

    ScriptError failureOfP()
    {
        try {
            script->call(QStringLiteral("P"));
        } catch (const ScriptError& error) {
            return error;
        }
        ADD_FAILURE() << "P ended without an error";
        return ScriptError(ScriptError::Kind::Runtime, QString(), 0, 0);
    }

    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
    std::unique_ptr<Script> script;
    bool swallowLimits = false;
    QStringList shown;
};

TEST_F(ReentryTest, EndlessReentryEndsWithTheDepthLimitAtTheReenteringStatement)
{
    for (const bool swallow : {false, true}) {
        SCOPED_TRACE(swallow ? "handler keeps failures" : "failures reach the caller");
        swallowLimits = swallow;
        shown.clear();
        compile(QStringLiteral("var Calls: Integer;\nprocedure P;\nbegin\n  Calls := Calls + 1;\n  Trigger;\nend;"));
        const ScriptError error = failureOfP();
        EXPECT_EQ(error.kind(), ScriptError::Kind::LimitExceeded);
        EXPECT_FALSE(error.endsOuterCall()) << "the outermost call reports it";
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Line 5, column 3 in P: "))) << error.text().toStdString();
        EXPECT_LE(script->globalValue(QStringLiteral("Calls")).toVariant().toInt(), 1000);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReentryTest, ReentryThroughAHandlerThatKeepsFailuresStillEndsTheOuterCalls)
{
    swallowLimits = true;
    compile(QStringLiteral("var Calls, After: Integer;\nprocedure P;\nbegin\n  Calls := Calls + 1;\n  Trigger;\n"
                           "  After := After + 1;\nend;"));
    failureOfP();
    EXPECT_EQ(script->globalValue(QStringLiteral("After")), Value(0)) << "no call goes on after the limit";
}

TEST_F(ReentryTest, StepsOfReenteringCallsCountTogether)
{
    // Each call alone stays within the budget of ten million steps; three do not.
    compile(QStringLiteral("var Calls: Integer;\nprocedure P;\nvar I: Integer;\nbegin\n  Calls := Calls + 1;\n"
                           "  for I := 1 to 4000000 do ;\n  if Calls < 3 then Trigger;\nend;"));
    const ScriptError error = failureOfP();
    EXPECT_EQ(error.kind(), ScriptError::Kind::LimitExceeded);
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("Script ran more than 10000000 steps")))
        << error.text().toStdString();

    // The budget belongs to the outermost call: the next event starts afresh.
    compile(QStringLiteral("procedure P;\nvar I: Integer;\nbegin\n  for I := 1 to 4000000 do ;\nend;"));
    EXPECT_NO_THROW(script->call(QStringLiteral("P")));
    EXPECT_NO_THROW(script->call(QStringLiteral("P")));
    EXPECT_NO_THROW(script->call(QStringLiteral("P")));
}

TEST_F(ReentryTest, AnotherScriptCalledMeanwhileHasABudgetOfItsOwn)
{
    Script other(QStringLiteral("procedure Q;\nvar I: Integer;\nbegin\n  for I := 1 to 4000000 do ;\nend;"), host);
    host->addFunction(QStringLiteral("RunOther"), 0, 0, [&other](const ValueList&) {
        other.call(QStringLiteral("Q"));
        return Value();
    });
    compile(QStringLiteral("procedure P;\nvar I: Integer;\nbegin\n  for I := 1 to 4000000 do ;\n  RunOther;\n"
                           "  RunOther;\nend;"));
    EXPECT_NO_THROW(script->call(QStringLiteral("P")));
}

} // namespace
