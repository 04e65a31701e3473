// Commands of menu items: the row's script run with the host functions, and
// the failures a site's script can make.
#include "MenusFixture.h"

#include "menus/FormMenu.h"
#include "menus/MenuCommands.h"

#include "script/ScriptError.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace kb::test {
namespace {

using menus::RunMenuScript;
using script::ScriptError;

// Fixture with a NOTLAR table holding one row, "eski", that the scripts change or must leave
// alone, and a menu bar that FMain's menu is built into.
class MenuCommandTest : public MenusTest {
protected:
    MenuCommandTest()
    {
        exec(QStringLiteral("CREATE TABLE NOTLAR ([ID] [int] NOT NULL PRIMARY KEY, [METIN] [nvarchar] (50) NULL)"));
        exec(QStringLiteral("INSERT INTO NOTLAR (ID, METIN) VALUES (1, 'eski')"));
    }

    // Builds FMain's menu and chooses the item of the given caption.
    void choose(const QString& caption)
    {
        // The menu is rebuilt from TDMENU on each call, so rows added in the test before choose
        // appear. The ASSERT only returns from this helper; the calling test goes on.
        menus::BuildFormMenu(QStringLiteral("FMain"), menu);
        QAction* item = itemAt(menu, {caption});
        ASSERT_NE(item, nullptr) << caption.toStdString();
        item->trigger();
    }

    ScriptError failureOf(const QString& text)
    {
        try {
            RunMenuScript(text);
        } catch (const ScriptError& error) {
            return error;
        }
        ADD_FAILURE() << "no error from " << text.toStdString();
        return ScriptError(ScriptError::Kind::Runtime, QString(), 0, 0);
    }

    QMenuBar menu;
};

TEST_F(MenuCommandTest, ChoosingAnItemOpensTheFormItsCommandNames)
{
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Odalar"), std::nullopt, QStringLiteral("FCSR('ODALAR',0);"));
    choose(QStringLiteral("Odalar"));
    // The hook record puts FCSR's name and its two arguments in one space-separated string, and
    // only the one call is recorded.
    EXPECT_EQ(hookCalls, QStringList(QStringLiteral("FCSR ODALAR 0")));
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(MenuCommandTest, ExecuteChangesTheDatabase)
{
    // Inside the Pascal string, doubled quotes become single quotes in the SQL that is executed.
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Güncelle"), std::nullopt,
               QStringLiteral("TFSDM.DB.Execute('UPDATE NOTLAR SET METIN = ''yeni'' WHERE ID = 1');"));
    choose(QStringLiteral("Güncelle"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID = 1")).toString(), QStringLiteral("yeni"));
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MenuCommandTest, DatasetFieldsAreReadAndWrittenThroughFieldByNameAndValue)
{
    // The value is read through FieldByName('METIN') and written through FieldByName('metin'). The
    // expected result shows that the field name is matched without regard to case.
    const QString script = QStringLiteral(
        "var q: Variant;\n"
        "begin\n"
        "  q := TFSDM.q;\n"
        "  q.Close;\n"
        "  q.eTableName := 'NOTLAR';\n"
        "  q.Open;\n"
        "  if Confirm('Değişsin mi? ' + q.FieldByName('METIN').Value) then begin\n"
        "    q.Edit;\n"
        "    q.FieldByName('metin').Value := q.FieldByName('METIN').Value + ' onaylı';\n"
        "    q.Post;\n"
        "  end;\n"
        "end.");
    // The first run is refused and must leave "eski" unchanged. The second run is accepted and
    // appends " onaylı". Both questions show "eski", because the first run wrote nothing.
    user.answerConfirm(false);
    RunMenuScript(script);
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID = 1")).toString(), QStringLiteral("eski"));

    user.answerConfirm(true);
    RunMenuScript(script);
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID = 1")).toString(), QStringLiteral("eski onaylı"));
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("Değişsin mi? eski"), QStringLiteral("Değişsin mi? eski")}));
}

