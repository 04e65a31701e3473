// The spreadsheet export of 100,000 rows of 10 columns (numbers, money, dates
// and texts) as the desk writes it, against the CSV file of the same rows:
// the ratio of the two and the process's peak memory. Run each in a process
// of its own to see its peak:
//   spreadsheet_export_bench --benchmark_filter=Workbook   and   Csv
#include "BenchDataFile.h"

#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "reports/SpreadsheetExport.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Row count of SATIS; both benchmarks export every row and report this number as "rows".
constexpr int kRows = 100000;

// Fills a SQLite file with the SATIS rows in one transaction; its folder also receives the CSV and
// workbook files.
class SalesFile : public BenchDataFile {
public:
    SalesFile()
    {
        sqlite3* db = open();
        exec(db, "CREATE TABLE SATIS (NO INTEGER NOT NULL PRIMARY KEY, ODANO NVARCHAR(6), ADI NVARCHAR(30), "
                 "ADET INT, FIYAT MONEY, TUTAR MONEY, KDV FLOAT, TARIH DATETIME, ACENTA NVARCHAR(20), NOTU NVARCHAR(40))");
        exec(db, "BEGIN");
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SATIS VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &row, nullptr);
        // Worked example, no = 13: room 113, date 2026-02-14 14:30:00, ADET 7, FIYAT 138.5 and
        // TUTAR 138.5 × 7 = 969.5; agency names repeat every 40 rows.
        for (int no = 1; no <= kRows; ++no) {
            const QByteArray room = QByteArray::number(100 + no % 300);
            const QByteArray name = QStringLiteral("Misafir %1 Şahin").arg(no).toUtf8();
            const QByteArray day = QStringLiteral("2026-%1-%2 14:30:00").arg(1 + no % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + no % 28, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray agency = QStringLiteral("Acenta %1").arg(no % 40).toUtf8();
            const QByteArray note = QStringLiteral("Not %1: oda değişikliği").arg(no).toUtf8();
            sqlite3_bind_int(row, 1, no);
            // SQLITE_TRANSIENT makes SQLite copy each text, so the local byte arrays may go when
            // the iteration ends.
            sqlite3_bind_text(row, 2, room.constData(), int(room.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(row, 4, 1 + no % 7);
            sqlite3_bind_double(row, 5, 125.5 + no % 100);
            sqlite3_bind_double(row, 6, (125.5 + no % 100) * (1 + no % 7));
            sqlite3_bind_double(row, 7, 0.18);
            sqlite3_bind_text(row, 8, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 9, agency.constData(), int(agency.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 10, note.constData(), int(note.size()), SQLITE_TRANSIENT);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        sqlite3_finalize(row);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

};

const SalesFile& sales()
{
    static const SalesFile file;
    return file;
}

// Opened once at first use, so both exports read the same fetched dataset and the fetch falls
// outside the timed spans.
struct Rows {
    Rows()
    {
        sales().connect(db);
        list.setConnection(&db);
        list.eNotClrCT = true;
        list.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY NO"));
        list.open();
    }
    kb::data::TZenvaroDB db;
    kb::data::TDDSet list;
};

Rows& rows()
{
    static Rows opened;
    return opened;
}

// ru_maxrss is read as kilobytes and divided by 1024; it is the peak of the whole process so far.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Shared by the two benchmarks: BM_Csv sets it, and BM_Workbook measures it itself only while it
// is still 0, as when the filter runs Workbook alone.
double csvSeconds = 0;

void BM_Csv(benchmark::State& state)
{
    const QString path = QDir(sales().folder()).filePath(QStringLiteral("satis.csv"));
    for (auto _ : state) {
        // Rewinds to the first row before each run, outside the timed span.
        rows().list.first();
        const auto start = std::chrono::steady_clock::now();
        kb::reports::WriteCsvFile(path, rows().list);
        csvSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = kRows;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Workbook(benchmark::State& state)
{
    if (csvSeconds == 0) {   // the CSV time to compare with, measured once
        rows().list.first();
        const auto start = std::chrono::steady_clock::now();
        kb::reports::WriteCsvFile(QDir(sales().folder()).filePath(QStringLiteral("satis.csv")), rows().list);
        csvSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const QString path = QDir(sales().folder()).filePath(QStringLiteral("satis.xlsx"));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kb::reports::WriteExportWorkbook(rows().list, QStringLiteral("Satışlar"), QStringLiteral("Satışlar"), true, path);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = kRows;
    // Worked example: 3 s for the workbook against 0.5 s for the CSV gives 6.
    state.counters["workbook_to_csv"] = seconds / csvSeconds;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
