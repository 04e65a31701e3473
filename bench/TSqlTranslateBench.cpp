// Translating typical statements of the station to SQLite: once from scratch
// and as the cache of recent texts serves a repeated one.
#include "db/tsql/Translator.h"

#include <benchmark/benchmark.h>

namespace {

using kb::db::tsql::Translator;

// The guest list of the card station, as the dataset builds it.
const QString kGuestList = QStringLiteral(
    "SELECT TOP 1000 KNO,MID,ADI,ODANO,CITARIHI,COUTTARIHI,CISAATI,COSAATI,MKARTNO,SIRA,"
    "DATEADD(DAY,-1,CITARIHI) AS CITARIHI2,DATEADD(MINUTE,-30,GETDATE()) AS SAAT,ANAHTAR FROM [VWFO_REZKISI] "
    "WHERE ( ( DURUM IN('Z','R') AND ISNULL(ODANO,'')<>'' AND ( ODA>0 OR (ODA=0 AND SHARENO>0)) ) ) "
    "ORDER BY DURUM DESC,ODANO ");

// A schema step: create a table once, guarded by the catalogue.
const QString kEnsureTable = QStringLiteral(
    "if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[ANAHTARLOG]') and "
    "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].ANAHTARLOG ( [ANAHTARLOGID] [int] NOT NULL, "
    "[KNO] [int] NULL, [ODANO] [nvarchar] (15) NULL, [TARIH] [datetime] NULL, [ACIKLAMA] [ntext] NULL ) ON [PRIMARY]");

void translateCold(benchmark::State& state, const QString& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Translator::translateUncached(text, QStringLiteral("OTEL")));
}

void translateCached(benchmark::State& state, const QString& text)
{
    Translator translator(QStringLiteral("OTEL"));
    translator.translate(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translate(text));
}

BENCHMARK_CAPTURE(translateCold, guestList, kGuestList);
BENCHMARK_CAPTURE(translateCached, guestList, kGuestList);
BENCHMARK_CAPTURE(translateCold, ensureTable, kEnsureTable);
BENCHMARK_CAPTURE(translateCached, ensureTable, kEnsureTable);

} // namespace
