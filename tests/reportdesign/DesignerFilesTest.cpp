// The designer's layouts, outputs, menu settings and memo commands.
#include "DesignerFixture.h"
#include "../reports/ZipMember.h"

#include "core/IniFile.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "grid/GridTableView.h"
#include "reportdesign/TFRaporTas.h"
#include "reports/TemplateFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

namespace kb::test {
namespace {

using reports::TFRaporTas;

// Looks the action up by object name. A missing action fails the test with the name in the
// message.
void trigger(TFRaporTas& window, const char* action)
{
    QAction* found = window.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// First an empty title is refused with an error. Then a titled save asks once and writes an INI
// file named after the title under RprX, with the SQL stored as key SQL of section Rapor Tasarim.
// Reopening the file restores the memo, the title, a rerun result and the hidden-column state.
TEST_F(DesignerTest, AGridLayoutIsSavedUnderItsTitleAndOpensWithItsSql)
{
    TFRaporTas& window = designer();
    const QString sql = QStringLiteral("SELECT KODU, ADI, ADET FROM SATIS");
    runFirstLine(sql);
    window.EBaslik->clear();
    trigger(window, "ATasKaydet");
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz")});

    window.EBaslik->setText(QStringLiteral("Satış Özeti"));
    window.cxStdGrid->setColumnVisible(QStringLiteral("ADI"), false);
    user.clear();
    user.answerConfirm(true);
    trigger(window, "ATasKaydet");
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Satış Özeti Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")});
    const QString path = programFile(QStringLiteral("RprX/Satış Özeti"));
    IniFile saved(path);
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.value(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL")), sql);

    // Saving again asks before the old layout is replaced.
    user.clear();
    // Two answers are queued: yes to the save question and no to the overwrite question that
    // follows, so the second text shown is the overwrite prompt.
    user.answerConfirm(true);
    user.answerConfirm(false);
    trigger(window, "ATasKaydet");
    EXPECT_EQ(user.texts().value(1), QStringLiteral("Satış Özeti Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"));

    // The first window is destroyed here and is not touched again.
    TFRaporTas& other = designer();
    user.answerFile(path);
    trigger(other, "ATasAc");
    EXPECT_EQ(other.memoLines(), QStringList{sql});
    EXPECT_EQ(other.EBaslik->text(), QStringLiteral("Satış Özeti"));
    ASSERT_NE(other.resultQuery(), nullptr);
    // Three records, one per seeded sale, show that opening reruns the stored SQL.
    EXPECT_EQ(other.resultQuery()->recordCount(), 3);
    EXPECT_FALSE(other.cxStdGrid->isColumnVisible(QStringLiteral("ADI")));
    EXPECT_TRUE(other.cxStdGrid->isColumnVisible(QStringLiteral("ADET")));
}

TEST_F(DesignerTest, ATitleThatWouldLeaveTheLayoutFolderIsRefused)
{
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT * FROM SATIS"));
    // Joined to RprX, this title would point at the program folder's Database, so neither the
    // resolved path nor the raw one may appear.
    window.EBaslik->setText(QStringLiteral("../Database"));
    user.clear();
    trigger(window, "ATasKaydet");
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("Database"))));
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("RprX/../Database"))));
}

// Level 6 is refused before any password is asked. At level 7 a wrong password leaves editing off.
// The right password switches it on, and switching off again asks for the password once more.
TEST_F(DesignerTest, ListEditingNeedsLevelSevenAndTheSystemPassword)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT * FROM SATIS"));
    sdm().UserLevel = 6;
    user.clear();
    window.ListeDegisiklik->trigger();
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Yetki Seviyeni Yetersiz !")});
    EXPECT_FALSE(window.ListeDegisiklik->isChecked());
    EXPECT_FALSE(window.cxStdGrid->editingEnabled());

    sdm().UserLevel = 7;
    user.clear();
    user.answerText(QStringLiteral("YANLIS"));
    window.ListeDegisiklik->trigger();
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Şifreyi Bilmiyorsunuz !")));
    EXPECT_FALSE(window.cxStdGrid->editingEnabled());

    user.answerText(QStringLiteral("GIZLI"));
    window.ListeDegisiklik->trigger();
    EXPECT_TRUE(window.ListeDegisiklik->isChecked());
    EXPECT_TRUE(window.cxStdGrid->editingEnabled());
    user.answerText(QStringLiteral("GIZLI"));
    window.ListeDegisiklik->trigger();
    EXPECT_FALSE(window.ListeDegisiklik->isChecked());
    EXPECT_FALSE(window.cxStdGrid->editingEnabled());
}

TEST_F(DesignerTest, TheMemoCommandsWorkOnTheSelection)
{
    TFRaporTas& window = designer({QStringLiteral("select kodu"), QStringLiteral("from satis"), QStringLiteral("where 1=1"),
                                   QStringLiteral("kalan satır")});
    QTextCursor cursor = window.MM->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    window.MM->setTextCursor(cursor);
    trigger(window, "ABirlestir");
    EXPECT_EQ(window.memoLines(), (QStringList{QStringLiteral("select kodu from satis where 1=1"), QStringLiteral("kalan satır")}));

    // Only the joined first line is selected, so the upper-casing leaves kalan satır in lower
    // case.
    cursor = window.MM->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    window.MM->setTextCursor(cursor);
    trigger(window, "ABuyukHarf");
    EXPECT_EQ(window.memoLines(), (QStringList{QStringLiteral("SELECT KODU FROM SATIS WHERE 1=1"), QStringLiteral("kalan satır")}));
}

