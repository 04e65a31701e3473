// Errors: each case a script and the error it gives, with its line and column.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using kb::script::Script;
using kb::script::ScriptError;
using Kind = kb::script::ScriptError::Kind;

namespace {

// text is the whole expected message: the line, the column and, inside a routine, its name, then
// the message.
struct ErrorCase {
    const char* source;
    Kind kind;
    const char* text;
};

// Parameterised failures print the script source instead of the struct's raw bytes.
void PrintTo(const ErrorCase& errorCase, std::ostream* out)
{
    *out << errorCase.source;
}

// Errors from compiling in the constructor and from running are caught by the same try, and
// nullopt means the script compiled and ran. With no host, only built-in routines exist. The
// Turkish options show in the decimal comma of "1,5" in one runtime message.
std::optional<ScriptError> errorOf(const QString& source, const kb::script::CallOptions& options = {})
{
    try {
        Script script(source, nullptr, script_test::turkishOptions());
        script.run(options);
    } catch (const ScriptError& error) {
        return error;
    }
    return std::nullopt;
}

class Error : public ::testing::TestWithParam<ErrorCase> {};

// The kind is checked after the text, and what() is shown when the kind differs.
TEST_P(Error, IsReportedWhereItHappens)
{
    const std::optional<ScriptError> error = errorOf(QString::fromUtf8(GetParam().source));
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(error->kind(), GetParam().kind) << error->what();
}

INSTANTIATE_TEST_SUITE_P(Syntax, Error, ::testing::Values(
    ErrorCase{"begin\n  ShowMessage('a')\n  ShowMessage('b');\nend.", Kind::Compile,
              "Line 3, column 3: ';' or 'end' expected but 'ShowMessage' found"},
    ErrorCase{"begin\n  x := 'abc;\nend.", Kind::Compile, "Line 2, column 8: Unterminated string"},
    ErrorCase{"var a: Integer;\n{ never closed\nbegin end.", Kind::Compile, "Line 2, column 1: Unterminated comment"},
    ErrorCase{"begin\n  if True then ShowMessage('a'); else ShowMessage('b');\nend.", Kind::Compile,
              "Line 2, column 34: ';' is not allowed before 'else'"},
    ErrorCase{"var a: set of Integer;", Kind::Compile, "Line 1, column 8: 'set' is not supported in scripts"},
    ErrorCase{"type T = class end;", Kind::Compile, "Line 1, column 10: 'class' is not supported in scripts"},
    ErrorCase{"var a: array[5..1] of Integer;", Kind::Compile,
              "Line 1, column 14: The high bound of an array is below its low bound"},
    ErrorCase{"var a: array[1..2000, 1..2000] of Integer;", Kind::Compile,
              "Line 1, column 23: Array too large (more than 1000000 elements)"},
    ErrorCase{"var a: array[1..1000] of array[1..1000] of array[1..2] of Integer;", Kind::Compile,
              "Line 1, column 26: Array too large (more than 1000000 elements)"},
    ErrorCase{"type TGuest = record Name: string; end;\nvar g: TGuest;\nbegin\n  g.Room := 1;\nend.", Kind::Compile,
              "Line 4, column 5: TGuest has no field 'Room'"},
    ErrorCase{"procedure A;\n  procedure B; forward;\nbegin end;", Kind::Compile,
              "Line 2, column 13 in A: Unsatisfied forward declaration: 'B'"},
    ErrorCase{"begin\n  a := 1 ? 2;\nend.", Kind::Compile, "Line 2, column 10: Unexpected character '?'"},
    ErrorCase{"begin\n  ShowMessage('a'\nend.", Kind::Compile, "Line 3, column 1: ')' expected but 'end' found"},
    ErrorCase{"procedure A;\n  procedure B; begin end;\nbegin B; end;\nbegin B; end.", Kind::Compile,
              "Line 4, column 7: Unknown identifier 'B'"},
    ErrorCase{"begin\n  Break;\nend.", Kind::Compile, "Line 2, column 3: 'Break' is allowed only inside a loop"},
    ErrorCase{"begin\n  raise;\nend.", Kind::Compile,
              "Line 2, column 3: 'raise' without an exception is allowed only in an except block"},
    ErrorCase{"begin\n  try except on E: EOleError do ; end;\nend.", Kind::Compile,
              "Line 2, column 20: Unknown exception class 'EOleError'"},
    ErrorCase{"var i: Integer;\nbegin\n  1 + i;\nend.", Kind::Compile,
              "Line 3, column 3: Statement expected but number found"},
    ErrorCase{"var i: Integer;\nbegin\n  i;\nend.", Kind::Compile,
              "Line 3, column 3: Statement expected but expression found"},
    ErrorCase{"var i: Integer = 99999999999999999999;", Kind::Compile, "Line 1, column 18: Integer constant too large"}));

// Names compare without regard to case, so A after a and p after P are redeclarations. A routine
// declared after the main block is still found, and the call fails only on its parameter count. A
// routine nested in A is not visible outside A.
INSTANTIATE_TEST_SUITE_P(Names, Error, ::testing::Values(
    ErrorCase{"var a: Integer;\nbegin\n  a := Foo + 1;\nend.", Kind::Compile, "Line 3, column 8: Unknown identifier 'Foo'"},
    ErrorCase{"begin\n  x := 1;\nend.", Kind::Compile, "Line 2, column 3: Unknown identifier 'x'"},
    ErrorCase{"procedure A;\nbegin\n  B;\nend;", Kind::Compile, "Line 3, column 3: Unknown identifier 'B'"},
    ErrorCase{"var a: Integer;\nvar A: string;", Kind::Compile, "Line 2, column 5: Identifier redeclared: 'A'"},
    ErrorCase{"procedure P; begin end;\nprocedure p; begin end;", Kind::Compile,
              "Line 2, column 11: Identifier redeclared: 'p'"},
    ErrorCase{"procedure A(x: Integer); begin end;\nbegin\n  A(1, 2);\nend.", Kind::Compile,
              "Line 3, column 3: Too many actual parameters for 'A'"},
    ErrorCase{"begin\n  A;\nend;\nprocedure A(x: Integer); begin end;", Kind::Compile,
              "Line 2, column 3: Not enough actual parameters for 'A'"},
    ErrorCase{"begin\n  ShowMessage(Copy('a'));\nend.", Kind::Compile,
              "Line 2, column 15: Not enough actual parameters for 'Copy'"},
    ErrorCase{"procedure P; begin end;\nvar x: Variant;\nbegin\n  x := P;\nend.", Kind::Compile,
              "Line 4, column 8: Procedure 'P' has no value"},
    ErrorCase{"procedure P(var x: Integer); begin end;\nbegin\n  P(1);\nend.", Kind::Compile,
              "Line 3, column 5: Variable required for var parameter 'x'"},
    ErrorCase{"procedure P(var x: Integer); begin end;\nvar s: string;\nbegin\n  P(s);\nend.", Kind::Compile,
              "Line 4, column 5: Types of actual and formal var parameters must be identical (String and Integer)"},
    ErrorCase{"const C = 1;\nbegin\n  C := 2;\nend.", Kind::Compile, "Line 3, column 3: Left side cannot be assigned to"},
    ErrorCase{"const C = 1 div 0;", Kind::Compile, "Line 1, column 13: Division by zero"},
    ErrorCase{"var s: string;\nbegin\n  for s := 1 to 2 do ;\nend.", Kind::Compile,
              "Line 3, column 7: For-loop control variable must be an Integer variable"}));

// Uninitialised variables start at zero, so 1 / a and 1 div z divide by zero, for real as well as
// integer division. The largest 64-bit integer plus 1 overflows. Inside Fail, the message adds "in
// Fail".
INSTANTIATE_TEST_SUITE_P(Runtime, Error, ::testing::Values(
    ErrorCase{"var a, b: Integer;\nbegin\n  a := 1;\n  b := a div (a - 1);\nend.", Kind::Runtime,
              "Line 4, column 10: Division by zero"},
    ErrorCase{"var a: Double;\nbegin\n  a := 1 / a;\nend.", Kind::Runtime, "Line 3, column 10: Division by zero"},
    ErrorCase{"var i: Integer;\nbegin\n  i := 'abc';\nend.", Kind::Runtime,
              "Line 3, column 3: 'abc' is not a valid integer value"},
    ErrorCase{"var i: Integer;\nbegin\n  i := 1.5;\nend.", Kind::Runtime, "Line 3, column 3: Could not convert 1,5 to Integer"},
    ErrorCase{"var s: string; i: Integer;\nbegin\n  s := 'Oda ' + i;\nend.", Kind::Runtime,
              "Line 3, column 15: Type mismatch: operator '+' cannot be applied to String and Integer"},
    ErrorCase{"var s: string; i: Integer;\nbegin\n  if s = i then ;\nend.", Kind::Runtime,
              "Line 3, column 8: Type mismatch: String and Integer cannot be compared"},
    ErrorCase{"var i: Integer;\nbegin\n  if i then ;\nend.", Kind::Runtime,
              "Line 3, column 6: Type mismatch: Boolean expected but Integer found"},
    ErrorCase{"var i: Integer;\nbegin\n  i := 9223372036854775807;\n  i := i + 1;\nend.", Kind::Runtime,
              "Line 4, column 10: Integer overflow"},
    ErrorCase{"var s: string;\nbegin\n  s := 'abc';\n  s := s[4];\nend.", Kind::Runtime,
              "Line 4, column 9: String index 4 out of range (length 3)"},
    ErrorCase{"procedure Fail;\nvar z: Integer;\nbegin\n  z := 1 div z;\nend;\nbegin\n  Fail;\nend.", Kind::Runtime,
              "Line 4, column 10 in Fail: Division by zero"},
    ErrorCase{"var x: Variant;\nbegin\n  x := x.Caption;\nend.", Kind::Runtime,
              "Line 3, column 10: Object reference is nil (reading 'Caption')"},
    ErrorCase{"var x: Variant;\nbegin\n  raise 'text';\nend.", Kind::Runtime,
              "Line 3, column 3: Only exceptions can be raised (raise Exception.Create('...'))"},
    ErrorCase{"var s: string;\nbegin\n  s := Format('%d', ['x']);\nend.", Kind::Runtime,
              "Line 3, column 8: Format '%d' invalid or incompatible with argument"},
    ErrorCase{"begin\n  StrToDate('31.02.2024');\nend.", Kind::Runtime, "Line 2, column 3: '31.02.2024' is not a valid date"}));

INSTANTIATE_TEST_SUITE_P(Raised, Error, ::testing::Values(
    ErrorCase{"begin\n  raise Exception.Create('Oda dolu');\nend.", Kind::Raised, "Line 2, column 3: Oda dolu"},
    ErrorCase{"procedure Check;\nbegin\n  raise Exception.CreateFmt('Oda %s dolu', ['101']);\nend;\nbegin Check; end.",
              Kind::Raised, "Line 3, column 3 in Check: Oda 101 dolu"},
    ErrorCase{"begin\n  try\n    raise Exception.Create('ilk');\n  except\n    raise;\n  end;\nend.", Kind::Raised,
              "Line 3, column 5: ilk"}));

// Each 5000-deep construction is refused with the same message rather than overflowing the native
// stack: parentheses, begin blocks, a chain of operators, nested array types, and routine headers
// with no bodies, each nesting inside the one before. A chain of 100 operators still compiles and
// runs.
TEST(Errors, DeepNestingIsRefusedNotOverflowed)
{
    const QString deep = QStringLiteral("var R: Integer;\nbegin\n  R := %1 1 %2;\nend.")
                             .arg(QStringLiteral("(").repeated(5000), QStringLiteral(")").repeated(5000));
    const std::optional<ScriptError> error = errorOf(deep);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Script is nested too deeply"));

    const QString blocks = QStringLiteral("begin ").repeated(5000) + QStringLiteral("end ").repeated(5000);
    ASSERT_TRUE(errorOf(blocks));
    EXPECT_EQ(errorOf(blocks)->message(), QStringLiteral("Script is nested too deeply"));

    // A long chain of operators makes as deep a tree as parentheses do.
    const QString chain = QStringLiteral("var R, x: Integer;\nbegin\n  R := x%1;\nend.").arg(QStringLiteral(" + x").repeated(5000));
    ASSERT_TRUE(errorOf(chain));
    EXPECT_EQ(errorOf(chain)->message(), QStringLiteral("Script is nested too deeply"));

    const QString types = QStringLiteral("var a: %1Integer;").arg(QStringLiteral("array of ").repeated(5000));
    ASSERT_TRUE(errorOf(types));
    EXPECT_EQ(errorOf(types)->message(), QStringLiteral("Script is nested too deeply"));

    QString routines;
    for (int i = 0; i < 5000; ++i)
        routines += QStringLiteral("procedure P%1;\n").arg(i);
    ASSERT_TRUE(errorOf(routines));
    EXPECT_EQ(errorOf(routines)->message(), QStringLiteral("Script is nested too deeply"));

    const QString ordinary = QStringLiteral("var R, x: Integer;\nbegin\n  x := 1;\n  R := x%1;\nend.").arg(QStringLiteral(" + x").repeated(100));
    EXPECT_FALSE(errorOf(ordinary));
}

TEST(Errors, RunawayTextIsRefused)
{
    const std::optional<ScriptError> error =
        errorOf(QStringLiteral("var s: string;\nbegin\n  s := 'x';\n  while True do\n    s := s + s;\nend."));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("Line 5, column 12: Text longer than 67108864 characters"));
}

