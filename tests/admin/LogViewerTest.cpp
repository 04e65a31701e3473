// "Log Listesi": the log read only, and a deleted record put back from it.
#include "AdminFixture.h"

#include "admin/TFLog.h"
#include "reportdesign/ReportDesigner.h"
#include "reportdesign/TFRaporTas.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using admin::TFLog;

// Every test has an empty MASA table and three LOG rows for it, each with KAYITNO 7: an insert, a
// delete with its field list, and a SQL row.
class LogViewerTest : public AdminTest {
protected:
    LogViewerTest()
    {
        exec(QStringLiteral("CREATE TABLE MASA ([ID] [int] IDENTITY (1, 1) NOT NULL PRIMARY KEY, [KOD] [nvarchar] (10) NULL, [ACIK] [bit] NULL)"));
        log(QStringLiteral("EKLE"), QStringLiteral("KOD : M1"));
        log(QStringLiteral("SIL"), QStringLiteral("ID          : 7\rKOD         : M1\rACIK        : True\r"));
        // The statement holds a double-quoted literal; the designer test below expects it with
        // single quotes.
        log(QStringLiteral("SQL"), QStringLiteral("SELECT \"A\" FROM MASA"));
    }

    void log(const QString& operation, const QString& content)
    {
        exec(QStringLiteral("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                            "('03.10.2026','10:00:00','S(PC1)',N'")
             + operation + QStringLiteral("',N'MASA','7','BD',N'") + content + QStringLiteral("')"));
    }

    // Opens the viewer, moves to the first row of the given operation, and then clicks and
    // double-clicks that row. recNo counts from 1 and model rows from 0, hence the -1. The caller
    // owns the returned form.
    std::unique_ptr<TFLog> shownOn(const QString& operation)
    {
        auto form = std::make_unique<TFLog>();
        form->show();
        QApplication::processEvents();
        EXPECT_TRUE(form->listDataSet().locate(QStringLiteral("ISLEM"), {operation}));
        QTreeView& rows = form->listView().rows();
        const QPoint row = rows.visualRect(rows.model()->index(form->listDataSet().recNo() - 1, 0)).center();
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, row);
        return form;
    }
};

TEST_F(LogViewerTest, TheLogCannotBeChangedFromTheViewer)
{
    auto form = shownOn(QStringLiteral("SIL"));
    // Insert, delete and copy are off, and so is edit.
    for (const char* name : {"AEkle", "ASil", "ACogalt"})
        EXPECT_FALSE(form->action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form->action(QStringLiteral("AYenile"))->isEnabled());
    // The double click shows the record instead of changing it.
    EXPECT_EQ(form->currentPage(), forms::FormPage::Record);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Browse);
}

TEST_F(LogViewerTest, TheRestoreButtonBringsADeletedRecordBackOnce)
{
    auto form = shownOn(QStringLiteral("SIL"));
    QTest::mouseClick(form->btnGeriAl, Qt::LeftButton);
    // Exactly one info message. ID=1: the row gets a fresh identity in the empty table, not the
    // logged 7.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Silinen kayıt tabloya tekrar eklendi.")});
    EXPECT_EQ(count(QStringLiteral("MASA"), QStringLiteral("KOD='M1' AND ACIK=1 AND ID=1")), 1);
}

TEST_F(LogViewerTest, ARowThatIsNotADeleteRefusesTheRestore)
{
    auto form = shownOn(QStringLiteral("EKLE"));
    QTest::mouseClick(form->btnGeriAl, Qt::LeftButton);
    // The refusal is shown as an error message, not thrown to the caller, and MASA stays empty.
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir.")});
    EXPECT_EQ(count(QStringLiteral("MASA")), 0);
}

TEST_F(LogViewerTest, SendingSqlToTheDesignerNeedsItsPasswordAndPutsTheStatementInTheMemo)
{
    // The designer must be installed and its password set before the menu action can open it.
    reports::InstallReportDesigner();
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QStringLiteral("RAPOR"));
    auto form = shownOn(QStringLiteral("SQL"));
    QAction* send = form->findChild<QAction*>(QStringLiteral("mnuSqlRapor"));
    ASSERT_NE(send, nullptr);
    QStringList memo;
    // Copies the memo only when the modal dialog is the report designer, so any other dialog
    // leaves memo empty.
    const auto takeMemo = [&memo](QDialog& dialog) {
        if (auto* designer = qobject_cast<reports::TFRaporTas*>(&dialog))
            memo = designer->memoLines();
    };
    user.answerText(QStringLiteral("YANLIS"));
    withModalForm([&] { send->trigger(); }, takeMemo);
    QApplication::processEvents();
    // A wrong password gives the no-rights message and never opens the designer.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
    EXPECT_TRUE(memo.isEmpty());
    user.clear();
    user.answerText(QStringLiteral("RAPOR"));
    withModalForm([&] { send->trigger(); }, takeMemo);
    // The right password opens the designer with the statement, its double quotes turned into
    // single quotes.
    EXPECT_EQ(memo, QStringList{QStringLiteral("SELECT 'A' FROM MASA")});
}

TEST_F(LogViewerTest, TheRecordHistoryOfAFormOpensTheViewerOnThatRecord)
{
    auto form = openForm(QStringLiteral("FMASA"), QStringLiteral("MASA"), QStringLiteral("Masalar"));
    // M9 is the first row of the new table, so its ID is 1, and the reopen makes the form see it.
    exec(QStringLiteral("INSERT INTO MASA (KOD) VALUES ('M9')"));
    data::ReopenDataSet(form->listDataSet());
    log(QStringLiteral("YENILE"), QStringLiteral("KOD : M9"));
    // Only the YENILE row points at record 1; the fixture's rows all point at 7. So the history
    // viewer must list YENILE alone.
    exec(QStringLiteral("UPDATE [LOG] SET KAYITNO='1' WHERE ISLEM='YENILE'"));
    QStringList operations;
    withModalForm([&] { form->action(QStringLiteral("AKayitGecmisi"))->trigger(); },
                  [&operations](QDialog& viewer) {
                      // The modal dialog is taken to be the TFLog viewer. Its rows are read by
                      // index, without moving the current record.
                      data::TDDSet& list = static_cast<TFLog&>(viewer).listDataSet();
                      for (int row = 0; row < list.recordCount(); ++row)
                          operations.append(list.valueAt(row, list.fieldByName(QStringLiteral("ISLEM"))).toString());
                  });
    EXPECT_EQ(operations, QStringList{QStringLiteral("YENILE")});
}

} // namespace
} // namespace kb::test
