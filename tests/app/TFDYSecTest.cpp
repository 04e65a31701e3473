/*
 * Drives the database selection dialog TFDYSec inside a temporary program folder. Each test first
 * loads a first-start configuration on the embedded engine, connects the master connection and
 * creates an extra database, OTEL2, beside the demo database. The dialog lists databases, writes
 * the chosen default to "Database Name" under "SQL Server Params" in Database.Ini and creates new
 * databases. All prompts go through a scripted interface, so each answer must be queued before the
 * call that asks for it.
 */
#include "app/TFDYSec.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/ScriptedUserInterface.h"
#include "data/DatabaseCreation.h"
#include "session/DatabaseSettings.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Every test shares one QApplication held in a function-local static, created on the first call.
// argc and argv are static as well, because QApplication needs them to stay valid while it lives.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class TFDYSecTest : public ::testing::Test {
protected:
    // The order of steps matters. The application must exist before any widget, the program folder
    // must be set before the settings are loaded, and the master connection must be open before
    // CREATE DATABASE runs.
    void SetUp() override
    {
        application();
        setProgramFolder(dir.path());
        sdm = std::make_unique<TFSDM>(QStringList());
        LoadDatabaseSettings();  // a first start: the demo database on the embedded engine
        ConnectMaster();
        // OTEL2 is the extra database that the listing test looks for and that the duplicate-name
        // test tries to reuse.
        sdm->ADOdb.execute(QStringLiteral("CREATE DATABASE [OTEL2]"));
    }

    // Reloads Database.Ini on every call, so the value just written by the dialog is seen. A
    // missing key yields an empty string.
    QString ini(const QString& section, const QString& key)
    {
        IniFile file(QDir(dir.path()).filePath(QStringLiteral("Database.Ini")));
        file.load();
        return file.value(section, key).value_or(QString());
    }

    QTemporaryDir dir;
    ScriptedUserInterface prompts;
    // Declared after prompts, so the scripted interface is installed after prompts is built and
    // removed before prompts is destroyed.
    ScopedUserInterface scoped{prompts};
    std::unique_ptr<TFSDM> sdm;
};

TEST_F(TFDYSecTest, EmbeddedChoiceListsItsDatabasesAndSelectingOneMakesItTheDefault)
{
    TFDYSec dialog;
    dialog.show();
    auto* embedded = dialog.findChild<QRadioButton*>(QStringLiteral("RGDB2"));
    ASSERT_TRUE(embedded);
    EXPECT_TRUE(embedded->isChecked());
    // With the embedded choice checked, the server field shows a placeholder instead of a server
    // name.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("ESQLServerName"))->text(), QStringLiteral("(embedded)"));

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("DBGrid"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    EXPECT_TRUE(names.contains(QStringLiteral("OTEL2")));
    EXPECT_TRUE(names.contains(QStringLiteral("VOSKUDEMO")));
    // The master database is left out of the list, whatever its case.
    EXPECT_FALSE(names.contains(QStringLiteral("master"), Qt::CaseInsensitive));

    list->setCurrentItem(list->findItems(QStringLiteral("OTEL2"), Qt::MatchExactly).first());
    // Answering No keeps the old default, VOSKUDEMO, in the file and leaves the dialog open.
    prompts.answerYesNoCancel(YesNoCancel::No);
    dialog.select();
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("VOSKUDEMO"));
    EXPECT_TRUE(dialog.isVisible());

    // Answering Yes writes OTEL2, accepts the dialog and also changes the live connection's
    // default database.
    prompts.answerYesNoCancel(YesNoCancel::Yes);
    dialog.select();
    EXPECT_EQ(prompts.texts(MessageKind::Question).last(),
              QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : OTEL2\rTüm Kullanıcılar Sisteme Tekrar "
                             "Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?"));
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("OTEL2"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sdm->DB.defaultDatabaseName().toUpper(), QStringLiteral("OTEL2"));
}

TEST_F(TFDYSecTest, ServerChoiceRequiresAServerAndAUser)
{
    TFDYSec dialog;
    dialog.show();
    // RGDB1 switches to the server choice, which starts with an empty server name.
    dialog.findChild<QRadioButton*>(QStringLiteral("RGDB1"))->click();
    auto* server = dialog.findChild<QLineEdit*>(QStringLiteral("ESQLServerName"));
    EXPECT_TRUE(server->text().isEmpty());
    prompts.clear();
    // With no server name, listing fails and asks for one.
    EXPECT_FALSE(dialog.showDatabases());
    server->setText(QStringLiteral("SRV1"));
    // With a server but no user name, listing fails again, and select reports its own missing-user
    // message.
    dialog.findChild<QLineEdit*>(QStringLiteral("ESQLServerUser"))->clear();
    EXPECT_FALSE(dialog.showDatabases());
    dialog.select();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Please Enter Server Name or IP Address"),
                                            QStringLiteral("Please Enter SQL User Name and Password"),
                                            QStringLiteral("Önce User Adını Yazınız")}));
}

TEST_F(TFDYSecTest, CreatingRefusesANameThatExists)
{
    TFDYSec dialog;
    dialog.show();
    // The lower-case name matches the existing OTEL2, so the duplicate check ignores case. The
    // field is cleared after the refusal.
    dialog.findChild<QLineEdit*>(QStringLiteral("EDBName"))->setText(QStringLiteral("otel2"));
    dialog.createDatabase();
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Please Enter A Different Database Name"));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("EDBName"))->text().isEmpty());
}

TEST_F(TFDYSecTest, CreatingMakesTheNewDatabaseTheDefaultOnlyWhenTheAnswerIsYes)
{
    // CreateSqlDatabase is installed as the session's creation routine before the dialog is built.
    sdm->createDatabase = CreateSqlDatabase;
    TFDYSec dialog;
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("EDBName"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("DBGrid"));

    name->setText(QStringLiteral("OTEL4"));
    // Declining the question still creates the database and lists it, but the default in the file
    // stays VOSKUDEMO and the dialog stays open.
    prompts.answerConfirm(false);
    dialog.createDatabase();
    EXPECT_EQ(prompts.texts(MessageKind::Question), QStringList{QStringLiteral("Make New Database Default For All Users ?")});
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("VOSKUDEMO"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(list->findItems(QStringLiteral("OTEL4"), Qt::MatchExactly).isEmpty()) << "made, and there to be selected";

    name->setText(QStringLiteral("OTEL5"));
    // Agreeing makes OTEL5 the default in both the file and the connection, and the dialog is
    // accepted.
    prompts.answerConfirm(true);
    dialog.createDatabase();
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("OTEL5"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sdm->DB.defaultDatabaseName().toUpper(), QStringLiteral("OTEL5"));
}

} // namespace
