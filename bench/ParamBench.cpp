// A parameter read answered from the cache against the same read from the
// database (one SELECT on the embedded engine each time).
#include "BenchHotel.h"

#include "data/DataServices.h"
#include "data/ParameterStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kSection = QStringLiteral("KapiKart");
const QString kKey = QStringLiteral("BTLOCK Model (1:RW-21 2:RW-33 3:RW-26B 4:RW-41)");

// A program folder with a hotel database of the embedded engine holding CONFIG.
class ParameterDatabase : public BenchDatabase {
public:
    ParameterDatabase()
    {
        sdm->DB.execute(QStringLiteral(
            "CREATE TABLE [dbo].[CONFIG] ([CONFIGID] [int] IDENTITY (1, 1) NOT NULL, [PROGNAME] [nvarchar] (50) NULL, "
            "[SECTIONSTR] [nvarchar] (200) NULL, [KEYNAME] [nvarchar] (200) NULL, [VALUESTR] [nvarchar] (200) NULL)"));
        sdm->DB.execute(QStringLiteral("CREATE INDEX [IX_CONFIG_SECTIONSTR] ON [dbo].[CONFIG]([SECTIONSTR], [KEYNAME])"));
        // A table the size of a site's: a few hundred parameters.
        for (int row = 0; row < 400; ++row)
            kb::GetParam(QStringLiteral("Bolum %1").arg(row % 20), QStringLiteral("Anahtar %1").arg(row), QStringLiteral("0"));
        kb::InstallDataServices();
        kb::GetParam(kSection, kKey, QStringLiteral("4"));
    }
};

ParameterDatabase& database()
{
    static int argc = 1;
    static char name[] = "param_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static ParameterDatabase instance;
    return instance;
}

void readParameter(benchmark::State& state, bool cacheOn)
{
    database().sdm->ParamCacheOn = cacheOn;
    for (auto _ : state) {
        QString value = kb::GetParam(kSection, kKey, QStringLiteral("4"));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetParamFromCache(benchmark::State& state) { readParameter(state, true); }
void BM_GetParamFromDatabase(benchmark::State& state) { readParameter(state, false); }

BENCHMARK(BM_GetParamFromCache);
BENCHMARK(BM_GetParamFromDatabase);

} // namespace
