// Opening a 100,000-row table through TDDSet and walking it, against the same
// SELECT stepped directly with the sqlite3 API on the same file.
#include "BenchDataFile.h"

#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Each benchmark reports this many items per iteration, and GuestFile inserts exactly this many
// rows.
constexpr int kRows = 100000;
// The guest table with its arrival date (argument no_dates:0), and the same
// without dates (no_dates:1).
const char* const kTables[] = {"MISAFIR", "KONUK"};

// A guest table in a temporary data folder, filled once for all runs.
class GuestFile : public BenchDataFile {
public:
    // Fills both tables in one pass before any benchmark runs; KONUK is copied from MISAFIR, so
    // both hold the same rows.
    GuestFile()
    {
        sqlite3* db = open();
        exec(db, "CREATE TABLE MISAFIR (KNO INTEGER NOT NULL PRIMARY KEY, ADI NVARCHAR(30), SOYADI NVARCHAR(30), "
                 "ODANO INTEGER, TUTAR FLOAT, GIRIS DATETIME)");
        exec(db, "CREATE TABLE KONUK (KNO INTEGER NOT NULL PRIMARY KEY, ADI NVARCHAR(30), SOYADI NVARCHAR(30), "
                 "ODANO INTEGER, TUTAR FLOAT)");
        // One transaction around all 100,000 inserts, so SQLite commits once and not once per row.
        exec(db, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        // Prepared once and reused: each row is bound, stepped, then reset for the next.
        sqlite3_prepare_v2(db, "INSERT INTO MISAFIR VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
        const QDateTime first(QDate(2026, 1, 1), QTime(14, 0));
        for (int i = 1; i <= kRows; ++i) {
            const QByteArray name = QStringLiteral("Misafir %1").arg(i).toUtf8();
            // Surnames repeat every 977 rows; row 978 gets the same number, 1, as row 1.
            const QByteArray surname = QStringLiteral("Soyadı %1").arg(i % 977).toUtf8();
            const QByteArray arrival =
                first.addSecs(qint64(i) * 600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the text, because the QByteArray is gone at the
            // end of this iteration.
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, surname.constData(), int(surname.size()), SQLITE_TRANSIENT);
            // Room numbers run from 100 to 499.
            sqlite3_bind_int(insert, 4, 100 + i % 400);
            // The modulo is integer and only the division is floating, so i = 4999 gives 1000 +
            // 1249.75 = 2249.75.
            sqlite3_bind_double(insert, 5, 1000.0 + i % 5000 / 4.0);
            sqlite3_bind_text(insert, 6, arrival.constData(), int(arrival.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // KONUK gets the same rows without GIRIS, so the two arguments differ only by the date
        // column.
        exec(db, "INSERT INTO KONUK SELECT KNO, ADI, SOYADI, ODANO, TUTAR FROM MISAFIR");
        exec(db, "COMMIT");
        // Closing here leaves the file complete on disk for every later open() and connect().
        sqlite3_close(db);
    }

};

const GuestFile& guests()
{
    // A function-local static is built on the first call, so the table is filled once per process
    // and its folder lasts until exit.
    static const GuestFile file;
    return file;
}

QByteArray selectOf(const benchmark::State& state)
{
    // The argument picks the table: range(0) = 1 gives "SELECT  * FROM [KONUK]".
    return QByteArray("SELECT  * FROM [") + kTables[state.range(0)] + ']';
}

// The floor: every value read in the C type SQLite stores it in, nothing converted.
void BM_SqliteDirect(benchmark::State& state)
{
    // Each benchmark opens its own handle outside the timed loop, so only preparing, stepping and
    // reading are timed.
    sqlite3* db = guests().open();
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        // Preparing is inside the loop, so each iteration pays for compiling the statement as well
        // as for reading.
        sqlite3_prepare_v2(db, selectOf(state).constData(), -1, &select, nullptr);
        const int columns = sqlite3_column_count(select);
        long long sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The dates are stored as text, so they land in the default branch and count only
                // their bytes.
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(select, c);
                    break;
                case SQLITE_FLOAT:
                    sum += static_cast<long long>(sqlite3_column_double(select, c));
                    break;
                default:
                    // Forces SQLite to produce the text, not just report its length.
                    benchmark::DoNotOptimize(sqlite3_column_text(select, c));
                    sum += sqlite3_column_bytes(select, c);
                }
            }
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteDirect)->ArgName("no_dates")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What any Qt program pays on top of the floor: every value made a QVariant
// (texts decoded into QString), then dropped.
void BM_SqliteDirectToQVariant(benchmark::State& state)
{
    sqlite3* db = guests().open();
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, selectOf(state).constData(), -1, &select, nullptr);
        const int columns = sqlite3_column_count(select);
        long long sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                QVariant value;
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER:
                    value = QVariant(qlonglong(sqlite3_column_int64(select, c)));
                    break;
                case SQLITE_FLOAT:
                    value = QVariant(sqlite3_column_double(select, c));
                    break;
                default:
                    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                              sqlite3_column_bytes(select, c));
                }
                benchmark::DoNotOptimize(value);
                // Counts the values made; the QVariant itself is dropped at the end of each
                // column.
                ++sum;
            }
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteDirectToQVariant)->ArgName("no_dates")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Naming the table, not a command, opens the whole table, so all 100,000 rows are read in.
void openGuestList(kb::data::TDDSet& guestList, kb::data::TZenvaroDB& db, const benchmark::State& state)
{
    guestList.setConnection(&db);
    guestList.eTableName = QString::fromLatin1(kTables[state.range(0)]);
    guestList.open();
}

