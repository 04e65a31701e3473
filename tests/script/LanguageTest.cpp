// The language: expressions and statements, each case a script and the value
// it leaves in R.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using kb::script::DateTime;
using kb::script::Value;
using kb::script::ValueList;
using script_test::Case;
using script_test::runForR;

namespace {

// Wraps the expression in a program that assigns it to a Variant R, so the value keeps the type
// the expression produced.
Value evaluate(const char* expression)
{
    return runForR(QStringLiteral("var R: Variant;\nbegin\n  R := %1;\nend.").arg(QString::fromUtf8(expression)));
}

class Expression : public ::testing::TestWithParam<Case> {};

// Catches ScriptError so that a failing case reports its source, instead of ending the whole
// suite.
TEST_P(Expression, Evaluates)
{
    try {
        EXPECT_EQ(evaluate(GetParam().source), GetParam().expected) << GetParam().source;
    } catch (const kb::script::ScriptError& error) {
        ADD_FAILURE() << GetParam().source << ": " << error.what();
    }
}

// div truncates toward zero (-7 div 2 = -3) and mod keeps the dividend's sign (-7 mod 3 = -1). /
// always yields a Double (6 / 3 = 2.0). shr shifts a 64-bit value without sign extension, so -1
// shr 60 keeps the top four bits, 15. not 0 is bitwise, giving -1.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Expression, ::testing::Values(
    Case{"1 + 2 * 3", 7},
    Case{"(1 + 2) * 3", 9},
    Case{"-2 * 3 + 10", 4},
    Case{"7 div 2", 3},
    Case{"-7 div 2", -3},
    Case{"7 mod 3", 1},
    Case{"-7 mod 3", -1},
    Case{"7 / 2", 3.5},
    Case{"6 / 3", 2.0},
    Case{"1 + 0.5", 1.5},
    Case{"$FF", 255},
    Case{"1.5e3", 1500.0},
    Case{"2 shl 3", 16},
    Case{"256 shr 4", 16},
    Case{"-1 shr 60", 15},
    Case{"5 and 3", 1},
    Case{"5 or 3", 7},
    Case{"5 xor 3", 6},
    Case{"not 0", -1},
    Case{"9223372036854775807 - 1", qint64(9223372036854775806)}));

// Text comparison is case-sensitive, since 'a' = 'A' is false. Null compares equal to Null and
// sorts below 0, and arithmetic with Null stays Null. nil is not equal to 0.
INSTANTIATE_TEST_SUITE_P(Logic, Expression, ::testing::Values(
    Case{"True and not False", true},
    Case{"True xor True", false},
    Case{"(1 < 2) or (2 < 1)", true},
    Case{"1 < 1.5", true},
    Case{"2 >= 2", true},
    Case{"'abc' < 'abd'", true},
    Case{"'a' = 'A'", false},
    Case{"'a' <> 'b'", true},
    Case{"False < True", true},
    Case{"3 in [1, 3, 5]", true},
    Case{"4 in [1..3, 5]", false},
    Case{"'c' in ['a'..'z']", true},
    Case{"Null = Null", true},
    Case{"nil = 0", false},
    Case{"Null + 1", Value()},
    Case{"Null < 0", true}));

// Character codes such as #13 and #$41 (hexadecimal) join with adjacent literals without any
// operator, and + joins two codes into text.
INSTANTIATE_TEST_SUITE_P(Texts, Expression, ::testing::Values(
    Case{"'it''s'", u"it's"},
    Case{"#13#10'x'", u"\r\nx"},
    Case{"'a'#9'b'", u"a\tb"},
    Case{"#$41 + #66", u"AB"},
    Case{"'Oda ' + '101'", u"Oda 101"},
    Case{"''", u""},
    Case{"'Kapı'", u"Kapı"}));

