// A standard form on a 100,000-row table with the default row limit: from
// creating the form to its first painted list, against the same SELECT run
// directly; and a new grid filter to the next painted list, against the
// filtered SELECT run directly. The ratios are the counters "ratio".
#include "BenchHotel.h"

#include "data/Schema.h"
#include "data/SqlScript.h"
#include "data/TDDSet.h"
#include "forms/TFStdDev.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 100000;

// Builds the KISILER table of 100,000 rows once, after the framework tables, with all inserts in
// one committed transaction.
struct Hotel : BenchHotel {
    Hotel()
    {
        kb::EnsureFrameworkTables();
        sdm->DB.execute(QStringLiteral("CREATE TABLE KISILER ([ID] [int] NOT NULL PRIMARY KEY, [ADI] [nvarchar] (30) NULL, "
                                       "[ODANO] [nvarchar] (10) NULL, [TARIH] [datetime] NULL, [TUTAR] [float] NULL)"));
        kb::data::Transaction transaction(sdm->DB);
        // Worked example, i = 42: ADI "KISI 000042", ODANO 142 and TUTAR 63; room numbers run from
        // 100 to 499.
        for (int i = 1; i <= kRows; ++i)
            sdm->DB.execute(QStringLiteral("INSERT INTO KISILER VALUES (?, ?, ?, '03.01.2026', ?)"),
                            {i, QStringLiteral("KISI %1").arg(i, 6, 10, QLatin1Char('0')), QString::number(100 + i % 400), i * 1.5});
        transaction.commit();
    }
};

Hotel& hotel()
{
    static Hotel instance;
    return instance;
}

// Each call makes a new form that lists KISILER through the shared connection, sized 900 × 560.
std::unique_ptr<kb::forms::TFStdDev> newForm()
{
    auto form = std::make_unique<kb::forms::TFStdDev>();
    form->setObjectName(QStringLiteral("FKISI"));
    form->setWindowTitle(QStringLiteral("Kişiler"));
    form->listDataSet().setConnection(&hotel().sdm->DB);
    form->listDataSet().eTableName = QStringLiteral("KISILER");
    form->resize(900, 560);
    return form;
}

// The same SELECT the form runs, read whole into a dataset.
void runDirectly(const QString& condition, const QString& top)
{
    // The condition goes into eFilterUser and top into eTop; the form benchmark passes no
    // condition and "1000".
    kb::data::TDDSet direct;
    direct.setConnection(&hotel().sdm->DB);
    direct.eTableName = QStringLiteral("KISILER");
    direct.eFilterUser = condition;
    direct.eTop = top;
    direct.open();
    benchmark::DoNotOptimize(direct.recordCount());
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void FormToPaintedList(benchmark::State& state)
{
    double form = 0;
    double direct = 0;
    for (auto _ : state) {
        // The timed span covers creating the form, FormCreate, showing it and grab, which paints
        // the widget into a pixmap.
        const double seconds = secondsOf([] {
            auto f = newForm();
            f->FormCreate();
            f->show();
            benchmark::DoNotOptimize(f->grab());
        });
        form += seconds;
        direct += secondsOf([] { runDirectly(QString(), QStringLiteral("1000")); });
        state.SetIterationTime(seconds);
    }
    state.counters["direct_ms"] = direct * 1000 / state.iterations();
    state.counters["ratio"] = form / direct;
}
BENCHMARK(FormToPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void NewFilterToPaintedList(benchmark::State& state)
{
    auto f = newForm();
    f->FormCreate();
    f->show();
    f->grab();
    double form = 0;
    double direct = 0;
    int n = 0;
    for (auto _ : state) {
        // Cycles through 10 to 89: n = 0 gives "KISI 010" and n = 80 returns to it, so each
        // iteration sets a filter different from the one before.
        const QString text = QStringLiteral("KISI 0%1").arg(10 + n++ % 80);
        const double seconds = secondsOf([&] {
            f->listView().setFilterRowText(QStringLiteral("ADI"), text);
            benchmark::DoNotOptimize(f->grab());
        });
        form += seconds;
        // Read back after the filter is applied, so the direct run uses the condition the form
        // built.
        const QString condition = f->listDataSet().eFilterUser;
        direct += secondsOf([&] { runDirectly(condition, QString()); });
        state.SetIterationTime(seconds);
    }
    state.counters["direct_ms"] = direct * 1000 / state.iterations();
    state.counters["ratio"] = form / direct;
}
BENCHMARK(NewFilterToPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Builds the table before any benchmark, so the first timed form does not pay for the 100,000
    // inserts.
    hotel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