TEST(Errors, EndlessLoopRunsOutOfSteps)
{
    kb::script::CallOptions options;
    options.stepBudget = 10'000;
    const std::optional<ScriptError> error = errorOf(QStringLiteral("var i: Integer;\nbegin\n  while True do\n    Inc(i);\nend."), options);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::LimitExceeded);
    EXPECT_EQ(error->line(), 3);
    EXPECT_TRUE(error->message().contains(QStringLiteral("10000 steps"))) << error->what();
}

TEST(Errors, EndlessRecursionRunsOutOfDepthOrStack)
{
    const QString endless =
        QStringLiteral("procedure Again(n: Integer);\nbegin\n  Again(n + 1);\nend;\nbegin\n  Again(1);\nend.");
    std::optional<ScriptError> error = errorOf(endless);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::LimitExceeded);
    EXPECT_EQ(error->routine(), QStringLiteral("Again"));
    EXPECT_EQ(error->line(), 3);

    kb::script::CallOptions shallow;
    shallow.maxCallDepth = 50;
    error = errorOf(endless, shallow);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(),
              QStringLiteral("Line 3, column 3 in Again: More than 50 nested routine calls; check for endless recursion"));

    kb::script::CallOptions smallStack;
    smallStack.maxStackBytes = 16 * 1024;
    error = errorOf(endless, smallStack);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::LimitExceeded);
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Routine calls nest too deeply"))) << error->what();
}

// Once the steps are used up inside try...except, the handler does not absorb the error, and
// neither the try...finally nor the rest of the script clears it; the kind stays LimitExceeded.
TEST(Errors, ExceptCannotSwallowExhaustedLimits)
{
    kb::script::CallOptions options;
    options.stepBudget = 1'000;
    const std::optional<ScriptError> error = errorOf(
        QStringLiteral("var R: Integer;\nbegin\n  try\n    while True do ;\n  except\n    R := 1;\n  end;\n"
                       "  try\n  finally\n    R := 2;\n  end;\nend."),
        options);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::LimitExceeded);
}

// what() returns UTF-8 bytes, so the Turkish letters compare byte for byte with a UTF-8 literal.
TEST(Errors, WhatIsTheTextInUtf8)
{
    const std::optional<ScriptError> error = errorOf(QStringLiteral("begin raise Exception.Create('Kapı açık'); end."));
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "Line 1, column 7: Kapı açık");
}

} // namespace
