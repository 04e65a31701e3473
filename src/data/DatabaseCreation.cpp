/*
 * Creates databases for the program: a SQL Server hotel database from a delivered script, a Jet
 * file copied from a template, and the setup database with its language tables. CreateSqlDatabase
 * hands over to CreateJetDatabase when the configured server is not SQL Server. Both ask for a
 * name, check it with validDatabaseName, do their work under a BusyCursor and then read the
 * settings again with LoadDatabaseSettings. Statements go through the system data module's
 * connections: ADOdb for the creation script, DB for making the setup database and DBSetup for
 * filling it.
 */
#include "data/DatabaseCreation.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ScriptFiles.h"
#include "data/SqlScript.h"
#include "platform/Locale.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kb {
namespace {

// A failing batch of the creation script is shown in a box only while its GO
// line is among the first lines (the database's own creation).
constexpr int kShownBatchLines = 20;

// The name becomes part of the script's statements and of file names: letters,
// digits and "_" only, as the prompt asks.
bool validDatabaseName(const QString& name)
{
    // The anchors make the whole name match, so one blank or dot anywhere rejects it. An empty
    // name also fails, since "+" needs at least one character.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(name).hasMatch();
}

// Sets the interface busy for its lifetime. The destructor clears the state also when an exception
// leaves the block, as the throws in CreateJetDatabase do. Copying is deleted so the state is
// cleared exactly once.
class BusyCursor {
public:
    BusyCursor() { ui().setBusy(true); }
    ~BusyCursor() { ui().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Fills the script's placeholders and runs it batch by batch on ADOdb. A failing batch does not
// stop the rest. Every failure goes to the status text, and one whose GO line is within
// kShownBatchLines is also shown in a box.
void runCreationScript(const QString& script, const QString& name)
{
    QString dataFolder = AppFolder(QStringLiteral("DBSQL"));
    // WriteErrorLog joins file names straight onto AppFolder's result, so it ends with a
    // separator. Dropping the last character gives the bare folder that replaces DATADIR.
    dataFolder.chop(1);
    QString text = script;
    // Every OTELADI becomes the name, which CreateSqlDatabase has already limited to letters,
    // digits and "_".
    text.replace(QStringLiteral("OTELADI"), name);
    text.replace(QStringLiteral("DATADIR"), QDir::toNativeSeparators(dataFolder));
    for (const data::SqlBatch& batch : data::sqlBatches(text)) {
        try {
            FSDM->ADOdb.execute(batch.text);
        } catch (const db::SqlError& e) {
            const QString message = QStringLiteral("Error. Command : ") + batch.text + QLatin1Char('\r')
                + QStringLiteral(" Message : ") + e.text();
            if (batch.goLine <= kShownBatchLines)
                ui().showMessage(message);
            SetStatusText(message, 0);
        }
    }
}

// True only when exactly one sysdatabases row carries the name. A failing query counts as not
// created, and a result without a cursor counts 0.
bool serverHasExactlyOne(const QString& name)
{
    try {
        auto result = FSDM->ADOdb.execute(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = ?"), {name});
        int count = 0;
        while (result.cursor && result.cursor->next())
            ++count;
        return count == 1;
    } catch (const db::SqlError&) {
        return false;
    }
}

void offerAsDefault(const QString& name)
{
    const bool turkish = platform::systemLanguageIsTurkish();
    // Names containing DEMO (case matters) get neither the default question nor the success
    // message.
    if (!name.contains(QLatin1String("DEMO"))) {
        const QString question = turkish ? QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")
                                         : QStringLiteral("Make New Database Default For All Users ?");
        if (Confirm(question))
            SetDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), name);
        ui().showMessage(turkish ? name + QStringLiteral(" isimli veritabanı başarı ile yaratıldı.")
                                 : name + QStringLiteral(" Named Database Successfully Created."));
    }
}

void reportNotCreated(const QString& name)
{
    ui().showMessage(platform::systemLanguageIsTurkish() ? name + QStringLiteral(" isimli veritabanı yaratılamadı.")
                                                         : name + QStringLiteral(" Named Database Could Not Be Created."));
}

// Runs one statement of the setup database's making; a failure is shown and the work goes on.
void setupStatement(data::TZenvaroDB& connection, const QString& sql)
{
    try {
        connection.execute(sql);
    } catch (const db::SqlError& e) {
        ui().showMessage(e.text());
    }
}

} // namespace

// True only when the database exists at the end. On a setup that is not SQL Server it makes a Jet
// database instead and still returns false. A cancelled or blank answer returns false without a
// message.
bool CreateSqlDatabase(QString name)
{
    if (!FSDM->IsSqlServer) {
        CreateJetDatabase();
        LoadDatabaseSettings();
        return false;
    }
    if (name.isEmpty()) {
        const auto answer = ui().askText(Translated(QStringLiteral("Şirket Kodunu Giriniz")),
                                         Translated(QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır")),
                                         QString(), false);
        if (!answer)
            return false;
        name = answer->trimmed();
        if (name.isEmpty())
            return false;
    }
    if (!validDatabaseName(name)) {
        ui().showMessage(Translated(QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır")) + QStringLiteral(" : ") + name);
        return false;
    }
    // An existing database is taken as it is: the script does not run and nothing is offered as
    // the default.
    if (DatabaseExists(name))
        return true;

    const QString script = ReadScriptFile(deliveredFile(QStringLiteral("DB/dbscript.sql")));
    // A script that is blank after trimming has nothing to run, so ADOdb is closed and creation
    // refused.
    if (script.trimmed().isEmpty()) {
        FSDM->ADOdb.close();
        ui().showMessage(Translated(QStringLiteral("DB\\dbscript.sql Bulunamadi ; Database Yaratilmaz.")));
        return false;
    }
    bool created = false;
    {
        // The busy state ends with this block, before the outcome is reported. ADOdb is closed
        // after the existence check in either case.
        BusyCursor busy;
        runCreationScript(script, name);
        created = serverHasExactlyOne(name);
        FSDM->ADOdb.close();
    }
    // Only a database that exists may be announced or become the default.
    // The settings are as they were: reading them again would only try again
    // when they name no database (the first start).
    if (!created) {
        reportNotCreated(name);
        return false;
    }
    // offerAsDefault may change the default database name, so the settings are read only after it.
    offerAsDefault(name);
    LoadDatabaseSettings();
    return true;
}

// Copies RawDatabaseFile to DB/<name>.MDB under the program folder. A cancelled, blank or invalid
// name or a declined confirmation returns quietly. An existing target, a missing template or a
// failed copy throws std::runtime_error carrying the message text.
void CreateJetDatabase()
{
    const auto answer = ui().askText(Translated(QStringLiteral("Yeni Database Adını Giriniz")),
                                     Translated(QStringLiteral("Boşluk veya Noktalama Işareti Kullanmayınız")), QString(),
                                     false);
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString name = answer->trimmed();
    if (!validDatabaseName(name)) {
        ui().showMessage(Translated(QStringLiteral("Boşluk veya Noktalama Işareti Kullanmayınız")) + QStringLiteral(" : ") + name);
        return;
    }
    QDir::setCurrent(programFolder());
    const QString folder = programFolder() + QStringLiteral("DB/");
    const QString target = folder + name + QStringLiteral(".MDB");
    {
        BusyCursor busy;
        if (QFile::exists(target))
            throw std::runtime_error((name + QLatin1Char(' ') + Translated(QStringLiteral("Kodlu Database Zaten Var !"))).toStdString());
        if (!QFile::exists(folder + RawDatabaseFile))
            throw std::runtime_error(
                Translated(QStringLiteral("DB\\") + RawDatabaseFile + QStringLiteral(" Bulunamadi ; Database Yaratilmaz."))
                    .toStdString());
        if (!Confirm(QStringLiteral("Database Yaratilacaktir ; Devam Etmek Için Onaylayiniz")))
            return;
        // DB is closed only after the confirmation; a declined confirmation leaves it as it was.
        FSDM->DB.close();
        if (!QFile::copy(folder + RawDatabaseFile, target))
            throw std::runtime_error((target + QStringLiteral(": ") + QStringLiteral("cannot be written")).toStdString());
        // Only on a yes does the new file become the program's database file in the settings.
        if (Confirm(QStringLiteral("Bu sirketin tüm sistemde kullanilan sirket olmasini ister misiniz?")))
            SetDatabaseIni(ProgramSection, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\") + name + QStringLiteral(".MDB"));
    }
    ShowInfo(target + QStringLiteral(": Database Basariyla Yaratilmistir."));
    LoadDatabaseSettings();
    FSDM->DB.open();
    FSDM->DB.close();
}

// Does nothing unless the server is SQL Server and the setup database is missing. The database is
// made through DB, then its tables are made and filled through DBSetup. The final counter
// statements are not guarded, so their errors leave this function.
void EnsureSetupDatabase()
{
    if (!FSDM->IsSqlServer || DatabaseExists(SetupDatabaseName))
        return;

    data::TZenvaroDB& db = FSDM->DB;
    const char* const creation[] = {
        "CREATE DATABASE [VOSKUSETUP] COLLATE Turkish_CI_AS",
        "ALTER  DATABASE [VOSKUSETUP] SET RECOVERY SIMPLE",
        "ALTER  DATABASE [VOSKUSETUP] MODIFY FILE (NAME = VOSKUSETUP    , SIZE = 30MB, FILEGROWTH = 10%)",
        "ALTER  DATABASE [VOSKUSETUP] MODIFY FILE (NAME = VOSKUSETUP_log, SIZE =  5MB, FILEGROWTH = 10%)",
    };
    bool failed = false;
    // Every statement runs even after one fails; failed only records that at least one did.
    for (const char* sql : creation) {
        try {
            db.execute(QString::fromUtf8(sql));
        } catch (const db::SqlError&) {
            failed = true;
        }
    }
    // When the collated, sized creation failed and no database exists, a plain CREATE DATABASE is
    // tried. If that fails too, nothing more is done.
    if (failed && !DatabaseExists(SetupDatabaseName)) {
        try {
            db.execute(QStringLiteral("CREATE DATABASE VOSKUSETUP"));
        } catch (const db::SqlError& e) {
            ui().showMessage(QStringLiteral("Can not create VOSKUSETUP Database. ") + e.text());
            return;
        }
    }

    data::TZenvaroDB& setup = FSDM->DBSetup;
    const char* const tables[] = {
        "CREATE TABLE [dbo].[SAYACLAR] ( [TABLENAME] [char] (50) NOT NULL , [SIRANO] [int] NULL , "
        "CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED ([TABLENAME]) ON [PRIMARY] ) ON [PRIMARY]",
        "CREATE TABLE [dbo].[LANGCODE] ( [LANGCODE] [nvarchar] (3) NOT NULL , [LANGNAME] [nvarchar] (20) NULL ) ON [PRIMARY]",
        "ALTER TABLE [dbo].[LANGCODE] WITH NOCHECK ADD CONSTRAINT [PK_LANGCODE] PRIMARY KEY CLUSTERED ([LANGCODE]) ON [PRIMARY]",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('TR','TURKCE')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('EN','ENGLISH')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('DE','DEUTSCH')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('NL','DUTCH')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('FR','FRENCH')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('RU','RUSSIAN')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('IT','ITALIAN')",
        "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES ('AR','ARABIC')",
        "CREATE TABLE [dbo].[LANGSENT] ( [LANGSENTID] [int] NOT NULL , [FORMNAME] [nvarchar] (50) NULL , "
        "[COMPNAME] [nvarchar] (50) NULL , [LANGSENT] [nvarchar] (255) NULL ) ON [PRIMARY]",
        "CREATE TABLE [dbo].[LANGSENTD] ( [LANGSENTDID] [int] IDENTITY (1, 1) NOT NULL , [LANGSENTID] [int] NULL , "
        "[LANGCODE] [nvarchar] (3) NULL , [TRANSLATION] [nvarchar] (500) NULL , [CTYPE] [int] NULL ) ON [PRIMARY]",
        "ALTER TABLE [dbo].[LANGSENT] WITH NOCHECK ADD CONSTRAINT [PK_LANGSENT] PRIMARY KEY CLUSTERED ([LANGSENTID]) ON [PRIMARY]",
        "ALTER TABLE [dbo].[LANGSENTD] WITH NOCHECK ADD CONSTRAINT [PK_LANGSENTD] PRIMARY KEY CLUSTERED ([LANGSENTDID]) ON [PRIMARY]",
        "ALTER TABLE [dbo].[LANGSENT] ADD CONSTRAINT [IX_LANGSENT] UNIQUE NONCLUSTERED ([FORMNAME], [COMPNAME], [LANGSENT]) ON [PRIMARY]",
        "ALTER TABLE [dbo].[LANGSENTD] ADD CONSTRAINT [IX_LANGSENTD] UNIQUE NONCLUSTERED ([LANGSENTID], [LANGCODE], [CTYPE]) ON [PRIMARY]",
    };
    // Each failure is shown and the next statement still runs, so a table that already exists does
    // not stop the rest.
    for (const char* sql : tables)
        setupStatement(setup, QString::fromUtf8(sql));

    const QString sentences = deliveredFile(QStringLiteral("LANG/LANGSENT.sql"));
    // The sentence script is optional; without it LANGSENT stays empty.
    if (QFile::exists(sentences))
        RunScriptFile(sentences, &setup, false);
    // The LANGSENT counter row is rebuilt. Any old row is deleted, a row with 1 is inserted, and
    // then it is set to the highest LANGSENTID plus 10: 250 gives 260. With LANGSENT empty, MAX
    // gives NULL and so does SIRANO.
    setup.execute(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = 'LANGSENT' "));
    setup.execute(QStringLiteral("INSERT INTO SAYACLAR VALUES('LANGSENT',1) "));
    setup.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = (SELECT MAX(LANGSENTID)+10 FROM LANGSENT) WHERE TABLENAME = 'LANGSENT' "));
}

} // namespace kb
