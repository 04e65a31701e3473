// A data form's exports, through its actions as the program wires them.
#include "ReportFixture.h"
#include "ZipMember.h"

#include "core/ProgramFolder.h"
#include "data/Schema.h"
#include "data/ParameterStore.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "reports/ReportWindowsSetup.h"
#include "reports/TextReportHost.h"

#include <QAction>
#include <QFile>
#include <memory>

namespace kb::test {
namespace {

class FormExportsTest : public ReportTest {
protected:
    FormExportsTest()
    {
        InstallReportWindows();
        EnsureFrameworkTables();
        // With this station setting the workbook is only saved, and no spreadsheet program is
        // opened.
        SetStationParam(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
        sdm().UserFolder = AppFolder(QStringLiteral("Users/KAT"));
        // The angle brackets in this name check that the HTML export escapes them.
        addSale(QStringLiteral("A1"), QStringLiteral("ICECEK"), QStringLiteral("X"), QStringLiteral("Çay <sıcak>"), 3, 12.5, 0.18);
        addSale(QStringLiteral("B2"), QStringLiteral("YIYECEK"), QStringLiteral("X"), QStringLiteral("Simit"), 1, 7, 0.08);
        form.reset(forms::CreateTableForm(QStringLiteral("SATIS"), QString(), QStringLiteral("Satışlar")));
        form->show();
    }
    ~FormExportsTest() override { setTextReportHost(nullptr); }

    std::unique_ptr<forms::TFStdDev> form;
};

TEST_F(FormExportsTest, TheListGoesToAWorkbookWithTheColumnsTheGridShows)
{
    // The workbook follows the grid's visible columns, so the hidden ALT column is left out, while
    // the dataset's field stays visible.
    form->listView().setColumnVisible(QStringLiteral("ALT"), false);
    form->action(QStringLiteral("AElExcel"))->trigger();
    // This action writes under the program's EXPORT folder and names the file after the form's
    // caption.
    const QString path = programFolder() + QStringLiteral("EXPORT/Satışlar.xlsx");
    const QString xml = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")).value_or(""));
    ASSERT_FALSE(xml.isEmpty()) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral(">GRUP<")));
    EXPECT_FALSE(xml.contains(QStringLiteral(">ALT<")));
    EXPECT_TRUE(xml.contains(QStringLiteral(">Simit<")));
    // The dataset's own fields are as they were.
    EXPECT_TRUE(form->listDataSet().fieldByName(QStringLiteral("ALT")).visible());
}

TEST_F(FormExportsTest, EachGridFormatIsWrittenToTheUserFolderAndOpened)
{
    // Each case gives an action, the extension of the file it writes to the user folder, and a
    // text that file must contain.
    const struct {
        const char* action;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"AHTMLGonder", ".html", "<td>Çay &lt;sıcak&gt;</td>"},
        {"AXMLGonder", ".xml", "<cell name=\"ADI\">Simit</cell>"},
        {"ATextGonder", ".txt", "Simit"},
    };
    for (const auto& c : cases) {
        form->action(QString::fromLatin1(c.action))->trigger();
        const QString path = sdm().UserFolder + QStringLiteral("Satışlar") + QString::fromLatin1(c.extension);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.action << user.texts().join(u'|').toStdString();
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8(c.expected))) << c.action;
        // Each file is passed to the user stub's opener after it is written.
        EXPECT_EQ(user.openedFiles().last(), path);
    }
    form->action(QStringLiteral("AExceleGonder"))->trigger();
    const QString book = sdm().UserFolder + QStringLiteral("Satışlar.xlsx");
    EXPECT_TRUE(ZipMember(book, QStringLiteral("xl/worksheets/sheet1.xml")).value_or("").contains("Simit"));
}

TEST_F(FormExportsTest, GroupedRowsAreWrittenUnderTheirGroups)
{
    // When the grid is grouped by GRUP, each group's heading line comes before its rows.
    form->listView().groupBy(QStringLiteral("GRUP"));
    form->action(QStringLiteral("ATextGonder"))->trigger();
    QFile file(sdm().UserFolder + QStringLiteral("Satışlar.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("ICECEK"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Çay"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("YIYECEK"))) << lines.join(u'|').toStdString();
}

TEST_F(FormExportsTest, AnEmptyDetailIsRefused)
{
    // The detail is empty, so the action stops with a notice.
    form->action(QStringLiteral("ADexcel"))->trigger();
    EXPECT_EQ(user.texts(MessageKind::Info).value(0), QStringLiteral("Gönderilecek Kayıt Yok ! "));
}

} // namespace
} // namespace kb::test