TEST_F(MenuCommandTest, BlankCommandsAndItemsWithoutRowsDoNothing)
{
    // Row 1's command is only blanks and newlines. Row 2 is deleted after the menu is built, so
    // its item exists but has no row behind it. Triggering either item must neither call a hook
    // nor show a message.
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Boş"), std::nullopt, QStringLiteral("  \n "));
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("Silinecek"), std::nullopt, QStringLiteral("FCSR('X',1);"));
    menus::BuildFormMenu(QStringLiteral("FMain"), menu);
    exec(QStringLiteral("DELETE FROM TDMENU WHERE MENUID = 2"));
    itemAt(menu, {QStringLiteral("Boş")})->trigger();
    itemAt(menu, {QStringLiteral("Silinecek")})->trigger();
    EXPECT_TRUE(hookCalls.isEmpty());
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(MenuCommandTest, BadScriptsFailWithTheirLineAndColumn)
{
    struct Case {
        const char* script;
        ScriptError::Kind kind;
        int line;
        const char* messageStart;
    };
    const Case cases[] = {
        {"begin\n  FCSR('ODALAR' 0);\nend.", ScriptError::Kind::Compile, 2, "')' expected"},
        {"begin\n  Bilinmeyen(1);\nend.", ScriptError::Kind::Compile, 2, "Unknown identifier 'Bilinmeyen'"},
        {"begin\n  FCSR('ODALAR');\nend.", ScriptError::Kind::Compile, 2, ""},
        {"begin\n  while True do ;\nend.", ScriptError::Kind::LimitExceeded, 2, "Script ran more than"},
        {"procedure P;\nbegin\n  P;\nend;\nbegin\n  P;\nend.", ScriptError::Kind::LimitExceeded, 3, ""},
        {"begin\n  TFSDM.DB.Execute('UPDATE YOKTABLO SET A = 1');\nend.", ScriptError::Kind::Runtime, 2, ""},
        {"begin\n  TFSDM.q.FieldByName('YOK');\nend.", ScriptError::Kind::Runtime, 2, ""},
        {"begin\n  FRYazdir('Fatura.fr3', TFSDM.q);\nend.", ScriptError::Kind::Runtime, 2,
         "FRYazdir is not available in this version of the program yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptError error = failureOf(QString::fromUtf8(c.script));
        EXPECT_EQ(error.kind(), c.kind) << error.text().toStdString();
        EXPECT_EQ(error.line(), c.line) << error.text().toStdString();
        // Every failure must carry a column of at least 1.
        EXPECT_GT(error.column(), 0);
        EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.messageStart))) << error.text().toStdString();
    }
}

TEST_F(MenuCommandTest, AFailingCommandIsShownAndNothingElseHappens)
{
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Bozuk"), std::nullopt,
               QStringLiteral("RaporHazirla('Gunluk.RPR');\nx := 1;"));
    choose(QStringLiteral("Bozuk"));
    EXPECT_TRUE(hookCalls.isEmpty()) << "a script that does not compile runs no statement";
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Error).first().startsWith(QStringLiteral("Line 2, column 1:")))
        << user.texts(MessageKind::Error).first().toStdString();
}

TEST_F(MenuCommandTest, TheLifeOfObjectsAndTheLoginIdentityAreOutOfReach)
{
    // A known login code is set, so the check after the cases can show that no script changed it.
    sdm().DB.eUserCode = QStringLiteral("S (KASA1)");
    struct Case {
        const char* script;
        const char* message;
    };
    // Scripts must not destroy the shared connection or dataset, and must not change login or
    // branch properties. Each case names the exact message expected.
    const Case cases[] = {
        {"TFSDM.DB.deleteLater;", "TZenvaroDB has no member 'deleteLater'"},
        {"TFSDM.q.deleteLater;", "TDDSet has no member 'deleteLater'"},
        {"TFSDM.DB.eUserCode := 'KIMSE';", "TZenvaroDB has no property 'eUserCode'"},
        {"TFSDM.DB.eSUBEID := '7';", "TZenvaroDB has no property 'eSUBEID'"},
        {"TFSDM.DB.eUserLang := 'EN';", "TZenvaroDB has no property 'eUserLang'"},
        {"TFSDM.q.eSubeZorunlu := False;", "Property 'eSubeZorunlu' of TDDSet is read-only"},
        {"TFSDM.UserCode := 'KIMSE';", "Property 'UserCode' of TFSDM is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptError error = failureOf(QString::fromUtf8(c.script));
        // The full error text has the form "Line L, column C: message".
        EXPECT_EQ(error.text(), QStringLiteral("Line 1, column ") + QString::number(error.column()) + QStringLiteral(": ")
                                    + QString::fromUtf8(c.message));
    }
    // Deferred deletions are flushed, so any deleteLater that had gone through would have
    // destroyed the objects before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sdm().DB.eUserCode, QStringLiteral("S (KASA1)"));
    EXPECT_TRUE(sdm().DB.eSUBEID.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID = 1")).toString(), QStringLiteral("eski"))
        << "the connection is still there";
}

TEST_F(MenuCommandTest, StopEndsARunningCommand)
{
    menus::menuScriptHooks().runQueryReport = [](const QString&) { menus::stopMenuScript(); };
    const ScriptError error = failureOf(QStringLiteral("begin\n  RaporHazirla('x');\n  while True do ;\nend."));
    EXPECT_EQ(error.kind(), ScriptError::Kind::Stopped);
    EXPECT_EQ(error.line(), 3);
}

} // namespace
} // namespace kb::test
