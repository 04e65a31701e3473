/*
 * Brings a SQL Server database up to the schema the program expects, using CREATE and ALTER
 * statements built from fixed column lists and caller texts. The view, table and field routines
 * share one pattern: return on Jet, look up a done marker in a parameter section, run the
 * statements, then set the marker to "1". IF NOT EXISTS tests in the SQL itself guard the CREATE
 * TABLE and ADD column steps. EnsureDataSetTable has no marker and checks the catalogue on every
 * call.
 */
#include "data/Schema.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

const QString kDone = QStringLiteral("1");

// A null FSDM also counts as Jet here, so before a connection is configured the Ensure routines
// return at once; CurrentSqlDialect takes the opposite default.
bool onJet() { return !FSDM || !FSDM->IsSqlServer; }

bool reportSchemaErrors()
{
    // Read again for each statement and not cached, so a change takes effect at once. Only the
    // exact text "1" turns reporting on.
    return GetStationParam(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                           QStringLiteral("0")) == kDone;
}

// RunSqlWide reports a failure through ReportError. RunSql only puts a failing command's text in
// status panel 0, and turns a failing SELECT into false with no trace.
void runSchemaStatement(const QString& sql)
{
    if (reportSchemaErrors())
        RunSqlWide(sql);
    else
        RunSql(sql);
}

bool markerSet(const QString& section, const QString& key)
{
    return GetParam(section, key, QStringLiteral("0")) != QLatin1String("0");
}

// The framework tables' columns; the key column comes first in each.
const QString kFormlarColumns = QStringLiteral(
    "[FORMADI] [nvarchar] (50) NOT NULL , [CAPTION] [nvarchar] (50) NULL , [WSTATE] [tinyint] NULL , "
    "[MAXKAYIT] [int] NULL , [LBASLIK] [nvarchar] (50) NULL , [KBASLIK] [nvarchar] (50) NULL , "
    "[DBASLIK] [nvarchar] (50) NULL , [WIDTH] [int] NULL , [HEIGHT] [int] NULL , [LGIRIS] [tinyint] NULL , "
    "[DGIRIS] [tinyint] NULL , [TARIHALANI] [nvarchar] (15) NULL , [TABALAN] [nvarchar] (15) NULL , "
    "[TABGENISLIK] [int] NULL , [TABSQL] [nvarchar] (100) NULL , [ETIKETLER] [nvarchar] (255) NULL , "
    "[TABS] [nvarchar] (150) NULL , [ETABLENAME] [nvarchar] (50) NULL , [ECOLUMNS] [nvarchar] (100) NULL , "
    "[EORDER] [nvarchar] (15) NULL , [FSCRIPT] [ntext] NULL , [ZORUNLUALAN] [nvarchar] (100) NULL , "
    "[TASARIMAKTIF] [int] NULL , [KAYITSAYFASIAKTIF] [int] NULL , [DETAYTABLO] [nvarchar] (30) NULL , "
    "[DETAYKEY] [nvarchar] (30) NULL , [MASTERKEY] [nvarchar] (30) NULL , [SCRIPTEVENTS] [ntext] NULL , "
    "[CLASSNAME] [nvarchar] (50) NULL , [KAYITAKTIF] [int] NULL , [EFILTER] [nvarchar] (150) NULL "
    ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]");

const QString kFormDetayColumns = QStringLiteral(
    "[FORMDETAYID] [int] NOT NULL , [FORMADI] [nvarchar] (50) NOT NULL , [SAHIBI] [nvarchar] (50) NULL , "
    "[TABLOADI] [nvarchar] (50) NULL , [ALANADI] [nvarchar] (50) NULL , [ALANTIPI] [nvarchar] (25) NULL , "
    "[ALANUZUNLUK] [int] NULL , [ALANETIKETI] [nvarchar] (100) NULL , [ETIKETUZAKLIGI] [int] NULL , "
    "[UST] [int] NULL , [SOL] [int] NULL , [YUKSEKLIK] [int] NULL , [GENISLIK] [int] NULL , "
    "[GORUNUR] [bit] NULL , [SIRALAMA] [int] NULL , [LTABLOSQL] [nvarchar] (255) NULL , "
    "[LLISTEALANI] [nvarchar] (50) NULL , [LKEYALANI] [nvarchar] (50) NULL , "
    "[SECIMLISTESI] [nvarchar] (255) NULL , [OBJEADI] [nvarchar] (100) NULL , "
    "[CLASSNAME] [nvarchar] (100) NULL , [PARENT] [nvarchar] (100) NULL , "
    "[LVERIKAYNAGI] [nvarchar] (100) NULL , [CAPTION] [nvarchar] (255) NULL ) ON [PRIMARY]");

const QString kTdMenuColumns = QStringLiteral(
    "[MENUID] [int] NOT NULL , [FORMADI] [nvarchar] (50) NULL , [CAPTION] [nvarchar] (200) NULL , "
    "[USTMENU] [int] NULL , [TUR] [nvarchar] (15) NULL , [KOMUT] [nvarchar] (200) NULL ) ON [PRIMARY]");

