// Form scripts: compiled at show from FORMLAR, routines at the form's
// moments, routines hooked to events with the three places of "inherited".
#include "MenusFixture.h"

#include "designer/DialogScript.h"
#include "designer/TZenvaroDesigner.h"

#include "data/TDDSet.h"
#include "data/ParameterStore.h"
#include "script/ScriptError.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace kb::test {
namespace {

using designer::TZenvaroDesigner;

// The fixture gives a form named FNotlar a data set tDBG over NOTLAR. The data set's own
// beforePost shows "own". A designer on the form then loads scripts and event bindings into it.
class FormScriptTest : public MenusTest {
protected:
    FormScriptTest()
    {
        // The table must exist before the data set is opened further down.
        exec(QStringLiteral("CREATE TABLE NOTLAR ([ID] [int] NOT NULL PRIMARY KEY, [METIN] [nvarchar] (50) NULL)"));
        form.setObjectName(QStringLiteral("FNotlar"));
        list = new data::TDDSet(&form);
        list->setObjectName(QStringLiteral("tDBG"));
        list->setConnection(&sdm().DB);
        list->eTableName = QStringLiteral("NOTLAR");
        // This is the form's own handler, the one that "inherited" in a script refers to.
        list->beforePost = [](data::DataSet&) { ui().showMessage(QStringLiteral("own")); };
        list->open();
    }

    // Appends and posts one row, so every BeforePost handler, own or scripted, runs inside post.
    void addNote(int id)
    {
        list->append();
        list->fieldByName(QStringLiteral("ID")).setValue(id);
        list->fieldByName(QStringLiteral("METIN")).setValue(QStringLiteral("not"));
        list->post();
    }

    QWidget form;
    data::TDDSet* list = nullptr;
    // Member initializers run before the constructor body, so the designer is made while the form
    // has no name and no data set yet.
    TZenvaroDesigner* designer = new TZenvaroDesigner(form);
};

TEST_F(FormScriptTest, InheritedDecidesWhereTheFormsOwnHandlerRuns)
{
    struct Case {
        const char* body;
        QStringList shown;
    };
    // With "inherited" first, the own handler shows before the script's message. With it last, the
    // own handler shows after. Without it, the own handler does not run at all.
    const Case cases[] = {
        {"inherited;\n  ShowMessage('script');", {QStringLiteral("own"), QStringLiteral("script")}},
        {"ShowMessage('script');\n  inherited;", {QStringLiteral("script"), QStringLiteral("own")}},
        {"ShowMessage('script');", {QStringLiteral("script")}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Messages are cleared between cases so that each case compares only its own output.
        user.clear();
        // The second argument binds component, event and routine, separated by commas.
        designer->LoadScript(QStringLiteral("procedure onRecordBeforePost(DataSet: Variant);\nbegin\n  ")
                                 + QString::fromUtf8(c.body) + QStringLiteral("\nend;"),
                             QStringLiteral("tDBG,BeforePost,onRecordBeforePost"));
        addNote(++id);
        EXPECT_EQ(user.texts(), c.shown);
    }
    // All three posts are stored, including the case without "inherited", so skipping the own
    // handler does not block the post.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR")).toInt(), 3);
}

TEST_F(FormScriptTest, TheEventsSenderIsTheDataSet)
{
    // The binding has spaces and different letter case around its names and a malformed second
    // line, yet the hook must still fire.
    designer->LoadScript(QStringLiteral("procedure BeforePost(DataSet: Variant);\nbegin\n"
                                        "  DataSet.FieldByName('METIN').Value := 'senaryo ' + DataSet.eTableName;\nend;"),
                         QStringLiteral("tdbg , beforepost , BeforePost\nbozuk satır\n"));
    addNote(1);
    // The DataSet parameter is tDBG itself. The script reads its eTableName and writes it into
    // METIN before the row is stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE ID = 1")).toString(), QStringLiteral("senaryo NOTLAR"));
}

TEST_F(FormScriptTest, ARoutineCanRefuseAPostByRaising)
{
    designer->LoadScript(QStringLiteral("procedure Check;\nbegin\n  if tDBG.FieldByName('METIN').Value = 'not' then\n"
                                        "    raise Exception.Create('Metin olamaz');\nend;"),
                         QStringLiteral("tDBG,BeforePost,Check"));
    // A raise inside the routine stops the post and reaches the caller as a std::exception.
    EXPECT_THROW(addNote(1), std::exception);
    // Cancelling drops the appended row, so nothing reaches the table.
    list->cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR")).toInt(), 0);
}

TEST_F(FormScriptTest, LoadingAgainOrWithoutScriptGivesTheOwnHandlerBack)
{
    const QString script = QStringLiteral("procedure P;\nbegin\n  inherited;\n  ShowMessage('script');\nend;");
    designer->LoadScript(script, QStringLiteral("tDBG,BeforePost,P"));
    // Loading the same script twice must hook the event once: each message appears only once.
    designer->LoadScript(script, QStringLiteral("tDBG,BeforePost,P"));
    addNote(1);
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("own"), QStringLiteral("script")}));

    user.clear();
    // Loading an empty script with no bindings unhooks the routine, and the own handler runs alone
    // again.
    designer->LoadScript(QString(), QString());
    addNote(2);
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("own")));
}

