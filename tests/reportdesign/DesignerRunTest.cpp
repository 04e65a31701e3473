// The designer window running statements, making templates and trying them out.
#include "DesignerFixture.h"

#include "core/ProgramFolder.h"
#include "data/TDDSet.h"
#include "grid/GridTableView.h"
#include "reportdesign/DesignerRules.h"
#include "reportdesign/TFAlanSec.h"
#include "reportdesign/TFRaporTas.h"
#include "reports/ReportCatalogue.h"
#include "reports/TemplateFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using reports::TFRaporTas;

// The error shown whenever a first line is refused.
const QString forbidden = QStringLiteral("Bu tablolarla bu islemler yapilamaz");

TEST_F(DesignerTest, TheFirstLineDecidesWhatMayRun)
{
    struct Case {
        const char* sql;
        bool refused;
    };
    // USER and CONFIG are refused whatever the case of the statement. Update and delete on
    // FOLYOISL are refused too, while a plain select on it runs and finds the one seeded row.
    const Case cases[] = {
        {"SELECT * FROM [USER]", true},
        {"select kodu from config", true},
        {"UPDATE FOLYOISL SET BORC = 0", true},
        {"delete from folyoisl", true},
        {"SELECT * FROM FOLYOISL", false},
    };
    TFRaporTas& window = designer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        user.clear();
        runFirstLine(QString::fromLatin1(c.sql));
        if (c.refused) {
            EXPECT_EQ(user.texts(MessageKind::Error), QStringList{forbidden});
        } else {
            EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty());
            ASSERT_NE(window.resultQuery(), nullptr);
            EXPECT_EQ(window.resultQuery()->recordCount(), 1);
            EXPECT_EQ(window.LKayit->text(), QStringLiteral(" Listelenen  : 1"));
        }
    }
    // BORC still holding the seeded 50 proves the refused UPDATE never reached the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BORC FROM FOLYOISL")).toDouble(), 50.0);
}

TEST_F(DesignerTest, ACommandOnAnotherTableRunsAndIsReportedDone)
{
    designer();
    // A delete on a table outside the refused list runs. Dropping K3 leaves 2 of the 3 sales, and
    // the statement is logged with table SQL and operation UPDDEL.
    runFirstLine(QStringLiteral("DELETE FROM SATIS WHERE KODU = 'K3'"));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("İşlem Başarıyla Tamamlandı")});
    EXPECT_EQ(count(QStringLiteral("SATIS")), 2);
    EXPECT_EQ(count(QStringLiteral("[LOG]"), QStringLiteral("[TABLE]='SQL' AND ISLEM='UPDDEL' AND DEGISIKLIK LIKE 'DELETE FROM SATIS%'")), 1);
}

TEST_F(DesignerTest, AFailingCommandIsNotReportedDone)
{
    designer();
    // The statement fails on an unknown table, so no success message may follow.
    runFirstLine(QStringLiteral("DELETE FROM YOKTABLO"));
    EXPECT_FALSE(user.texts(MessageKind::Info).contains(QStringLiteral("İşlem Başarıyla Tamamlandı")));
}

// A select is logged the same way as a command. It fills the count label and, while the title is
// empty, sets the title to the table name plus Listesi. The run also leaves the SQL trace switched
// on.
TEST_F(DesignerTest, AQueryIsLoggedListedAndTitledAfterItsTable)
{
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT KODU, ADET FROM SATIS ORDER BY KODU"));
    EXPECT_EQ(count(QStringLiteral("[LOG]"),
                    QStringLiteral("[TABLE]='SQL' AND ISLEM='UPDDEL' AND DEGISIKLIK='SELECT KODU, ADET FROM SATIS ORDER BY KODU'")),
              1);
    EXPECT_EQ(window.LKayit->text(), QStringLiteral(" Listelenen  : 3"));
    EXPECT_EQ(window.EBaslik->text(), QStringLiteral("SATIS Listesi"));
    EXPECT_TRUE(sdm().SqlTraceOn);
    // A title typed by the user stays.
    window.EBaslik->setText(QStringLiteral("Satışlar"));
    runFirstLine(QStringLiteral("SELECT * FROM FOLYOISL"));
    EXPECT_EQ(window.EBaslik->text(), QStringLiteral("Satışlar"));
}