// Copy counts from 1: start 6, length 4 of 'Kapı Kart' gives 'Kart'. A start of 0 acts as 1, while
// a start past the end or a negative length gives ''. UpperCase leaves 'ı' unchanged, but
// AnsiUpperCase maps i to İ and ı to I.
INSTANTIATE_TEST_SUITE_P(TextRoutines, Expression, ::testing::Values(
    Case{"IntToStr(42)", u"42"},
    Case{"StrToInt(' -17 ')", -17},
    Case{"StrToIntDef('x', 5)", 5},
    Case{"StrToIntDef('12', 5)", 12},
    Case{"Copy('Kapı Kart', 6, 4)", u"Kart"},
    Case{"Copy('abc', 2)", u"bc"},
    Case{"Copy('abc', 0, 2)", u"ab"},
    Case{"Copy('abc', 5, 1)", u""},
    Case{"Copy('abc', 2, -1)", u""},
    Case{"Pos('rt', 'Kart')", 3},
    Case{"Pos('x', 'abc')", 0},
    Case{"Pos('', 'abc')", 0},
    Case{"Length('Çağrı')", 5},
    Case{"Length(['a', 'b'])", 2},
    Case{"UpperCase('abcı')", u"ABCı"},
    Case{"LowerCase('ABC')", u"abc"},
    Case{"AnsiUpperCase('iğdır')", u"İĞDIR"},
    Case{"Trim('  a b '#13#10)", u"a b"},
    Case{"TrimLeft('  a ')", u"a "},
    Case{"TrimRight('  a ')", u"  a"},
    Case{"QuotedStr('O''Neil')", u"'O''Neil'"},
    Case{"Chr(65) + Chr(305)", u"Aı"},
    Case{"Ord('A')", 65},
    Case{"Ord(True)", 1},
    Case{"SameText('KART', 'kart')", true},
    Case{"StringOfChar('-', 3)", u"---"},
    Case{"IntToHex(255, 4)", u"00FF"},
    Case{"VarToStr(Null)", u""},
    Case{"VarToStr(True)", u"True"},
    Case{"IsNull(Null)", true},
    Case{"Assigned(nil)", false}));

// Round sends halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2), and Trunc cuts toward
// zero. The Turkish options use a comma for decimals and a dot for thousands. FormatFloat sections
// apply to positive;negative;zero values. -1.005 is stored just above -1.005, so '0.00' gives
// -1,00.
INSTANTIATE_TEST_SUITE_P(NumberRoutines, Expression, ::testing::Values(
    Case{"Round(2.5)", 2},
    Case{"Round(3.5)", 4},
    Case{"Round(-2.5)", -2},
    Case{"Round(2.51)", 3},
    Case{"Trunc(-2.7)", -2},
    Case{"Abs(-3)", 3},
    Case{"Abs(-2.5)", 2.5},
    Case{"Int(2.7)", 2.0},
    Case{"Sqr(12)", 144},
    Case{"FloatToStr(1.5)", u"1,5"},
    Case{"FloatToStr(0.1 + 0.2)", u"0,3"},
    Case{"FloatToStr(100)", u"100"},
    Case{"FloatToStr(1e20)", u"1E20"},
    Case{"FloatToStr(-1.5e-7)", u"-1,5E-7"},
    Case{"StrToFloat('2,25')", 2.25},
    Case{"StrToFloatDef('2.25', -1)", -1.0},
    Case{"FormatFloat('#,##0.00', 1234.5)", u"1.234,50"},
    Case{"FormatFloat('0.##', 2.5)", u"2,5"},
    Case{"FormatFloat('0.##', 2)", u"2"},
    Case{"FormatFloat('#.##', 0.5)", u",5"},
    Case{"FormatFloat('000', 7)", u"007"},
    Case{"FormatFloat('0', -0.4)", u"0"},
    Case{"FormatFloat('0.00', -1.005)", u"-1,00"},
    Case{"FormatFloat('#,##0.00;(#,##0.00);sıfır', -5)", u"(5,00)"},
    Case{"FormatFloat('#,##0.00;(#,##0.00);sıfır', 0)", u"sıfır"},
    Case{"FormatFloat('0.00 TL', 12.345)", u"12,35 TL"},
    Case{"FormatFloat('''No: ''0', 7)", u"No: 7"},
    Case{"Format('%s-%d', ['Oda', 12])", u"Oda-12"},
    Case{"Format('%.2f', [3.14159])", u"3,14"},
    Case{"Format('%f', [2])", u"2,00"},
    Case{"Format('%5d|%-4s|', [42, 'ab'])", u"   42|ab  |"},
    Case{"Format('%.3d', [7])", u"007"},
    Case{"Format('%n', [1234567.891])", u"1.234.567,89"},
    Case{"Format('%x', [255])", u"FF"},
    Case{"Format('%e', [1234.5])", u"1,23450000000000E+003"},
    Case{"Format('%1:s %0:s', ['a', 'b'])", u"b a"},
    Case{"Format('100%%', [])", u"100%"}));

