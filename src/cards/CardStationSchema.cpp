#include "cards/CardStationSchema.h"

#include "cards/GuestList.h"

#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"

namespace kb::cards {

namespace {

const QString kSection = QStringLiteral("KaleKilit");
const QString kTableCreated = QStringLiteral("KAPIKILITODALAR Tablosu Olusturuldu");
const QString kLockNumbersMoved = QStringLiteral("KAPIKILITODALAR Veri Duzenle");

const QString kLockRoomColumns = QStringLiteral(
    "[ODANO] [nvarchar] (10) NOT NULL , [KAPIKILITODANO] [nvarchar] (10) NULL , [LOCKNO] [nvarchar] (20) NULL , "
    "CONSTRAINT [PK_KAPIKILITODALAR] PRIMARY KEY CLUSTERED ( [ODANO] ASC ) ON [PRIMARY] )");

const QString kKeyLogColumns = QStringLiteral(
    "[ANAHTARLOGID] [int] IDENTITY (1, 1) NOT NULL , [KNO] [int] NULL , [ODANO] [nvarchar] (15) NULL , "
    "[COUTTARIH] [datetime] NULL , [COUTSAAT] [datetime] NULL , [URETIMNO] [int] NULL , "
    "[ANAHTARNO] [nvarchar] (50) NULL , [EKHAK1] [bit] NULL , [EKHAK2] [bit] NULL , [EKHAK3] [bit] NULL , "
    "[EKHAK4] [bit] NULL , [EKHAK5] [bit] NULL , [KAYDEDEN] [nvarchar] (15) NULL , [KAYITTARIH] [datetime] NULL , "
    "[VERNO] [nvarchar] (50) NULL ) ON [PRIMARY]");

const QString kKeyColumns = QStringLiteral(
    "[KNO] [float] NULL , [ODANO] [nvarchar] (10) NULL , [COUTTARIH] [datetime] NULL , [SAYISI] [int] NULL , "
    "[URETIMNO] [nvarchar] (50) NULL , [EK1] [nvarchar] (50) NULL , [EK2] [nvarchar] (50) NULL , "
    "[EK3] [nvarchar] (50) NULL ) ON [PRIMARY]");

bool notDoneYet(const QString& key)
{
    return GetParam(kSection, key, QStringLiteral("0")) == QLatin1String("0");
}

bool hasColumn(const QString& table, const QString& column)
{
    return SqlHasRows(QStringLiteral("SELECT SYSCOLUMNS.NAME FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON "
                                     "SYSOBJECTS.id = SYSCOLUMNS.id WHERE SYSCOLUMNS.NAME = ")
                      + QuotedSql(column) + QStringLiteral(" AND SYSOBJECTS.name = ") + QuotedSql(table));
}

} // namespace

void EnsureGuestView()
{
    EnsureView(GuestViewVersion, GuestViewName, GuestViewSql, true, false);
}

void EnsureLockRoomTable()
{
    if (!notDoneYet(kTableCreated))
        return;
    EnsureTable(QStringLiteral("KAPIKILITODALAR"), QStringLiteral("ODANO"), kLockRoomColumns);
    RunSqlWide(QStringLiteral("INSERT INTO [KAPIKILITODALAR] (ODANO,KAPIKILITODANO)")
               + QStringLiteral("SELECT ODANO,ODANO FROM ODALAR"));
    SetParam(kSection, kTableCreated, QStringLiteral("1"));
}

void MigrateLockNumbers()
{
    if (!notDoneYet(kLockNumbersMoved))
        return;
    // Only the older layout has DAINO; a table made above already has LOCKNO,
    // and the statements would only fail on it. Failures are reported and the
    // marker is set all the same.
    if (hasColumn(QStringLiteral("KAPIKILITODALAR"), QStringLiteral("DAINO"))) {
        RunSqlWide(QStringLiteral("ALTER TABLE KAPIKILITODALAR ADD LOCKNO NVARCHAR(10)"));
        RunSqlWide(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=DAINO"));
        RunSqlWide(QStringLiteral("ALTER TABLE KAPIKILITODALAR DROP COLUMN DAINO"));
    }
    SetParam(kSection, kLockNumbersMoved, QStringLiteral("1"));
}

void EnsureKeyTables()
{
    EnsureTable(QStringLiteral("ANAHTARLOG"), QStringLiteral("ANAHTARLOGID"), kKeyLogColumns);
    EnsureTable(QStringLiteral("ANAHTAR"), QStringLiteral("KNO"), kKeyColumns);
    // What each trail row did and how the encoder answered.
    EnsureField(QStringLiteral("ANAHTARLOG"), QStringLiteral("ISLEM"), QStringLiteral("NVARCHAR(30) NULL"));
    EnsureField(QStringLiteral("ANAHTARLOG"), QStringLiteral("SONUC"), QStringLiteral("INT NULL"));
    // ANAHTAR's key column allows NULL, so it gets no primary key: the guest
    // view looks its counts up by reservation through this index.
    const QString keyIndex = QStringLiteral("ANAHTAR KNO Indeksi");
    if (notDoneYet(keyIndex) && RunSql(QStringLiteral("CREATE INDEX [IX_ANAHTAR_KNO] ON [dbo].[ANAHTAR]([KNO]) ON [PRIMARY]")))
        SetParam(kSection, keyIndex, QStringLiteral("1"));
}

void EnsureCardStationSchema()
{
    // The key tables first: the guest view counts the keys of ANAHTAR.
    EnsureKeyTables();
    EnsureGuestView();
    EnsureLockRoomTable();
    MigrateLockNumbers();
}

} // namespace kb::cards