TEST_F(FormScriptTest, ButtonClicksRunTheirRoutineAfterTheOwnConnections)
{
    auto* button = new QPushButton(&form);
    button->setObjectName(QStringLiteral("btnHesapla"));
    // Connected before the script is loaded, so this slot runs ahead of the routine.
    QObject::connect(button, &QPushButton::clicked, [] { ui().showMessage(QStringLiteral("own")); });
    designer->LoadScript(QStringLiteral("procedure Click(Sender: Variant);\nbegin\n  ShowMessage(Sender.Name);\n"
                                        "  raise Exception.Create('tıklama hatası');\nend;"),
                         QStringLiteral("btnHesapla,OnClick,Click"));
    button->click();
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("own"), QStringLiteral("btnHesapla"),
                                         QStringLiteral("Line 4, column 3 in Click: tıklama hatası")}));
}

TEST_F(FormScriptTest, ABeforePostThatPostsEndsWithTheLimitNotTheStack)
{
    // BP posts again from inside BeforePost and re-enters itself. The run must end with a
    // LimitExceeded error at the Post line, not with a stack overflow.
    designer->LoadScript(QStringLiteral("procedure BP(DataSet: Variant);\nbegin\n  DataSet.Post;\nend;"),
                         QStringLiteral("tDBG,BeforePost,BP"));
    try {
        addNote(1);
        ADD_FAILURE() << "the post went through";
    } catch (const script::ScriptError& error) {
        EXPECT_EQ(error.kind(), script::ScriptError::Kind::LimitExceeded);
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Line 3, column 3 in BP: "))) << error.text().toStdString();
    }
    // After the refused post, cancel leaves the table empty.
    list->cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR")).toInt(), 0);
}