TEST_F(DesignerTest, TheTemplateIsMadeFromTheVisibleColumnsWithTheirWidths)
{
    TFRaporTas& window = designer();
    const QString sql = QStringLiteral("SELECT KODU, ADI, ADET, TUTAR, FIYAT FROM SATIS");
    runFirstLine(sql);
    // Hidden FIYAT is left out of the template. Each visible column's pixel width becomes a field
    // width, as the comment in the expected lines shows.
    window.cxStdGrid->setColumnWidth(QStringLiteral("KODU"), 200);
    window.cxStdGrid->setColumnWidth(QStringLiteral("ADI"), 40);
    window.cxStdGrid->setColumnWidth(QStringLiteral("ADET"), 40);
    window.cxStdGrid->setColumnWidth(QStringLiteral("TUTAR"), 80);
    window.cxStdGrid->setColumnVisible(QStringLiteral("FIYAT"), false);
    QTest::keyClick(window.MM, Qt::Key_F3);

    // The date, time and fetch-date lines are pushed right by 78 spaces.
    const QString indent(78, QLatin1Char(' '));
    const QStringList expected{
        sql,
        QString(),
        QStringLiteral("Zenvaro"),
        indent + QStringLiteral("Tarih       : [BUGUN   ]"),
        indent + QStringLiteral("Saat        :   [BUSAAT]"),
        indent + QStringLiteral("Alındığı T. : [GTARIH  ]"),
        QString(),
        QStringLiteral("                         ............      LİSTESİ  "),
        QString(),
        QString(),
        // KODU: 200 pixels give 20; ADI: 40 give 5, its name's length + 2 too; ADET: 5 widened to 9; TUTAR: 80 give 10.
        QStringLiteral("  KODU                 ADI   ADET      TUTAR     "),
        QStringLiteral("  -------------------- ----- --------- ----------"),
        QStringLiteral("{ [KODU              ] [ADI] [>ADET:N] [$TUTAR:N]}"),
    };
    EXPECT_EQ(window.memoLines(), expected);
    window.resize(1100, 760);
    shoot(window, QStringLiteral("designer-design.png"));
}

TEST_F(DesignerTest, TheTemplateNeedsAResultAndAsksBeforeAddingToADesign)
{
    TFRaporTas& window = designer({QStringLiteral("SELECT * FROM SATIS")});
    QTest::keyClick(window.MM, Qt::Key_F3);
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")});

    // With a design below the SQL, making a template asks first. Answering no leaves all four
    // lines as they were.
    const QStringList design{QStringLiteral("SELECT * FROM SATIS"), QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("{[KODU]}")};
    window.setMemoLines(design);
    QTest::keyClick(window.MM, Qt::Key_F2);
    user.clear();
    user.answerConfirm(false);
    QTest::keyClick(window.MM, Qt::Key_F3);
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")});
    EXPECT_EQ(window.memoLines(), design);
}

TEST_F(DesignerTest, F4SavesTheMemoUnderTheUserAndOpensTheFilterDialogOnIt)
{
    struct Case {
        const char* userCode;
        const char* fileName;
    };
    // The file name comes from the user code. An empty code gives Rapor, RESEPSIYON1 is cut to its
    // first 8 characters, and in ..\A/B each dot and slash becomes an underscore.
    const Case cases[] = {{"", "Rapor"}, {"RESEPSIYON1", "RESEPSIY"}, {"..\\A/B", "___A_B"}};
    QStringList opened;
    bool tracedInside = false;
    // The hook stands in for the filter dialog, recording which file it was given and whether
    // tracing was on at that moment.
    setQueryReportDialog([&](const QString& fileName) {
        opened << fileName;
        tracedInside = sdm().SqlTraceOn;
    });
    TFRaporTas& window = designer({QStringLiteral("SELECT * FROM SATIS"), QStringLiteral("0"), QStringLiteral("{[KODU]}")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        sdm().UserCode = QString::fromLatin1(c.userCode);
        QTest::keyClick(window.MM, Qt::Key_F4);
        EXPECT_EQ(opened.takeLast(), QString::fromLatin1(c.fileName));
        EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("RPR/") + QString::fromLatin1(c.fileName))),
                  window.memoLines());
    }
    // The hook captures locals by reference, so it is removed before they go out of scope.
    setQueryReportDialog({});
    EXPECT_TRUE(tracedInside);
    // The designer's own trace outlives the filter dialog.
    EXPECT_TRUE(sdm().SqlTraceOn);
}

TEST_F(DesignerTest, TheTableStructureIsWrittenIntoTheMemo)
{
    TFRaporTas& window = designer({QStringLiteral("eski")});
    window.tableCB->setEditText(QStringLiteral("KASA"));
    user.answerConfirm(false);
    // The structure is written only after a yes: the first click, answered no, keeps eski.
    QTest::mouseClick(window.btnTabloYapisi, Qt::LeftButton);
    EXPECT_EQ(window.memoLines(), QStringList{QStringLiteral("eski")});
    user.answerConfirm(true);
    QTest::mouseClick(window.btnTabloYapisi, Qt::LeftButton);
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")));
    // The line after the table name is built from the column name padded to 16 characters, then a
    // colon and the type, with nvarchar(10) shown as String(10).
    const QStringList expected{QStringLiteral("KASA"),
                               QString(),
                               QString(),
                               QStringLiteral("Field Name          Field Type "),
                               QStringLiteral("---------------     ------------"),
                               QStringLiteral("ID              :  Integer"),
                               QStringLiteral("ODA             :  String(10)"),
                               QStringLiteral("TUTAR           :  Float")};
    EXPECT_EQ(window.memoLines(), expected);
}

