// The language as sites write their form scripts: arrays, records, nested
// routines, string lists, several exception handlers and the library routines
// around them. Each case is a script and the value it leaves in R.
#include "ScriptTestSupport.h"

#include "core/ProgramFolder.h"
#include "core/ScriptedUserInterface.h"
#include "script/HostObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kb::script::ScriptError;
using kb::script::Value;
using kb::script::ValueList;
using script_test::Case;
using script_test::runForR;

namespace {

// Each instantiation below supplies scripts that runForR runs with the default Turkish options and
// no host objects.
class SiteScript : public ::testing::TestWithParam<Case> {};

TEST_P(SiteScript, LeavesR)
{
    // Turning a ScriptError into a failure that shows the source and what() keeps one bad case
    // from aborting the others. Other exception types still propagate.
    try {
        EXPECT_EQ(runForR(QString::fromUtf8(GetParam().source)), GetParam().expected) << GetParam().source;
    } catch (const ScriptError& error) {
        ADD_FAILURE() << GetParam().source << "\n" << error.what();
    }
}

// First case: squares give a[1]=1 and a[5]=25, plus Length 5, for 31. SetLength keeps existing
// elements and fills new ones with empty strings. Grid[2,3]=23 plus Grid[0][1]=1 gives 24, so both
// index forms work. Assigning a dynamic array shares it: b[0]:=2 also changes a[0], and
// SetLength(a,1) leaves Length(b) at 2. An open array takes both a variable and a literal: 5+16+7
// plus 1+2 is 31. For strings, SetLength truncates, and Low is 1 and High is the length.
INSTANTIATE_TEST_SUITE_P(Arrays, SiteScript, ::testing::Values(
    Case{R"(var R: Integer; a: array[1..5] of Integer; i: Integer;
begin
  for i := Low(a) to High(a) do a[i] := i * i;
  R := a[1] + a[5] + Length(a);
end.)", 31},
    Case{R"(var R: string; Rooms: array of string; i: Integer;
begin
  SetLength(Rooms, 3);
  for i := 0 to High(Rooms) do Rooms[i] := IntToStr(101 + i);
  SetLength(Rooms, 4);
  R := Rooms[0] + ',' + Rooms[2] + ',' + Rooms[3] + ',' + IntToStr(Length(Rooms));
end.)", u"101,103,,4"},
    Case{R"(var R: Integer; Grid: array[0..2, 1..3] of Integer; row, col: Integer;
begin
  for row := 0 to 2 do for col := 1 to 3 do Grid[row, col] := row * 10 + col;
  R := Grid[2, 3] + Grid[0][1];
end.)", 24},
    Case{R"(var R: string; a, b: array of Integer;
begin
  SetLength(a, 2); a[0] := 1;
  b := a; b[0] := 2;
  SetLength(a, 1);
  R := IntToStr(a[0]) + IntToStr(b[0]) + IntToStr(Length(b));
end.)", u"122"},
    Case{R"(var R: Integer; a: array of Integer;
function Total(const Values: array of Integer): Integer;
var i: Integer;
begin
  Result := 0;
  for i := Low(Values) to High(Values) do Result := Result + Values[i];
end;
begin
  SetLength(a, 3); a[0] := 5; a[1] := 6; a[2] := 7;
  Inc(a[1], 10);
  R := Total(a) + Total([1, 2]);
end.)", 31},
    Case{R"(var R: string; s: string;
begin
  s := 'oda';
  SetLength(s, 2);
  R := s + IntToStr(Low(s)) + IntToStr(High(s));
end.)", u"od12"}));

// The string '3' is converted for an Integer field, so Nights+1 is 4. Record assignment copies, so
// renaming h leaves g. The amounts 0, 1.5 and 3 sum to 4.5. Unassigned array elements in a record
// read as 0. A local record starts afresh in each call, so Next returns 1 twice. A value parameter
// is a copy, while a var parameter aliases g, so only 'y' survives.
INSTANTIATE_TEST_SUITE_P(Records, SiteScript, ::testing::Values(
    Case{R"(type TGuest = record Name: string; Nights: Integer; end;
var R: string; g, h: TGuest;
begin
  g.Name := 'Ayşe'; g.Nights := '3';
  h := g; h.Name := 'Can';
  R := g.Name + IntToStr(g.Nights + 1) + h.Name;
end.)", u"Ayşe4Can"},
    Case{R"(type TLine = record Room: string; Amount: Double; end;
var R: Double; Lines: array of TLine; i: Integer;
begin
  SetLength(Lines, 3);
  for i := 0 to 2 do begin Lines[i].Room := IntToStr(100 + i); Lines[i].Amount := i * 1.5; end;
  R := 0;
  for i := 0 to 2 do R := R + Lines[i].Amount;
end.)", 4.5},
    Case{R"(type TStay = record Nights: array[1..3] of Integer; end;
var R: Integer; s: TStay;
begin
  s.Nights[2] := 7;
  with s do R := Nights[2] + Nights[1];
end.)", 7},
    Case{R"(type TCounter = record Count: Integer; end;
var R: Integer;
function Next: Integer;
var c: TCounter;
begin
  c.Count := c.Count + 1;
  Result := c.Count;
end;
begin R := Next + Next; end.)", 2},
    Case{R"(type TGuest = record Name: string; end;
var R: string; g: TGuest;
procedure Rename(x: TGuest; var y: TGuest);
begin x.Name := 'x'; y.Name := 'y'; end;
begin
  g.Name := 'g';
  Rename(g, g);
  R := g.Name;
end.)", u"y"}));

// Nested routines read and write the enclosing routine's locals and parameters. In the second
// case, Count runs two levels deep and uses k of the current Walk frame, adding 4+3+2+1=10. In the
// third, writing Target reaches the global R passed by var.
INSTANTIATE_TEST_SUITE_P(NestedRoutines, SiteScript, ::testing::Values(
    Case{R"(var R: string;
function Summary(const Room: string; Nights: Integer): string;
var Parts: string;
  procedure AddPart(const Text: string);
  begin
    if Parts <> '' then Parts := Parts + ', ';
    Parts := Parts + Text;
  end;
begin
  Parts := '';
  AddPart('Oda ' + Room);
  if Nights > 1 then AddPart(IntToStr(Nights) + ' gece');
  Result := Parts;
end;
begin R := Summary('101', 3); end.)", u"Oda 101, 3 gece"},
    Case{R"(var R: Integer;
function Outer(n: Integer): Integer;
var Total: Integer;
  procedure Walk(k: Integer);
    procedure Count; begin Total := Total + k; end;
  begin
    Count;
    if k > 1 then Walk(k - 1);
  end;
begin
  Total := 0;
  Walk(n);
  Result := Total;
end;
begin R := Outer(4); end.)", 10},
    Case{R"(var R: Integer;
procedure Fill(var Target: Integer);
  procedure SetIt; begin Target := 42; end;
begin SetIt; end;
begin Fill(R); end.)", 42}));

// Handlers are tried in order and the first matching class wins. A handler for the base class
// EIntError catches EDivByZero. The else branch takes an unmatched exception, with
// ExceptionMessage giving its text. An inner try with no match passes the exception to the outer
// one while R is still empty. A bare raise re-raises the same exception with its class intact.
INSTANTIATE_TEST_SUITE_P(ExceptionClasses, SiteScript, ::testing::Values(
    Case{R"(var R: string;
begin
  try
    StrToInt('12a');
  except
    on E: EDivByZero do R := 'div';
    on E: EConvertError do R := E.ClassName + ': ' + E.Message;
    on E: Exception do R := 'other';
  end;
end.)", u"EConvertError: '12a' is not a valid integer value"},
    Case{R"(var R: string; i: Integer;
begin
  i := 0;
  try
    i := 10 div i;
  except
    on EConvertError do R := 'convert';
    on E: EIntError do R := E.ClassName;
  end;
end.)", u"EDivByZero"},
    Case{R"(var R: string;
begin
  try
    raise Exception.Create('Oda dolu');
  except
    on E: EConvertError do R := 'convert';
  else
    R := 'else: ' + ExceptionMessage;
  end;
end.)", u"else: Oda dolu"},
    Case{R"(var R: string;
begin
  R := '';
  try
    try
      raise EConvertError.Create('bad');
    except
      on E: EDatabaseError do R := 'db';
    end;
  except
    on E: EConvertError do R := R + 'outer ' + E.Message;
  end;
end.)", u"outer bad"},
    Case{R"(var R: string;
begin
  try
    try
      StrToFloat('x');
    except
      on E: Exception do raise;
    end;
  except
    on E: EConvertError do R := E.ClassName;
  end;
end.)", u"EConvertError"}));

// Trace of the first case: Sort gives 101,102,103; Delete(2) drops 103; Insert(0) gives
// 100,101,102; then L[1] becomes 101A. Text splits on both CR LF and a lone LF. With
// StrictDelimiter, only ';' splits, quotes protect a ';', and an empty field counts; writing
// quotes empty fields and fields holding the delimiter, but not spaces. Non-strict CommaText also
// splits on unquoted spaces. Values replaces an existing name, matches case-insensitively and
// appends new lines at index 4 and 5.
INSTANTIATE_TEST_SUITE_P(StringLists, SiteScript, ::testing::Values(
    Case{R"(var R: string; L: TStringList;
begin
  L := TStringList.Create;
  try
    L.Add('102'); L.Add('101'); L.Add('103');
    L.Sort;
    L.Delete(2);
    L.Insert(0, '100');
    L[1] := '101A';
    R := L.CommaText + '|' + IntToStr(L.Count) + '|' + IntToStr(L.IndexOf('102')) + '|' + L.Strings[0];
  finally
    L.Free;
  end;
end.)", u"100,101A,102|3|2|100"},
    Case{R"(var R: string; L: TStringList;
begin
  L := TStringList.Create;
  L.Text := 'a' + #13#10 + 'b' + #10 + 'c';
  R := IntToStr(L.Count) + L[2];
  L.Clear;
  R := R + IntToStr(L.Count);
end.)", u"3c0"},
    Case{R"(var R: string; L: TStringList;
begin
  L := TStringList.Create;
  L.Delimiter := ';';
  L.StrictDelimiter := True;
  L.DelimitedText := 'Ali Veli;"a;b";;son';
  R := IntToStr(L.Count) + '[' + L[0] + '][' + L[1] + '][' + L[2] + ']';
  L.Add('x y');
  R := R + L.DelimitedText;
end.)", u"4[Ali Veli][a;b][]Ali Veli;\"a;b\";\"\";son;x y"},
    Case{R"(var R: string; L: TStringList;
begin
  L := TStringList.Create;
  L.CommaText := 'a,"b c",d e';
  R := IntToStr(L.Count) + L[1] + L[3];
  L.Values['ODA'] := '101';
  L.Values['KAT'] := '1';
  L.Values['ODA'] := '102';
  R := R + '|' + L.Values['oda'] + L.Names[4];
end.)", u"4b ce|102ODA"},
    Case{R"(var R: string; L: TStringList;
begin
  L := TStringList.Create;
  L.Add('x');
  R := L.Text;
end.)", u"x\r\n"}));

// With both flags, every match is replaced regardless of case; with no flags, only the first; with
// rfReplaceAll alone, only exact-case matches. Delete removes 'Oda ', and Insert past the end
// appends. 7.5 + -1 gives 6.5. IncMonth moves the day back to the last day of a shorter month and
// crosses years for negative counts. FloatToStrF uses the Turkish separators, and thousands
// separators appear only with ffNumber. Random is checked only for its range.
INSTANTIATE_TEST_SUITE_P(Library, SiteScript, ::testing::Values(
    Case{"var R: string; begin R := StringReplace('a-b-B', '-b', '+', [rfReplaceAll, rfIgnoreCase]); end.", u"a++"},
    Case{"var R: string; begin R := StringReplace('a-b-b', '-b', '+', []); end.", u"a+-b"},
    Case{"var R: string; begin R := StringReplace('a-b-B', '-B', '+', [rfReplaceAll]); end.", u"a-b+"},
    Case{R"(var R: string;
begin
  R := 'Oda 101';
  Delete(R, 1, 4);
  Insert('No ', R, 1);
  Insert('!', R, 99);
end.)", u"No 101!"},
    Case{"var R: Variant; begin R := Max(3, 7.5) + Min(2, -1); end.", 6.5},
    Case{"var R: string; begin R := FormatDateTime('dd.mm.yyyy', IncMonth(EncodeDate(2024, 1, 31), 1)); end.", u"29.02.2024"},
    Case{"var R: string; begin R := FormatDateTime('dd.mm.yyyy', IncMonth(EncodeDate(2024, 3, 15), -3)); end.", u"15.12.2023"},
    Case{R"(var R: Integer; y, m, d: Integer;
begin
  DecodeDate(EncodeDate(2025, 7, 9), y, m, d);
  R := y * 10000 + m * 100 + d;
end.)", 20250709},
    Case{"var R: string; begin R := FormatDateTime('hh:nn:ss', EncodeTime(14, 5, 9, 0)); end.", u"14:05:09"},
    Case{"var R: string; begin R := FormatDateTime('hh:nn', StrToTime('9:30')); end.", u"09:30"},
    Case{"var R: string; begin R := FloatToStrF(1234.567, ffFixed, 15, 2); end.", u"1234,57"},
    Case{"var R: string; begin R := FloatToStrF(1234.567, ffNumber, 15, 1); end.", u"1.234,6"},
    Case{R"(var R: Boolean; i, n: Integer;
begin
  Randomize;
  R := True;
  for i := 1 to 200 do begin n := Random(6); R := R and (n >= 0) and (n < 6); end;
  R := R and (Random < 1);
end.)", true}));

// An hour out of range makes StrToTime raise EConvertError instead of wrapping round.
TEST(SiteScriptErrors, ATimeThatIsNoTimeIsAConvertError)
{
    EXPECT_EQ(runForR(QStringLiteral("var R: string;\nbegin\n  try StrToTime('25:00') except on E: EConvertError do "
                                     "R := E.Message; end;\nend.")),
              Value(QStringLiteral("'25:00' is not a valid time")));
}

TEST(SiteScriptErrors, IndexOutsideTheBoundsNamesThem)
{
    try {
        runForR(QStringLiteral("var R: Integer; a: array[1..3] of Integer;\nbegin\n  R := a[4];\nend."));
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        // Column 9 is the opening bracket after a in "  R := a[4];". The message gives both the
        // index and the declared bounds.
        EXPECT_EQ(error.text(), QStringLiteral("Line 3, column 9: Index 4 out of bounds (1..3)"));
    }
}

// No handler matches, so the EConvertError leaves the script. The error keeps the class name and
// the line of the raising statement, not the line of the try.
TEST(SiteScriptErrors, AnUncaughtClassGoesOnToTheCaller)
{
    try {
        runForR(QStringLiteral("var R: Integer;\nbegin\n  try\n    R := StrToInt('x');\n  except\n"
                               "    on E: EDivByZero do R := 1;\n  end;\nend."));
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.exceptionClass(), QStringLiteral("EConvertError"));
        EXPECT_EQ(error.line(), 4);
    }
}

// The dialogs speak through the program's prompt seam.
class SiteDialogs : public ::testing::Test {
protected:
    kb::ScriptedUserInterface ui_;
    // Declared after ui_, so scope_ is built from a fully constructed ui_ and is destroyed before
    // it.
    kb::ScopedUserInterface scope_{ui_};
};

// Queued answers are consumed by kind. answerConfirm(false) answers the two-button dialog, giving
// 'no', and the Cancel answer serves the three-button case, giving ' C'. The OK-only dialogs take
// no queued answer and yield mrOk. texts lists every shown message in order, and texts(Error)
// lists only the error kind.
TEST_F(SiteDialogs, MessageDlgAsksAndGivesTheButtonPressed)
{
    const QString source = QStringLiteral(
        "var R: string;\nbegin\n"
        "  if MessageDlg('Kart yazılsın mı?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then R := 'yes' else R := 'no';\n"
        "  case MessageDlg('Kaydedilsin mi?', mtConfirmation, mbYesNoCancel, 0) of\n"
        "    mrYes: R := R + ' Y'; mrNo: R := R + ' N'; mrCancel: R := R + ' C';\n  end;\n"
        "  if MessageDlg('Bitti', mtInformation, [mbOK], 0) = mrOk then R := R + ' ok';\n"
        "  MessageDlg('Hata', mtError, [mbOK], 0);\nend.");
    ui_.answerConfirm(false);
    ui_.answerYesNoCancel(kb::YesNoCancel::Cancel);
    EXPECT_EQ(runForR(source), Value(QStringLiteral("no C ok")));
    EXPECT_EQ(ui_.texts(), (QStringList{QStringLiteral("Kart yazılsın mı?"), QStringLiteral("Kaydedilsin mi?"),
                                        QStringLiteral("Bitti"), QStringLiteral("Hata")}));
    EXPECT_EQ(ui_.texts(kb::MessageKind::Error), QStringList{QStringLiteral("Hata")});
}

TEST_F(SiteDialogs, InputBoxGivesTheDefaultWhenCancelledAndInputQueryFalse)
{
    // The three answers are used in call order. "205" goes to the first InputBox. The first cancel
    // makes the second InputBox return its default, '101'. The second cancel makes InputQuery
    // false and leaves s unchanged.
    ui_.answerText(QStringLiteral("205"));
    ui_.answerText(std::nullopt);
    ui_.answerText(std::nullopt);
    const QString source = QStringLiteral(
        "var R: string; s: string;\nbegin\n"
        "  R := InputBox('Oda', 'Oda no:', '101') + ',' + InputBox('Oda', 'Oda no:', '101');\n"
        "  s := 'x';\n  if not InputQuery('Not', 'Not:', s) then R := R + ',' + s;\nend.");
    EXPECT_EQ(runForR(source), Value(QStringLiteral("205,101,x")));
}

// A routine that builds a string list and writes it to a file of the program folder.
class SiteFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when the temporary folder cannot be made. The previous
        // program folder is saved here and restored in TearDown.
        ASSERT_TRUE(folder_.isValid());
        previous_ = kb::programFolder();
        kb::setProgramFolder(folder_.filePath(QStringLiteral("program")));
        QDir().mkpath(folder_.filePath(QStringLiteral("program/Raporlar")));
    }
    void TearDown() override { kb::setProgramFolder(previous_); }

    QString errorOf(const QString& source)
    {
        try {
            runForR(source);
        } catch (const ScriptError& error) {
            // message() is used rather than text(), so the expected strings carry no line and
            // column prefix.
            return error.message();
        }
        return QString();
    }

    QTemporaryDir folder_;
    QString previous_;
};

// The file is written with a backslash separator and read back with a forward slash, and both
// resolve inside the program folder. Back[2] is the third line written.
TEST_F(SiteFiles, AListWrittenToTheProgramFolderReadsBack)
{
    const QString source = QStringLiteral(R"(var R: string;
procedure WriteRooms(const FileName: string);
var L: TStringList; i: Integer;
begin
  L := TStringList.Create;
  try
    for i := 1 to 3 do L.Add(Format('%d;Oda %d;Işık', [i, 100 + i]));
    L.SaveToFile(FileName);
  finally
    L.Free;
  end;
end;
var Back: TStringList;
begin
  WriteRooms('Raporlar\odalar.txt');
  Back := TStringList.Create;
  Back.LoadFromFile('Raporlar/odalar.txt');
  R := IntToStr(Back.Count) + ' ' + Back[2];
end.)");
    EXPECT_EQ(runForR(source), Value(QStringLiteral("3 3;Oda 103;Işık")));
    QFile written(folder_.filePath(QStringLiteral("program/Raporlar/odalar.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Windows-1254 with CR LF, as the site's other programs read it.
    EXPECT_EQ(written.readAll(), QByteArray("1;Oda 101;I\xfe\xfdk\r\n2;Oda 102;I\xfe\xfdk\r\n3;Oda 103;I\xfe\xfdk\r\n"));
}

TEST_F(SiteFiles, PathsOutsideTheProgramFolderAreRefused)
{
    // This creates a link named out inside the program folder that points to the temporary root.
    // "out/escape.txt" therefore looks inside but resolves outside, and it must be refused like
    // the plain escapes.
    QFile::link(folder_.path(), folder_.filePath(QStringLiteral("program/out")));
    for (const QString& path : {QStringLiteral("../escape.txt"), QStringLiteral("Raporlar/../../escape.txt"),
                                folder_.filePath(QStringLiteral("escape.txt")), QStringLiteral("out/escape.txt"),
                                QStringLiteral("/tmp/escape.txt")}) {
        const QString message = errorOf(QStringLiteral("var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
                                                       "  L.Add('x');\n  L.SaveToFile('%1');\nend.")
                                            .arg(path));
        EXPECT_EQ(message, QStringLiteral("'%1' is not in the program folder; scripts read and write files there only")
                               .arg(path));
        // Besides the error, nothing may have been written at the temporary root.
        EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("escape.txt")))) << path.toStdString();
    }
    // A missing file inside the folder is a different error, one that carries the system's reason.
    EXPECT_EQ(errorOf(QStringLiteral("var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
                                     "  L.LoadFromFile('yok.txt');\nend.")),
              QStringLiteral("Cannot open 'yok.txt': No such file or directory"));
}

// Indexed and default properties of the program's own objects.
TEST(SiteIndexedProperties, ReachTheObjectsIndexedMembers)
{
    // Cells takes two indices and stores values in the hash under "col,row". A missing key reads
    // as an empty string, the QHash::value default. The unnamed one-index property has no setter
    // and acts as the default property, so Grid[21] gives 42.
    auto grid = std::make_shared<kb::script::BoundObject>(QStringLiteral("TStringGrid"));
    QHash<QString, QString> cells;
    grid->addIndexedProperty(
        QStringLiteral("Cells"), 2,
        [&](const ValueList& at) { return Value(cells.value(at[0].toVariant().toString() + ',' + at[1].toVariant().toString())); },
        [&](const ValueList& at, const Value& value) {
            cells.insert(at[0].toVariant().toString() + ',' + at[1].toVariant().toString(), value.toStringRef());
        });
    grid->addIndexedProperty(QString(), 1, [](const ValueList& at) { return Value(at[0].toInteger() * 2); });
    auto host = std::make_shared<kb::script::ScriptHost>();
    host->setObject(QStringLiteral("Grid"), grid);
    EXPECT_EQ(runForR(QStringLiteral("var R: string;\nbegin\n  Grid.Cells[1, 2] := 'a';\n"
                                     "  with Grid do Cells[0, 0] := Cells[1, 2] + 'b';\n"
                                     "  R := Grid.Cells[0, 0] + IntToStr(Grid[21]);\nend."),
                      host),
              Value(QStringLiteral("ab42")));
    try {
        runForR(QStringLiteral("begin\n  Grid[1] := 5;\nend."), host);
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        // The default property's empty name appears as ''. Column 7 is the bracket after "  Grid".
        EXPECT_EQ(error.text(), QStringLiteral("Line 2, column 7: Property '' of TStringGrid is read-only"));
    }
}

} // namespace