TEST_F(FormScriptTest, AnOnChangeThatChangesItsOwnTextShowsOneError)
{
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edtNot"));
    // Each change sets the text again, which raises OnChange again. Exactly one error must be
    // shown, ending with "check for endless recursion".
    designer->LoadScript(QStringLiteral("procedure Chg(Sender: Variant);\nbegin\n  Sender.Text := Sender.Text + 'x';\n"
                                        "end;"),
                         QStringLiteral("edtNot,OnChange,Chg"));
    edit->setText(QStringLiteral("a"));
    const QStringList errors = user.texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Line 3, column "))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral("check for endless recursion"))) << errors.first().toStdString();

    user.clear();
    // Here the second call sets the same text "sabit" again, so the chain stops and no error is
    // shown.
    designer->LoadScript(QStringLiteral("procedure Chg(Sender: Variant);\nbegin\n  Sender.Text := 'sabit';\nend;"),
                         QStringLiteral("edtNot,OnChange,Chg"));
    edit->setText(QStringLiteral("b"));
    EXPECT_EQ(edit->text(), QStringLiteral("sabit")) << "a change that settles is no error";
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(FormScriptTest, AnAfterScrollThatMovesOnEndsWithTheLimit)
{
    // More rows than the stack could hold calls for.
    exec(QStringLiteral("CREATE TABLE RAKAM (N int)"));
    // RAKAM holds the digits 0 to 9. Five copies joined with e.N < 3 give 3 × 10 × 10 × 10 × 10 =
    // 30000 distinct ids.
    for (int digit = 0; digit < 10; ++digit)
        exec(QStringLiteral("INSERT INTO RAKAM (N) VALUES (%1)").arg(digit));
    exec(QStringLiteral("CREATE TABLE SATIR (ID int)"));
    exec(QStringLiteral("INSERT INTO SATIR (ID) SELECT a.N + 10*b.N + 100*c.N + 1000*d.N + 10000*e.N "
                        "FROM RAKAM a, RAKAM b, RAKAM c, RAKAM d, RAKAM e WHERE e.N < 3"));
    auto* rows = new data::TDDSet(&form);
    rows->setObjectName(QStringLiteral("tSatir"));
    rows->setConnection(&sdm().DB);
    rows->eTableName = QStringLiteral("SATIR");
    rows->open();
    ASSERT_EQ(rows->recordCount(), 30000);
    // Each AfterScroll calls Next, which scrolls again. The limit has to stop the walk before
    // record 2000.
    designer->LoadScript(QStringLiteral("procedure Kaydir(DataSet: Variant);\nbegin\n  DataSet.Next;\nend;"),
                         QStringLiteral("tSatir,AfterScroll,Kaydir"));
    try {
        rows->next();
        ADD_FAILURE() << "the walk went through";
    } catch (const script::ScriptError& error) {
        EXPECT_EQ(error.kind(), script::ScriptError::Kind::LimitExceeded);
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Line 3, column 3 in Kaydir: "))) << error.text().toStdString();
    }
    EXPECT_LT(rows->recNo(), 2000);
}

TEST_F(FormScriptTest, AFormsScriptCannotFreeTheForm)
{
    auto form2 = std::make_unique<QDialog>();
    form2->setObjectName(QStringLiteral("FSecim"));
    // alive becomes null if the dialog is destroyed.
    QPointer<QDialog> alive(form2.get());
    auto* dialogDesigner = new TZenvaroDesigner(*form2);
    // deleteLater on Self is not reachable from the script. The routine fails with a shown error,
    // and CallScriptRoutine returns false.
    dialogDesigner->LoadScript(QStringLiteral("procedure onFormBeforeShow;\nbegin\n  Self.deleteLater;\nend;"), QString());
    EXPECT_FALSE(dialogDesigner->CallScriptRoutine(QStringLiteral("onFormBeforeShow")));
    EXPECT_EQ(user.texts(MessageKind::Error),
              QStringList(QStringLiteral("Line 3, column 8 in onFormBeforeShow: QDialog has no member 'deleteLater'")));
    // Pending deferred deletes are flushed so that any queued deletion would have taken effect
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull());
}

TEST_F(FormScriptTest, MomentsRunWhenDeclaredAndTheirErrorsAreShown)
{
    // Shown is a script global that keeps its value between routine calls.
    designer->LoadScript(QStringLiteral("var Shown: Integer;\n"
                                        "procedure onFormBeforeShow;\nbegin\n  Shown := Shown + 1;\n"
                                        "  Self.Caption := 'Notlar ' + IntToStr(Shown);\nend;\n"
                                        "procedure onFormAfterShow;\nbegin\n  Shown := Shown div 0;\nend;\n"
                                        "procedure onFormBeforeClose;\nbegin\n  while True do ;\nend;"),
                         QString());
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("onFormBeforeShow")));
    // Two calls raise Shown to 2, which shows in the window title.
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("onFormBeforeShow")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Notlar 2")) << "globals keep their values between moments";
    // Calling a routine the script does not declare returns true and shows nothing.
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("onRecordAfterPost"))) << "an undeclared moment does nothing";
    EXPECT_TRUE(user.texts().isEmpty());

    // Division by zero and the endless loop each fail, return false and show one error naming the
    // line of the failing statement, 9 and 13.
    EXPECT_FALSE(designer->CallScriptRoutine(QStringLiteral("onFormAfterShow")));
    EXPECT_FALSE(designer->CallScriptRoutine(QStringLiteral("onFormBeforeClose")));
    const QStringList errors = user.texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("Line 9, column "))) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).startsWith(QStringLiteral("Line 13, column "))) << errors.at(1).toStdString();
}