// Fractions are parts of a day: 0.5 is 12:00 and 0.25 is 6:00. Day and month names follow the
// Turkish settings. Subtracting dates counts days, so 9 − 1 = 8.0. DayOfWeek numbers Sunday as 1,
// and 10 March 2024 follows the Saturday shown above.
INSTANTIATE_TEST_SUITE_P(Dates, Expression, ::testing::Values(
    Case{"FormatDateTime('dd.mm.yyyy hh:nn', EncodeDate(2024, 3, 9) + 0.5)", u"09.03.2024 12:00"},
    Case{"FormatDateTime('d/m/yy h:mm', EncodeDate(2024, 3, 9) + 0.25)", u"9.3.24 6:00"},
    Case{"FormatDateTime('dddd d mmmm yyyy', EncodeDate(2024, 3, 9))", u"Cumartesi 9 Mart 2024"},
    Case{"FormatDateTime('hh:nn am/pm', EncodeDate(2024, 3, 9) + 0.75)", u"06:00 pm"},
    Case{"FormatDateTime('\"Tarih:\" yyyy', EncodeDate(2024, 3, 9))", u"Tarih: 2024"},
    Case{"DateToStr(EncodeDate(2024, 3, 9))", u"09.03.2024"},
    Case{"DateTimeToStr(EncodeDate(2024, 3, 9))", u"09.03.2024"},
    Case{"DateTimeToStr(EncodeDate(2024, 3, 9) + 1 / 3)", u"09.03.2024 08:00:00"},
    Case{"TimeToStr(0.5)", u"12:00:00"},
    Case{"StrToDate('9.3.2024') = EncodeDate(2024, 3, 9)", true},
    Case{"StrToDate('09.03.24') = EncodeDate(2024, 3, 9)", true},
    Case{"StrToDateTime('09.03.2024 14:30') = EncodeDate(2024, 3, 9) + 14.5 / 24", true},
    Case{"DateToStr(IncDay(EncodeDate(2024, 2, 28), 2))", u"01.03.2024"},
    Case{"DateToStr(IncDay(EncodeDate(2024, 3, 1)))", u"02.03.2024"},
    Case{"EncodeDate(2024, 3, 9) - EncodeDate(2024, 3, 1)", 8.0},
    Case{"DayOfWeek(EncodeDate(2024, 3, 10))", 1},
    Case{"EncodeDate(2024, 3, 9) < EncodeDate(2024, 3, 10)", true},
    Case{"Trunc(Now) = Trunc(Date)", true}));

class Program : public ::testing::TestWithParam<Case> {};

// Each case is a whole program, and the test compares the value it leaves in its global R.
TEST_P(Program, LeavesR)
{
    try {
        EXPECT_EQ(runForR(QString::fromUtf8(GetParam().source)), GetParam().expected) << GetParam().source;
    } catch (const kb::script::ScriptError& error) {
        ADD_FAILURE() << GetParam().source << "\n" << error.what();
    }
}

