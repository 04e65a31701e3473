// The script engine against the same work compiled as C++: a loop of a
// million simple statements, the cost of compiling a form script and of
// calling one of its event routines.
#include "script/Script.h"

#include <benchmark/benchmark.h>

namespace {

using kb::script::Script;
using kb::script::ScriptHost;
using kb::script::Value;

const QString kTopLevelLoop = QStringLiteral(
    "var s, i: Integer;\n"
    "begin\n"
    "  s := 0;\n"
    "  for i := 1 to 1000000 do s := s + i;\n"
    "end.");

const QString kRoutineLoop = QStringLiteral(
    "function Sum(n: Integer): Integer;\n"
    "var i: Integer;\n"
    "begin\n"
    "  Result := 0;\n"
    "  for i := 1 to n do Result := Result + i;\n"
    "end;");

// A form script of the size sites write: a few routines with the usual statements.
const QString kFormScript = QStringLiteral(R"(
var Count: Integer;

function RoomText(Room: string; Nights: Integer): string;
begin
  if Nights <= 0 then
    raise Exception.Create('Geceleme sayısı sıfır olamaz');
  Result := Format('%s (%d gece)', [Trim(Room), Nights]);
end;

procedure onFormBeforeShow;
var i: Integer;
begin
  inherited;
  for i := 1 to 3 do Inc(Count);
end;

procedure onRecordBeforePost;
var Note: string;
begin
  Note := RoomText('101 ', 2);
  case Length(Note) of
    0: Note := '-';
    1..10: Note := UpperCase(Note);
  else
    Note := Copy(Note, 1, 10);
  end;
  try
    Inc(Count);
  finally
    Count := Count mod 1000;
  end;
end;
)");

void scriptLoopTopLevel(benchmark::State& state)
{
    Script script(kTopLevelLoop, nullptr);
    for (auto _ : state)
        script.run();
    if (script.globalValue(QStringLiteral("s")) != Value(qint64(500000500000)))
        state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void scriptLoopInRoutine(benchmark::State& state)
{
    Script script(kRoutineLoop, nullptr);
    Value result;
    for (auto _ : state)
        result = script.call(QStringLiteral("Sum"), {1000000});
    if (result != Value(qint64(500000500000)))
        state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * 1000000);
}

// The floor: the same loop as C++, the sum kept in memory each round so that
// the compiler cannot replace the loop by its result.
void cppLoop(benchmark::State& state)
{
    for (auto _ : state) {
        qint64 s = 0;
        for (qint64 i = 1; i <= 1000000; ++i) {
            s += i;
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void compileFormScript(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Script(kFormScript, nullptr));
}

void callEventRoutine(benchmark::State& state)
{
    Script script(kFormScript, std::make_shared<ScriptHost>());
    for (auto _ : state)
        script.call(QStringLiteral("onRecordBeforePost"));
}

BENCHMARK(scriptLoopTopLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(scriptLoopInRoutine)->Unit(benchmark::kMillisecond);
BENCHMARK(cppLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(compileFormScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(callEventRoutine)->Unit(benchmark::kMicrosecond);

} // namespace