TEST_F(FormScriptTest, AScriptThatDoesNotCompileIsShownAndTheFormGoesOn)
{
    // Yok is undeclared, so compiling fails. The error is shown, and no script is kept.
    designer->LoadScript(QStringLiteral("procedure onFormBeforeShow;\nbegin\n  Yok := 1;\nend;"),
                         QStringLiteral("tDBG,BeforePost,onFormBeforeShow"));
    EXPECT_FALSE(designer->hasScript());
    EXPECT_EQ(user.texts(MessageKind::Error),
              QStringList(QStringLiteral("Line 3, column 3 in onFormBeforeShow: Unknown identifier 'Yok'")));
    // With no compiled script, the call behaves like an undeclared routine and returns true.
    EXPECT_TRUE(designer->CallScriptRoutine(QStringLiteral("onFormBeforeShow")));
    user.clear();
    addNote(1);
    // The binding was not installed, so only the own handler runs on post.
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("own")));
}

TEST_F(FormScriptTest, PrepareDesignLoadsTheScriptOfTheFormsRow)
{
    form.setObjectName(QStringLiteral("F'Not"));
    // The form name's quote is doubled in the SQL literal. PrepareDesign must look up this row by
    // the form's real object name.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, FSCRIPT, SCRIPTEVENTS) VALUES ('F''Not', "
                        "'procedure Log; begin inherited; ShowMessage(''script''); end;', 'tDBG,BeforePost,Log')"));
    // PrepareDesign sets Root to the form and loads FSCRIPT and SCRIPTEVENTS from the matching
    // FORMLAR row.
    designer->PrepareDesign();
    EXPECT_EQ(designer->Root, &form);
    EXPECT_TRUE(designer->hasScript());
    addNote(1);
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("own"), QStringLiteral("script")}));
}

TEST_F(FormScriptTest, SimpleDialogsRunTheirScriptAtShowAndClose)
{
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, FSCRIPT) VALUES ('FSecim', "
                        "'procedure onFormBeforeShow; begin ShowMessage(''show''); end;\n"
                        "procedure onFormBeforeClose; begin ShowMessage(''close''); end;')"));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FSecim"));
    designer::AttachDialogScript(dialog);
    // Repeated calls return the same designer, so a dialog is never hooked twice.
    EXPECT_EQ(&designer::AttachDialogScript(dialog), &designer::AttachDialogScript(dialog)) << "one designer per dialog";

    // The script runs at every show and at every close, whether the dialog ends through accept()
    // or close().
    dialog.show();
    dialog.accept();
    dialog.show();
    dialog.close();
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("show"), QStringLiteral("close"), QStringLiteral("show"),
                                         QStringLiteral("close")}));

    user.clear();
    // With the design switch set to "0", a dialog attached afterwards runs no script.
    SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("0"));
    QDialog switchedOff;
    switchedOff.setObjectName(QStringLiteral("FSecim"));
    designer::AttachDialogScript(switchedOff);
    switchedOff.show();
    switchedOff.close();
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(FormScriptTest, ADialogShownAgainByItsOwnScriptKeepsTheRunningScript)
{
    // The routine hides and re-shows its own dialog. N reaching 2 shows that the second show did
    // not reload the script and reset the global.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, FSCRIPT, SCRIPTEVENTS) VALUES ('FTekrar', "
                        "'var N: Integer;\nprocedure Tekrar(Sender: Variant);\nbegin\n  Self.Hide;\n  Self.Show;\n"
                        "  N := N + 1;\n  ShowMessage(''tekrar '' + IntToStr(N));\nend;', 'btnTekrar,OnClick,Tekrar')"));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FTekrar"));
    auto* button = new QPushButton(&dialog);
    button->setObjectName(QStringLiteral("btnTekrar"));
    designer::AttachDialogScript(dialog);
    dialog.show();
    button->click();
    button->click();
    EXPECT_EQ(user.texts(), QStringList({QStringLiteral("tekrar 1"), QStringLiteral("tekrar 2")}));
}

TEST_F(FormScriptTest, TheDesignSwitchIsOnUnlessItIsZero)
{
    EXPECT_TRUE(TZenvaroDesigner::DesigningOn());
    // The switch reads as on until its parameter is "0".
    SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("0"));
    EXPECT_FALSE(TZenvaroDesigner::DesigningOn());
}

TEST_F(FormScriptTest, RunScriptTextRunsACommandWithTheMenuFunctions)
{
    // hookCalls records menu function calls as their name followed by their arguments.
    designer::RunScriptText(QStringLiteral("FCSR('ODALAR', 2);"));
    EXPECT_EQ(hookCalls, QStringList(QStringLiteral("FCSR ODALAR 2")));
}

} // namespace
} // namespace kb::test