TEST_F(DesignerTest, TheFieldChooserWritesTheSelectOfTheChosenFields)
{
    data::TDDSet query;
    query.setConnection(&sdm().DB);
    QString select;
    reports::TFAlanSec chooser(query, QStringLiteral("SATIS"), select);
    chooser.show();
    // SATIS has ten fields. The sort list holds one entry more, and index 0 of it gives no ORDER
    // BY.
    ASSERT_EQ(chooser.lbSecenekler->count(), 10);
    EXPECT_EQ(chooser.cbSiralama->count(), 11);
    const auto pick = [&](const char* field) {
        chooser.lbSecenekler->setCurrentItem(chooser.lbSecenekler->findItems(QString::fromLatin1(field), Qt::MatchExactly).value(0));
        QTest::mouseClick(chooser.btnSec, Qt::LeftButton);
    };
    pick("ADET");
    pick("KODU");
    // Moving the selected KODU up puts it before ADET, which gives the column order [KODU],[ADET].
    QTest::mouseClick(chooser.btnYukari, Qt::LeftButton);
    chooser.cbSiralama->setCurrentText(QStringLiteral("ADI"));
    shoot(chooser, QStringLiteral("field-chooser.png"));
    QTest::mouseClick(chooser.btnAktar, Qt::LeftButton);
    EXPECT_EQ(select, QStringLiteral("SELECT [KODU],[ADET]  FROM [SATIS] WHERE 1=1  ORDER BY [ADI]"));

    QTest::mouseClick(chooser.btnTumunuSec, Qt::LeftButton);
    EXPECT_EQ(chooser.lbSecenekler->count(), 0);
    QTest::mouseClick(chooser.btnTumunuCikar, Qt::LeftButton);
    EXPECT_EQ(chooser.lbSecilenler->count(), 0);
    // With all fields checked and no sort chosen, the statement becomes SELECT * with no ORDER BY.
    chooser.cbTumAlanlar->setChecked(true);
    chooser.cbSiralama->setCurrentIndex(0);
    QTest::mouseClick(chooser.btnAktar, Qt::LeftButton);
    EXPECT_EQ(select, QStringLiteral("SELECT * FROM [SATIS] WHERE 1=1 "));
}

TEST_F(DesignerTest, SqlOlusturWalksTheQuestionChainUntilAnAnswerIsNo)
{
    TFRaporTas& window = designer({QStringLiteral("eski")});
    window.tableCB->setEditText(QStringLiteral("SATIS"));
    user.answerConfirm(true);   // the SQL is made anew
    // The field chooser opens modally after the first answer, so it is driven from the event loop.
    onNextModal([](QDialog& dialog) {
        auto& chooser = static_cast<reports::TFAlanSec&>(dialog);
        chooser.lbSecenekler->setCurrentRow(1);   // KODU
        QTest::mouseClick(chooser.btnSec, Qt::LeftButton);
        chooser.lbSecenekler->setCurrentRow(4);   // ADET, after KODU left
        QTest::mouseClick(chooser.btnSec, Qt::LeftButton);
        QTest::mouseClick(chooser.btnAktar, Qt::LeftButton);
    });
    user.answerConfirm(true);   // run it
    user.answerConfirm(true);   // make the template
    user.answerConfirm(false);  // no try-out
    QTest::keyClick(window.tableCB->lineEdit(), Qt::Key_Return);

    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?"),
                                         QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"),
                                         QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?"),
                                         QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")}));
    const QStringList memo = window.memoLines();
    // 13 lines: the generated select followed by the twelve template lines, the same layout as in
    // the template test.
    ASSERT_EQ(memo.size(), 13);
    EXPECT_EQ(memo.first(), QStringLiteral("SELECT [KODU],[ADET]  FROM [SATIS] WHERE 1=1 "));
    EXPECT_TRUE(memo.last().startsWith(QStringLiteral("{ [KODU")));
    EXPECT_EQ(window.resultQuery()->recordCount(), 3);
}

TEST_F(DesignerTest, SqlOlusturNeedsATableOfTheList)
{
    TFRaporTas& window = designer({QStringLiteral("eski")});
    // The text is not one of the listed tables, so Return neither asks anything nor changes the
    // memo.
    window.tableCB->setEditText(QStringLiteral("SATIS; DROP TABLE SATIS"));
    QTest::keyClick(window.tableCB->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(user.texts().isEmpty());
    EXPECT_EQ(window.memoLines(), QStringList{QStringLiteral("eski")});
}

} // namespace
} // namespace kb::test