const QString kTdConnStrColumns = QStringLiteral(
    "[TDCONNSTRID] [int] IDENTITY (1, 1) NOT NULL , [DEFAULTSTR] [nvarchar] (250) NULL , "
    "[CONNSTR] [nvarchar] (250) NULL , [ADI] [nvarchar] (50) NULL , [DBNAME] [nvarchar] (50) NULL ) ON [PRIMARY]");

const QString kOtelColumns = QStringLiteral(
    "[OTEL] [nvarchar] (50) NOT NULL , [ODASAYI] [int] NULL , [KISISAYI] [int] NULL , "
    "[UNVAN] [nvarchar] (250) NULL , [ADRES] [nvarchar] (250) NULL , [VD] [nvarchar] (30) NULL , "
    "[VDNO] [nvarchar] (15) NULL , [YETKILI] [nvarchar] (20) NULL , [TEL] [nvarchar] (20) NULL , "
    "[FAX] [nvarchar] (50) NULL , [CEP] [nvarchar] (20) NULL , [OTELADI] [nvarchar] (50) NULL ) ON [PRIMARY]");

// Columns a database made by an older version may lack, in the order they are added.
const struct {
    const char* name;
    const char* type;
} kOtelAddedColumns[] = {
    {"OTELADI", "NVARCHAR(20)"}, {"UNVAN", "NVARCHAR(100)"}, {"ADRES", "NVARCHAR(100)"},
    {"VD", "NVARCHAR(30)"},      {"VDNO", "NVARCHAR(15)"},   {"TEL", "NVARCHAR(20)"},
    {"FAX", "NVARCHAR(20)"},     {"CEP", "NVARCHAR(20)"},    {"YETKILI", "NVARCHAR(30)"},
    {"KISISAYI", "INT"},
};

} // namespace

// The marker is per name and version: view VW_ODA with version "3" gives the key "VW_ODA 3
// Olusturuldu", so a new version text recreates the view once more.
void EnsureView(const QString& version, const QString& viewName, const QString& selectSql, bool dropFirst,
                bool reportErrors)
{
    if (onJet())
        return;
    const QString marker = viewName + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
    if (markerSet(QStringLiteral("Guncelleme"), marker))
        return;
    // The DROP always goes through RunSql, so a view that does not exist yet only leaves a status
    // text, and the CREATE still runs.
    if (dropFirst)
        RunSql(QStringLiteral(" DROP VIEW ") + viewName);
    const QString create = QStringLiteral(" CREATE VIEW ") + viewName + QStringLiteral(" AS \r\n") + selectSql;
    if (reportErrors || reportSchemaErrors())
        RunSqlWide(create);
    else
        RunSql(create);
    // Set whether or not the CREATE succeeded, so a failed view is not tried again until the
    // version changes.
    SetParam(QStringLiteral("Guncelleme"), marker, kDone);
}

void EnsureTable(const QString& tableName, const QString& keyField, const QString& columnsSql)
{
    if (onJet())
        return;
    const QString marker = tableName + QStringLiteral(" Olusturuldu");
    if (markerSet(QStringLiteral("Guncelleme YeniTablolar"), marker))
        return;
    // The sysobjects test skips the CREATE for a table that already exists; ColumnsSql supplies
    // the closing parenthesis.
    runSchemaStatement(QStringLiteral("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[")
                       + tableName + QStringLiteral("]') and OBJECTPROPERTY(id, N'IsUserTable') = 1)")
                       + QStringLiteral(" CREATE TABLE [dbo].") + tableName + QStringLiteral(" ( ") + columnsSql);
    // This step has no existence test. Names derive from the table: FORMLAR with key FORMADI gets
    // PK_FORMLAR and IX_FORMLAR on FORMADI.
    runSchemaStatement(QStringLiteral("ALTER TABLE [dbo].[%1] WITH NOCHECK ADD CONSTRAINT [PK_%1] PRIMARY KEY CLUSTERED "
                                      "([%2]) ON [PRIMARY], CONSTRAINT [IX_%1] UNIQUE NONCLUSTERED ([%2]) ON [PRIMARY]")
                           .arg(tableName, keyField));
    SetParam(QStringLiteral("Guncelleme YeniTablolar"), marker, kDone);
}

void EnsureField(const QString& tableName, const QString& fieldName, const QString& typeSql)
{
    if (onJet())
        return;
    const QString marker = tableName + QLatin1Char(' ') + fieldName + QStringLiteral(" Eklendi");
    if (markerSet(QStringLiteral("Guncelleme YeniAlanlar"), marker))
        return;
    // The names go through QuotedSql inside the catalogue test but are written bare into ALTER
    // TABLE, so they must already be valid identifiers.
    runSchemaStatement(QStringLiteral("IF NOT EXISTS (SELECT * FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON "
                                      "SYSOBJECTS.id = SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = ")
                       + QuotedSql(fieldName) + QStringLiteral(" AND SYSOBJECTS.name = ") + QuotedSql(tableName)
                       + QStringLiteral(") ") + QStringLiteral(" ALTER TABLE [") + tableName + QStringLiteral("] ADD ")
                       + fieldName + QLatin1Char(' ') + typeSql);
    SetParam(QStringLiteral("Guncelleme YeniAlanlar"), marker, kDone);
}

