// The first start on an empty embedded database (the demo database made by
// the creation script, every view, table, marker and parameter row written),
// and a second start on the same database: time and statements sent.
#include "app/Initialisation.h"
#include "core/ProgramFolder.h"
#include "session/TFSDM.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct StartCount {
    int statements = 0;
    int repeated = 0;  // statements sent more than once, counted from their second time
};

StartCount start(kb::TFSDM& sdm)
{
    StartCount count;
    QSet<QString> seen;
    for (kb::TZenvaroDB* connection : {&sdm.DB, &sdm.ADOdb, &sdm.DBSetup}) {
        connection->onWillExecute = [&count, &seen, handler = connection->onWillExecute](kb::data::Connection& c,
                                                                                          const QString& sql) {
            ++count.statements;
            if (seen.contains(sql))
                ++count.repeated;
            seen.insert(sql);
            if (handler)
                handler(c, sql);
        };
    }
    kb::DataModuleCreate(sdm);
    return count;
}

void FirstStart(benchmark::State& state)
{
    StartCount last;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        kb::setProgramFolder(dir.path());
        state.ResumeTiming();
        kb::TFSDM sdm{{}};
        last = start(sdm);
    }
    state.counters["statements"] = last.statements;
    state.counters["repeated"] = last.repeated;
}
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void SecondStart(benchmark::State& state)
{
    QTemporaryDir dir;
    kb::setProgramFolder(dir.path());
    {
        kb::TFSDM first{{}};
        kb::DataModuleCreate(first);
    }
    StartCount last;
    for (auto _ : state) {
        kb::TFSDM sdm{{}};
        last = start(sdm);
    }
    state.counters["statements"] = last.statements;
    state.counters["repeated"] = last.repeated;
}
BENCHMARK(SecondStart)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