// Every field of every row, read by its type as a form or report reads them.
long long walk(kb::data::TDDSet& guestList)
{
    using kb::db::FieldType;
    const int fields = guestList.fieldCount();
    long long sum = 0;
    // first() restarts each walk, so one opened set can be walked again and again.
    for (guestList.first(); !guestList.eof(); guestList.next()) {
        for (int f = 0; f < fields; ++f) {
            const kb::data::Field& field = guestList.field(f);
            switch (field.dataType()) {
            case FieldType::Integer:
            case FieldType::AutoInc:
                sum += field.asInteger();
                break;
            case FieldType::Float:
                sum += static_cast<long long>(field.asFloat());
                break;
            // Only the day is taken, so the cost is converting the value, not summing it.
            case FieldType::DateTime:
                sum += field.asDateTime().date().day();
                break;
            default:
                sum += field.asString().size();
            }
        }
    }
    return sum;
}

// Open (every row read into memory) and walk the whole table.
void BM_TDDSetOpenAndWalk(benchmark::State& state)
{
    // Connecting happens once before the loop, so opening the connection is never timed.
    kb::data::TZenvaroDB db;
    guests().connect(db);
    for (auto _ : state) {
        // A new set each iteration, so building, filling and destroying it are all timed.
        kb::data::TDDSet guestList;
        openGuestList(guestList, db, state);
        benchmark::DoNotOptimize(walk(guestList));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TDDSetOpenAndWalk)->ArgName("no_dates")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The two parts apart: reading the rows in, and moving over them.
void BM_TDDSetOpen(benchmark::State& state)
{
    kb::data::TZenvaroDB db;
    guests().connect(db);
    for (auto _ : state) {
        kb::data::TDDSet guestList;
        openGuestList(guestList, db, state);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TDDSetOpen)->ArgName("no_dates")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TDDSetWalk(benchmark::State& state)
{
    kb::data::TZenvaroDB db;
    guests().connect(db);
    // Opened once outside the loop; each iteration measures a walk alone.
    kb::data::TDDSet guestList;
    openGuestList(guestList, db, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(guestList));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TDDSetWalk)->ArgName("no_dates")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