// These cases assign results through Result or through the function's own name, and use var and
// default parameters. Later is called before it is declared. Find(50) returns 8, the first i with
// i*i ≥ 50 (64). Exit(x * 2) skips Result := 0. Depth's result 5 shows each recursive call has its
// own local.
INSTANTIATE_TEST_SUITE_P(Routines, Program, ::testing::Values(
    Case{R"(var R: Integer;
function Fact(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);
end;
begin R := Fact(10); end.)", 3628800},
    Case{R"(var R: string;
function Greeting(const Name: string): string;
begin
  Greeting := 'Merhaba ' + Name;
end;
begin R := Greeting('Ayşe'); end.)", u"Merhaba Ayşe"},
    Case{R"(var R: string; a, b: string;
procedure Swap(var x, y: string);
var t: string;
begin t := x; x := y; y := t; end;
begin a := '1'; b := '2'; Swap(a, b); R := a + b; end.)", u"21"},
    Case{R"(var R: Integer;
function Add(a: Integer; b: Integer = 10): Integer;
begin Result := a + b; end;
begin R := Add(1) + Add(1, 2); end.)", 14},
    Case{R"(var R: Integer;
begin R := Later(4); end;
function Later(x: Integer): Integer;
begin Result := x * x; end;)", 16},
    Case{R"(var R: Integer;
function Find(x: Integer): Integer;
var i: Integer;
begin
  Result := -1;
  for i := 1 to 100 do
    if i * i >= x then begin Result := i; Exit; end;
end;
begin R := Find(50); end.)", 8},
    Case{R"(var R: Integer;
function Twice(x: Integer): Integer;
begin Exit(x * 2); Result := 0; end;
begin R := Twice(21); end.)", 42},
    Case{R"(var R: Integer;
procedure Bump(var n: Integer; by: Integer);
begin Inc(n, by); end;
begin R := 1; Bump(R, 4); Bump(R, 5); end.)", 10},
    Case{R"(var R: Integer;
function Depth(n: Integer): Integer;
var local: Integer;
begin
  local := n;
  if n > 0 then Depth(n - 1);
  Result := local;
end;
begin R := Depth(5); end.)", 5}));

// Globals start at zero, so 1..5 sums to 15, and a for loop whose start is above its end runs 0
// times. Assigning i inside the loop does not change the count of 3. The Continue/Break case sums
// odd numbers 1+3+5+7 = 16, then breaks at 9. The while loop steps 0, 3, 6, 9, 12.
INSTANTIATE_TEST_SUITE_P(Statements, Program, ::testing::Values(
    Case{R"(var R, i: Integer;
begin for i := 1 to 5 do R := R + i; end.)", 15},
    Case{R"(var R: string; i: Integer;
begin for i := 3 downto 1 do R := R + IntToStr(i); end.)", u"321"},
    Case{R"(var R, i: Integer;
begin for i := 5 to 1 do R := R + 1; end.)", 0},
    Case{R"(var R, i: Integer;
begin for i := 1 to 3 do begin i := 10; R := R + 1; end; end.)", 3},
    Case{R"(var R, i: Integer;
begin
  for i := 1 to 10 do begin
    if i mod 2 = 0 then Continue;
    if i > 7 then Break;
    R := R + i;
  end;
end.)", 16},
    Case{R"(var R: Integer;
begin while R < 10 do R := R + 3; end.)", 12},
    Case{R"(var R: Integer;
begin repeat Inc(R) until R >= 3; end.)", 3},
    Case{R"(var R: Integer;
begin repeat Inc(R); if R = 2 then Break; until False; end.)", 2},
    Case{R"(var R: string; i: Integer;
begin
  for i := 0 to 6 do
    case i of
      0: R := R + 'z';
      1, 2: R := R + 'a';
      3..4: R := R + 'b';
    else
      R := R + 'e';
    end;
end.)", u"zaabbee"},
    Case{R"(var R: Integer;
begin
  case 'Evet' of
    'Hayır': R := 0;
    'Evet': R := 1;
  end;
end.)", 1},
    Case{R"(var R: Integer;
begin if False then R := 1 else if True then R := 2 else R := 3; end.)", 2},
    Case{R"(var R: Integer;
begin if R = 0 then else R := 5; if R <> 0 then else R := 6; end.)", 6},
    Case{R"(var R: string;
begin R := 'abc'; R[2] := 'X'; R := R + R[1]; end.)", u"aXca"},
    Case{R"(const Kat = 3; Ad = 'Oda' + ' ' + 'No';
var R: string;
begin R := Ad + IntToStr(Kat * 100); end.)", u"Oda No300"},
    Case{R"(var R: Integer = 5;
begin Dec(R); Dec(R, 2); end.)", 2},
    Case{R"(var R: string; begin R := 5; end.)", u"5"},
    Case{R"(var R: Integer; begin R := '12'; end.)", 12},
    Case{R"(var R: Double; begin R := 1; end.)", 1.0},
    Case{R"(var R: Integer; begin R := 3.0; end.)", 3},
    Case{R"(var R: string; begin R := Null; end.)", u""},
    Case{R"(var R: TDateTime; begin R := '09.03.2024'; end.)", DateTime{45360}},
    Case{R"(var R: Boolean; s: string; d: Double; i: Integer; v: Variant;
begin R := (s = '') and (d = 0) and (i = 0) and IsNull(v); end.)", true},
    Case{R"(var R: Integer; z: Integer;
begin R := 1; if (z <> 0) and (10 div z > 1) then R := 2; end.)", 1},
    Case{R"(var R: Integer;
begin
  R := 1;
  // a comment { not nested }
  { R := 2; }
  (* R := 3; *)
end.)", 1},
    Case{R"(program Deneme;
uses SysUtils;
var R: Integer;
begin
  R := 7;
end.
anything after the final end is ignored)", 7},
    Case{R"(var r: integer;
BEGIN R := 2; IF r = 2 THEN r := INTTOSTR(r) + '0'; END.)", 20}));

// A finally block runs before the outer except, giving 'a' + 'f' + '|2 kart'. A bare raise
// rethrows the caught exception. finally also runs on Exit and on Break: i = 1 and 2 each add 1 +
// 10 (22), and i = 3 adds only the final 10, giving 32.
INSTANTIATE_TEST_SUITE_P(Exceptions, Program, ::testing::Values(
    Case{R"(var R: string;
begin
  try
    raise Exception.Create('Oda dolu');
  except
    on E: Exception do R := 'Hata: ' + E.Message;
  end;
end.)", u"Hata: Oda dolu"},
    Case{R"(var R: string; z: Integer;
begin
  try
    z := 1 div z;
  except
    R := ExceptionMessage;
  end;
end.)", u"Division by zero"},
    Case{R"(var R: string;
begin
  try
    try
      R := R + 'a';
      raise Exception.CreateFmt('%d kart', [2]);
    finally
      R := R + 'f';
    end;
  except
    on E: Exception do R := R + '|' + E.Message;
  end;
end.)", u"af|2 kart"},
    Case{R"(var R: string;
begin
  try
    try
      raise Exception.Create('iç');
    except
      R := 'yakalandı ';
      raise;
    end;
  except
    on E: Exception do R := R + E.Message;
  end;
end.)", u"yakalandı iç"},
    Case{R"(var R: string;
function Check: Integer;
begin
  try
    Result := 1;
    Exit;
  finally
    R := 'finally ran';
  end;
end;
begin Check; end.)", u"finally ran"},
    Case{R"(var R: Integer; i: Integer;
begin
  for i := 1 to 5 do
    try
      if i = 3 then Break;
      R := R + 1;
    finally
      R := R + 10;
    end;
end.)", 32},
    Case{R"(var R: string;
begin
  try
    StrToInt('abc');
  except
    on E: Exception do R := E.Message;
  end;
end.)", u"'abc' is not a valid integer value"}));

TEST(Language, CompleteBooleanEvaluationRunsBothSides)
{
    const QString source = QStringLiteral("var R: Boolean; z: Integer;\nbegin R := (z <> 0) and (10 div z > 1); end.");
    // By default the and stops after the false left side, so R is False without dividing by z,
    // which is 0.
    EXPECT_EQ(runForR(source), Value(false));

    kb::script::ScriptOptions complete = script_test::turkishOptions();
    complete.shortCircuitBooleans = false;
    try {
        runForR(source, nullptr, complete);
        ADD_FAILURE() << "the right side was skipped";
    } catch (const kb::script::ScriptError& error) {
        // With short-circuiting off, both sides are evaluated. 10 div z raises at column 29, which
        // is the div operator.
        EXPECT_EQ(error.text(), QStringLiteral("Line 2, column 29: Division by zero"));
    }
}

TEST(Language, GlobalsKeepTheirValuesBetweenCalls)
{
    // Runs without a host. Global variables keep their values from one call to the next, and both
    // routine and global names are matched ignoring case, so Bump and bump add up to a Count of 2.
    kb::script::Script script(QStringLiteral("var Count: Integer;\nprocedure Bump; begin Inc(Count); end;"), nullptr);
    script.call(QStringLiteral("Bump"));
    script.call(QStringLiteral("bump"));
    EXPECT_EQ(script.globalValue(QStringLiteral("count")), Value(2));
}

TEST(Language, FormatsFollowTheSettings)
{
    kb::script::ScriptOptions options;
    // Using the C locale gives a dot as the decimal separator, so 1.5 stays "1.5" and 2.71
    // formatted with %.1f becomes "2.7".
    options.formats = kb::script::FormatSettings::fromLocale(QLocale::c());
    EXPECT_EQ(runForR(QStringLiteral("var R: string; begin R := FloatToStr(1.5) + Format(' %.1f', [2.71]); end."),
                      nullptr, options),
              Value(u"1.5 2.7"));
}

} // namespace