// No done marker and no Jet check here: the catalogue lookup runs on every call, and missing
// columns are added on either dialect. A view of the table's name counts as present, so no table
// is made over it.
void EnsureDataSetTable(data::TDDSet& dataSet)
{
    const QString table = dataSet.eTableName;
    if (FSDM && FSDM->IsSqlServer && dataSet.hasPersistentFields()) {
        const QString lookup = QStringLiteral("SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[") + table
            + QStringLiteral("]') AND OBJECTPROPERTY(id, N'%1') = 1");
        if (!SqlHasRows(lookup.arg(QStringLiteral("IsView"))) && !SqlHasRows(lookup.arg(QStringLiteral("IsUserTable")))) {
            const QString key = table + QStringLiteral("ID");
            RunSqlWide(QStringLiteral("CREATE TABLE [dbo].[%1] ( [%2] [int] NOT NULL ) ON [PRIMARY]").arg(table, key));
            RunSqlWide(QStringLiteral("ALTER TABLE [dbo].[%1] WITH NOCHECK ADD CONSTRAINT [PK_%1] PRIMARY KEY CLUSTERED "
                                      "([%2]) ON [PRIMARY]")
                           .arg(table, key));
        }
    }
    const bool sqlServerTypes = FSDM && FSDM->IsSqlServer;
    // Each column goes through RunSql3, which does not catch a failing command, so one failing
    // ALTER leaves this routine before the dataset is opened.
    for (const data::Field* field : data::MissingDataFields(dataSet)) {
        const QString type = data::missingColumnType(*field, sqlServerTypes);
        // A field with no matching column type is shown and skipped, and the loop goes on with the
        // next field.
        if (type.isEmpty())
            ui().showMessage(Translated(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")) + field->fieldName());
        else
            RunSql3(QStringLiteral("ALTER TABLE [") + table + QStringLiteral("] ADD ") + field->fieldName()
                    + QLatin1Char(' ') + type);
    }
    dataSet.open();
}

void EnsureFrameworkTables()
{
    EnsureTable(QStringLiteral("FORMLAR"), QStringLiteral("FORMADI"), kFormlarColumns);
    EnsureTable(QStringLiteral("FORMDETAY"), QStringLiteral("FORMDETAYID"), kFormDetayColumns);
    EnsureTable(QStringLiteral("TDMENU"), QStringLiteral("MENUID"), kTdMenuColumns);
    EnsureTable(QStringLiteral("TDCONNSTR"), QStringLiteral("TDCONNSTRID"), kTdConnStrColumns);
}

void EnsureAccessTables()
{
    if (onJet())
        return;
    // One marker covers ERISIM and every step below it, including the OTEL steps and the [USER]
    // column.
    const QString marker = QStringLiteral("ERISIM Tablosu 1Yaratildi");
    if (markerSet(QStringLiteral("Guncelleme"), marker))
        return;
    // No existence test here. These statements go through RunSql, so a failure only reaches status
    // panel 0, whatever the station switch says.
    RunSql(QStringLiteral("CREATE TABLE [dbo].[ERISIM] ( [ERISIMID] [int] IDENTITY (1, 1) NOT NULL , [USERID] [int] NULL , "
                          "[SUBEID] [int] NULL , [TARIH] [datetime] NULL , [SAAT] [datetime] NULL , "
                          "[STATU] [nvarchar] (1) NULL ) ON [PRIMARY]"));
    RunSql(QStringLiteral("ALTER TABLE [dbo].[ERISIM] WITH NOCHECK ADD CONSTRAINT [PK_ERISIM] PRIMARY KEY CLUSTERED "
                          "([ERISIMID]) ON [PRIMARY]"));
    // Set before the OTEL and [USER] steps, which run later in the same call.
    SetParam(QStringLiteral("Guncelleme"), marker, kDone);
    EnsureTable(QStringLiteral("OTEL"), QStringLiteral("OTEL"), kOtelColumns);
    // A table just made from kOtelColumns already has every listed column, so EnsureField adds
    // nothing. Only an OTEL table lacking them gets these narrower types.
    for (const auto& column : kOtelAddedColumns)
        EnsureField(QStringLiteral("OTEL"), QString::fromLatin1(column.name), QString::fromLatin1(column.type));
    RunSql(QStringLiteral("ALTER TABLE dbo.[USER] ADD USERID int NOT NULL IDENTITY (1, 1)"));
}

} // namespace kb