TEST_F(DesignerTest, TheResultIsSavedAsXmlBesideTheProgram)
{
    TFRaporTas& window = designer();
    trigger(window, "AXml");
    // Without a run there is no result to write.
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")});
    runFirstLine(QStringLiteral("SELECT KODU, ADI FROM SATIS"));
    trigger(window, "AXml");
    QFile xml(programFile(QStringLiteral("Rapor.XML")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    // Kahve comes from the ADI column of K2. Each of the three sales becomes one z:row element.
    EXPECT_TRUE(text.contains(QStringLiteral("Kahve")));
    EXPECT_EQ(text.count(QStringLiteral("<z:row")), 3);
}

TEST_F(DesignerTest, ZenvaroExcelExportsTheColumnsTheGridShows)
{
    // This station setting makes the export write the workbook without opening it, so only the
    // file is checked.
    SetStationParam(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT KODU, ADI, ADET FROM SATIS ORDER BY KODU"));
    window.cxStdGrid->setColumnVisible(QStringLiteral("ADI"), false);
    trigger(window, "AZenvaroExcel");
    const QString sheet = QString::fromUtf8(
        ZipMember(programFile(QStringLiteral("EXPORT/Rapor Tasarim.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray()));
    // K2 and the ADET header are written, but Kahve is not, because the hidden ADI column is left
    // out.
    EXPECT_TRUE(sheet.contains(QStringLiteral(">K2<")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(">ADET<")));
    EXPECT_FALSE(sheet.contains(QStringLiteral(">Kahve<")));
    // Every field of the result is still visible after the export, so the grid's hidden column
    // does not change the dataset's fields.
    for (int i = 0; i < window.resultQuery()->fieldCount(); ++i)
        EXPECT_TRUE(window.resultQuery()->field(i).visible());
}

TEST_F(DesignerTest, TheGridExportsWriteAFileNamedAfterTheWindowAndOpenIt)
{
    struct Case {
        const char* action;
        const char* file;
    };
    // Each export is named after the window title Rapor Tasarim, with the extension set by the
    // action.
    const Case cases[] = {{"AExcel", "Rapor Tasarim.xlsx"}, {"AHTML", "Rapor Tasarim.html"}, {"AText", "Rapor Tasarim.txt"}};
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT KODU, ADI FROM SATIS"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        trigger(window, c.action);
        const QString path = programFile(QString::fromLatin1(c.file));
        EXPECT_TRUE(QFileInfo(path).size() > 0);
        EXPECT_TRUE(user.openedFiles().contains(path));
    }
}

TEST_F(DesignerTest, TheOutputSettingsOfTheSystemMenuAreStored)
{
    TFRaporTas& window = designer();
    // AEkranda stores 1 in the shared Printer parameters. ADos stores its two values in the
    // station parameters, with screen output at 0.
    trigger(window, "AEkranda");
    EXPECT_EQ(GetParam(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), QString()), QStringLiteral("1"));
    trigger(window, "ADos");
    EXPECT_EQ(GetStationParam(QStringLiteral("Printer"), QStringLiteral("Çıktıyı Ekranda Göster"), QString()), QStringLiteral("0"));
    EXPECT_EQ(GetStationParam(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"), QString()), QStringLiteral("1"));
}

TEST_F(DesignerTest, F5SavesTheMemoWhereTheUserChoosesAndF1ReadsItBack)
{
    const QStringList report{QStringLiteral("SELECT * FROM SATIS WHERE GRUP = 'G1'"), QStringLiteral("0"), QStringLiteral("{[KODU]}")};
    TFRaporTas& window = designer(report);
    // The path comes from the queued file-dialog answer, not from a fixed name.
    const QString path = programFile(QStringLiteral("RPR/GRUP1.RPR"));
    user.answerFile(path);
    QTest::keyClick(window.MM, Qt::Key_F5);
    EXPECT_EQ(reports::ReadTextLines(path), report);

    TFRaporTas& other = designer({QStringLiteral("eski")});
    user.answerFile(path);
    QTest::keyClick(other.MM, Qt::Key_F1);
    EXPECT_EQ(other.memoLines(), report);
    EXPECT_EQ(other.MM->font().family(), QStringLiteral("Lucida Console"));
    // An empty answer acts as a cancelled dialog: the memo keeps what was read before.
    user.answerFile(QString());
    QTest::keyClick(other.MM, Qt::Key_F1);
    EXPECT_EQ(other.memoLines(), report);
}

TEST_F(DesignerTest, TheDataPageShowsTheResultOnlyWhileItIsShown)
{
    TFRaporTas& window = designer();
    runFirstLine(QStringLiteral("SELECT * FROM SATIS"));
    // The data grid is bound only while page index 2 is current, and it is bound to whatever the
    // latest run produced.
    EXPECT_EQ(window.DataGrid->dataSource(), nullptr);
    window.PC->setCurrentIndex(2);
    ASSERT_NE(window.DataGrid->dataSource(), nullptr);
    EXPECT_EQ(window.DataGrid->dataSource()->dataSet(), window.resultQuery());
    // A run on the page shows the new result there.
    runFirstLine(QStringLiteral("SELECT * FROM FOLYOISL"));
    EXPECT_EQ(window.DataGrid->dataSource()->dataSet(), window.resultQuery());
    window.PC->setCurrentIndex(0);
    EXPECT_EQ(window.DataGrid->dataSource(), nullptr);
}

TEST_F(DesignerTest, ANewReportAsksAndClearsTheMemo)
{
    TFRaporTas& window = designer({QStringLiteral("SELECT * FROM SATIS")});
    // No keeps the single memo line. Yes clears it, and each attempt shows the same warning.
    user.answerConfirm(false);
    trigger(window, "AYeni");
    EXPECT_EQ(window.memoLines().size(), 1);
    user.answerConfirm(true);
    trigger(window, "AYeni");
    EXPECT_TRUE(window.memoLines().isEmpty());
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")));
}

} // namespace
} // namespace kb::test
