// A grouped text report of 100,000 detail rows with three totalled columns,
// against only reading the same rows through the same dataset: the ratio is
// what the template work costs on top of the data, and the peak memory is
// the process's high-water mark once the report has been made.
#include "BenchDataFile.h"

#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "reports/TextReport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Groups are i/100, so G00000 holds rows 1–99, G00001 holds rows 100–199, and G01000 holds only
// row 100000.
constexpr int kRows = 100000;
constexpr int kRowsPerGroup = 100;

// The bracketed line names the five columns the query selects, the same values readRows reads.
const QStringList kTemplate = {
    QStringLiteral("Satışlar"),
    QStringLiteral(" Grup      Adı               Adet         Tutar          KDV"),
    QStringLiteral(" --------- ---------------- ------ ------------ ------------"),
    QStringLiteral("{[^GRUP   ] [ADI             ] [+ADET] [$TUTAR      ] [$KDV        ]}"),
};

// The sales table in a temporary data folder, filled once for all runs.
class SalesFile : public BenchDataFile {
public:
    // Built once, through the static in sales(), and shared by both benchmarks.
    SalesFile()
    {
        sqlite3* db = open();
        exec(db, "CREATE TABLE SATIS (SIRA INTEGER NOT NULL PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), "
                 "ADET INT, TUTAR FLOAT, KDV FLOAT)");
        // All 100,000 inserts are committed together in one transaction instead of one by one.
        exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SATIS VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            // Zero-padding makes text order match number order: row 250 is "G00002".
            const QByteArray group = QStringLiteral("G%1").arg(i / kRowsPerGroup, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("Ürün %1").arg(i).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since group and name die at the end of
            // each iteration.
            sqlite3_bind_text(insert, 2, group.constData(), int(group.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            // ADET cycles from 1 to 7. TUTAR runs from 10.0 to 1259.75 (row 4999 gives 10 +
            // 4999/4.0), and KDV is 0.18 of it.
            sqlite3_bind_int(insert, 4, 1 + i % 7);
            sqlite3_bind_double(insert, 5, 10.0 + i % 5000 / 4.0);
            sqlite3_bind_double(insert, 6, (10.0 + i % 5000 / 4.0) * 0.18);
            sqlite3_step(insert);
            // The reset lets the prepared statement run again with the next row's bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

};

const SalesFile& sales()
{
    static const SalesFile file;
    return file;
}

void openSales(kb::data::TZenvaroDB& db, kb::data::TDDSet& rows)
{
    sales().connect(db);
    rows.setConnection(&db);
    rows.eNotClrCT = true;  // reopened for every run
    // Sorting by GRUP, then SIRA, keeps each group's rows together in insertion order.
    rows.setCommandText(QStringLiteral("SELECT GRUP, ADI, ADET, TUTAR, KDV FROM SATIS ORDER BY GRUP, SIRA"));
}

// Opens the rows and reads every value the template prints, as the report does.
long long readRows(kb::data::TDDSet& rows)
{
    // Closing and reopening re-runs the query, so each run pays for it as the report run does.
    rows.close();
    rows.open();
    long long sum = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Summing gives every value read a use, and the result is passed to DoNotOptimize.
        sum += rows.field(0).displayText().size() + rows.field(1).displayText().size();
        sum += static_cast<long long>(rows.field(2).asFloat() + rows.field(3).asFloat() + rows.field(4).asFloat());
    }
    return sum;
}

double seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is the peak over the whole process, so it also covers whatever ran before.
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ReadRows(benchmark::State& state)
{
    kb::data::TZenvaroDB db;
    kb::data::TDDSet rows;
    openSales(db, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(rows));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

void BM_GroupedTextReport(benchmark::State& state)
{
    kb::data::TZenvaroDB db;
    kb::data::TDDSet rows;
    openSales(db, rows);
    // A single timed read outside the loop is the baseline for the ratio.
    const auto readStart = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(readRows(rows));
    const double readSeconds = seconds(std::chrono::steady_clock::now() - readStart);

    double reportSeconds = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows.close();
        rows.open();
        // detail points at the same dataset that is passed just before it.
        kb::data::DataSet* detail = &rows;
        const QStringList report = kb::ExpandTextReport(QStringLiteral("SATIS.LST"), kTemplate, &rows, detail);
        reportSeconds += seconds(std::chrono::steady_clock::now() - start);
        lines = report.size();
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["lines"] = double(lines);
    // A report averaging 0.9 s against a 0.3 s read gives 3.0.
    state.counters["report_to_read"] = reportSeconds / double(state.iterations()) / readSeconds;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_GroupedTextReport)->Unit(benchmark::kMillisecond);

} // namespace
