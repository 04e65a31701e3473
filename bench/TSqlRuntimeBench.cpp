// The cost of the T-SQL layer at run time: statements of the translation
// cases run through the embedded engine, against the SQLite statement they
// were translated to, run on a plain SQLite connection of the same file with
// the same functions and collation.
#include "db/embedded/Catalogue.h"
#include "db/embedded/EmbeddedEngine.h"
#include "db/embedded/EmbeddedSchema.h"
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/TurkishText.h"
#include "db/sqlite/SqliteEngine.h"
#include "db/tsql/Translator.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using namespace kb::db;

// Rows inserted into HESAP once for all runs.
constexpr int kRows = 10000;

// Each benchmark's argument indexes this list, from 0 to 5, so both paths run the same statements.
const char* const kStatements[] = {
    "SELECT TUTAR/3, N2/3 FROM HESAP",
    "SELECT AVG(ID), SUM(TUTAR), SUM(N2), AVG(N2) FROM HESAP",
    "SELECT COUNT(*) FROM HESAP WHERE TARIH BETWEEN '20260301' AND '20260331'",
    "SELECT ID FROM HESAP WHERE ISNULL(AD,'') = 'şULE 77'",
    "SELECT TOP 1000 ID, AD, TARIH FROM HESAP WHERE AD LIKE 'Ş%' ORDER BY AD",
    "SELECT ID, DATEADD(DAY, -1, TARIH), CONVERT(NVARCHAR(10), TARIH, 104) FROM HESAP WHERE ID < 1000",
};

// The statements' table in a temporary data folder, filled once.
class Hotel {
public:
    Hotel()
    {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        // The master database is needed only to create OTEL; the OTEL engine below opens it.
        EmbeddedEngine master(dir_.path(), QStringLiteral("master"));
        master.open();
        master.execute(QStringLiteral("CREATE DATABASE OTEL"));
        engine = std::make_unique<EmbeddedEngine>(dir_.path(), QStringLiteral("OTEL"));
        engine->open();
        engine->execute(QStringLiteral("CREATE TABLE HESAP (ID int NOT NULL, TUTAR money NULL, N2 decimal(18,2) NULL, "
                                       "TARIH datetime NULL, AD nvarchar(50) NULL, CONSTRAINT PK_HESAP PRIMARY KEY (ID))"));
        // One transaction around all 10,000 inserts, so they commit once.
        engine->execute(QStringLiteral("BEGIN TRANSACTION"));
        for (int i = 1; i <= kRows; ++i)
            engine->execute(QStringLiteral("INSERT INTO HESAP VALUES (?, ?, ?, ?, ?)"),
                            {i, 80.0 + i % 97, 12.5 * (i % 13), QDateTime(QDate(2026, 1, 1).addDays(i % 180), QTime(12, 0)),
                             QStringLiteral("Şule %1").arg(i % 100)});
        engine->execute(QStringLiteral("COMMIT TRANSACTION"));

        // The plain connection opens the file OTEL's engine wrote in the same folder, so both
        // paths read the same rows.
        plain = std::make_unique<SqliteEngine>(QDir(dir_.path()).filePath(QStringLiteral("OTEL.db")));
        plain->open();
        // The same text handling, functions and catalogue as the embedded engine are registered,
        // so the translated SQL can run here.
        embedded::registerTurkishText(plain->handle());
        embedded::registerSqlFunctions(plain->handle(), &state_);
        embedded::catalogue::install(plain->handle());
        // The schema gives the translator the table's columns and types when it translates each
        // statement.
        schema = std::make_unique<embedded::EmbeddedSchema>(plain->handle());
    }

    QTemporaryDir dir_;
    // registerSqlFunctions keeps a pointer to this member; it is declared before plain, so it is
    // destroyed after the plain connection.
    embedded::RuntimeState state_;
    std::unique_ptr<EmbeddedEngine> engine;
    std::unique_ptr<SqliteEngine> plain;
    std::unique_ptr<embedded::EmbeddedSchema> schema;
};

Hotel& hotel()
{
    // Built on the first call and shared by both benchmarks and every argument.
    static Hotel instance;
    return instance;
}

// Every row and column is read, so neither path can stop early; the count of valid values is kept
// from being optimised away.
void consume(ExecResult result, benchmark::State& state)
{
    long long values = 0;
    while (result.cursor->next())
        for (int i = 0; i < result.cursor->columns().size(); ++i)
            values += result.cursor->value(i).isValid() ? 1 : 0;
    benchmark::DoNotOptimize(values);
}

void throughEngine(benchmark::State& state)
{
    const QString sql = QString::fromUtf8(kStatements[state.range(0)]);
    for (auto _ : state)
        consume(hotel().engine->execute(sql), state);
}

void translatedOnPlainSqlite(benchmark::State& state)
{
    const QString sql = QString::fromUtf8(kStatements[state.range(0)]);
    // Translated once outside the loop, so the timed loop measures only running the result; the
    // program needs at least one step.
    const tsql::Program program = tsql::Translator::translateUncached(sql, QStringLiteral("OTEL"), hotel().schema.get());
    const tsql::Step& step = program.steps.front();
    // Only the first step runs, with its result columns, on the plain connection.
    for (auto _ : state)
        consume(hotel().plain->execute(step.sql, {}, 0, step.resultColumns), state);
}

// DenseRange gives one run for each statement, arguments 0 to 5.
BENCHMARK(throughEngine)->DenseRange(0, int(std::size(kStatements)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(translatedOnPlainSqlite)->DenseRange(0, int(std::size(kStatements)) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
