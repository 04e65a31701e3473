// The form's FORMLAR row, its window settings, required fields, labels,
// caption placeholders, layout files and the design commands.
#include "FormsFixture.h"

#include "core/IniFile.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/FormDesignCommands.h"
#include "forms/FormSettings.h"
#include "forms/TFStdDev.h"
#include "grid/GridTableView.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>

using namespace kb;
using namespace kb::forms;

namespace {

// Tests of how a standard form reads and writes its FORMLAR row and its layout files, each on the
// fixture's KISILER table.
class FormSettingsTest : public kb::test::FormsTest {};

TEST_F(FormSettingsTest, FirstCreationMakesTheRowAndLaterOnesOnlyReadIt)
{
    // Statements are recorded from here so the test can count the INSERT INTO FORMLAR statements
    // of each creation.
    recordStatements();
    auto form = newForm(QStringLiteral("FOTEL"), QStringLiteral("KISILER"), QStringLiteral("Oteller"));
    form->FormCreate();
    EXPECT_EQ(count(QStringLiteral("FORMLAR"), QStringLiteral("FORMADI='FOTEL'")), 1);
    // All three captions fall back to the window title Oteller given to newForm, and ETABLENAME
    // takes the list's table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LBASLIK + '|' + KBASLIK + '|' + DBASLIK + '|' + ETABLENAME FROM FORMLAR")).toString(),
              QStringLiteral("Oteller|Oteller|Oteller|KISILER"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TASARIMAKTIF FROM FORMLAR")).toInt(), 1);
    // A new row gets MAXKAYIT 1000, which reaches the controller as the default TOP text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAXKAYIT FROM FORMLAR")).toInt(), 1000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR")).toInt(), 0);
    EXPECT_EQ(form->controller().defaultTop, QStringLiteral("1000"));

    // The inserts of the first creation, expected to be exactly one.
    const int inserts = int(statements().filter(QStringLiteral("INSERT INTO FORMLAR")).size());
    EXPECT_EQ(inserts, 1);
    // Changing the row by hand shows whether the next creation reads it rather than writing it
    // again.
    exec(QStringLiteral("UPDATE FORMLAR SET LBASLIK='Otel Listesi', MAXKAYIT=5"));
    auto again = newForm(QStringLiteral("FOTEL"), QStringLiteral("KISILER"), QStringLiteral("Oteller"));
    again->FormCreate();
    EXPECT_EQ(statements().filter(QStringLiteral("INSERT INTO FORMLAR")).size(), inserts);
    EXPECT_EQ(again->controller().listCaption, QStringLiteral("Otel Listesi"));
    // KBASLIK was not changed, so the record caption stays Oteller while the list caption takes
    // the new text and TOP becomes 5.
    EXPECT_EQ(again->controller().recordCaption, QStringLiteral("Oteller"));
    EXPECT_EQ(again->controller().defaultTop, QStringLiteral("5"));
}

TEST_F(FormSettingsTest, TheTableUpgradeRunsOncePerDatabase)
{
    recordStatements();
    newForm(QStringLiteral("FBIR"), QStringLiteral("KISILER"))->FormCreate();
    // The first creation adds the newer FORMLAR columns, such as WIDTH and SCRIPTEVENTS, and marks
    // the Guncelleme parameter with 1.
    EXPECT_TRUE(statements().contains(QStringLiteral("ALTER TABLE FORMLAR ADD WIDTH  Integer")));
    EXPECT_TRUE(statements().contains(QStringLiteral("ALTER TABLE FORMLAR ADD SCRIPTEVENTS [ntext] NULL ")));
    EXPECT_EQ(GetParam(QStringLiteral("Guncelleme"), QStringLiteral("Formlar Tablosu Yenilendi"), QStringLiteral("0")),
              QStringLiteral("1"));
    // Recording restarts so only the second creation's statements are checked: none alters
    // FORMLAR, since the parameter now says the upgrade ran.
    recordStatements();
    newForm(QStringLiteral("FIKI"), QStringLiteral("KISILER"))->FormCreate();
    EXPECT_TRUE(statements().filter(QStringLiteral("ALTER TABLE FORMLAR")).isEmpty());
    // The rows still work after the upgrade dropped and re-added EFILTER.
    EXPECT_EQ(count(QStringLiteral("FORMLAR")), 2);
}

TEST_F(FormSettingsTest, OnlyWindowStateTwoMaximisesAndSizesAbove100Apply)
{
    // Each case holds the stored WSTATE, WIDTH and HEIGHT and the expected result; an invalid size
    // skips the size check.
    struct Case {
        int wstate;
        int width;
        int height;
        bool maximised;
        QSize size;
    };
    // Only WSTATE 2 maximises; 1 and 0 give a normal window. A width of 90 is not above 100 and is
    // ignored, so the width stays 760 while the height 480 applies; zeros keep 760 by 520.
    const Case cases[] = {
        {2, 0, 0, true, {}},
        {1, 640, 480, false, {640, 480}},
        {0, 90, 480, false, {760, 480}},
        {1, 0, 0, false, {760, 520}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A distinct form name per case, so each creation reads its own hand-made row.
        const QString name = QStringLiteral("FW%1").arg(n++);
        defineForm(name, QStringLiteral("WSTATE, WIDTH, HEIGHT"), QStringLiteral("%1, %2, %3").arg(c.wstate).arg(c.width).arg(c.height));
        auto form = newForm(name, QStringLiteral("KISILER"));
        form->FormCreate();
        EXPECT_EQ(form->windowState().testFlag(Qt::WindowMaximized), c.maximised) << c.wstate;
        if (c.size.isValid())
            EXPECT_EQ(form->size(), c.size) << c.wstate << " " << c.width;
    }
}

TEST_F(FormSettingsTest, AFormDesignedMaximisedIsStoredWithOne)
{
    auto form = newForm(QStringLiteral("FMAX"), QStringLiteral("KISILER"));
    // The window is maximised before the first creation writes the row.
    form->setWindowState(Qt::WindowMaximized);
    form->FormCreate();
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FMAX'")).toInt(), 1);
    // Stored with 1, so the next creation opens it as a normal window.
    auto next = newForm(QStringLiteral("FMAX"), QStringLiteral("KISILER"));
    next->FormCreate();
    EXPECT_FALSE(next->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(FormSettingsTest, RequiredFieldsMatchTheNameFollowedByAComma)
{
    struct Case {
        const char* list;
        const char* field;
        bool required;
    };
    // Matching searches the list, ignoring case, for the field name followed by a comma: ADI is
    // found inside SOYADI, because that text contains ADI followed by a comma, while ADIK is not
    // found in ADI, and a list without the trailing comma or an empty list gives no match.
    const Case cases[] = {
        {"ADI,", "ADI", true},     {"ADI,", "ADIK", false},      {"SOYADI,", "SOYADI", true},
        {"SOYADI,", "ADI", true},  {"ADI,ODANO,", "ODANO", true}, {"ADI", "ADI", false},
        {"", "ADI", false},        {"adi,", "ADI", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRequiredField(QString::fromLatin1(c.list), QString::fromLatin1(c.field)), c.required)
            << c.list << " " << c.field;
}

TEST_F(FormSettingsTest, RequiredFieldsAreMarkedOnTheOpenList)
{
    fillGuests(2);
    // ZORUNLUALAN lists ODANO and TUTAR, each followed by a comma, as IsRequiredField expects.
    defineForm(QStringLiteral("FZOR"), QStringLiteral("ZORUNLUALAN"), QStringLiteral("'ODANO,TUTAR,'"));
    auto form = openForm(QStringLiteral("FZOR"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    EXPECT_TRUE(list.fieldByName(QStringLiteral("ODANO")).required());
    EXPECT_TRUE(list.fieldByName(QStringLiteral("TUTAR")).required());
    EXPECT_FALSE(list.fieldByName(QStringLiteral("ADI")).required());
}

TEST_F(FormSettingsTest, LabelsComeFromTheRow)
{
    defineForm(QStringLiteral("FETK"), QStringLiteral("ETIKETLER"),
               QStringLiteral("'LCount=Aramak için yazınız;YOKBOYLE=x;bozuk parça;GBAlt=Arama;'"));
    auto form = newForm(QStringLiteral("FETK"), QStringLiteral("KISILER"));
    form->FormCreate();
    EXPECT_EQ(form->LCount->text(), QStringLiteral("Aramak için yazınız"));
    EXPECT_EQ(form->GBAlt->title(), QStringLiteral("Arama"));
    // Empty pieces and pieces without an equals sign are dropped, and only the first equals sign
    // splits, so A=1;B=x=y;;C gives two pairs with B's value x=y.
    const auto pairs = ParseLabels(QStringLiteral("A=1;B=x=y;;C"));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[1].second, QStringLiteral("x=y"));
}

TEST_F(FormSettingsTest, CaptionPlaceholdersTakeTheCurrentRecordsValues)
{
    exec(QStringLiteral("INSERT INTO KISILER (ADI, ODANO) VALUES ('AHMET', '1234')"));
    data::TDDSet list;
    list.setConnection(&sdm().DB);
    list.eTableName = QStringLiteral("KISILER");
    list.open();
    // Each :NAME is replaced by that field's value in the current record; an unknown field like
    // :YOK becomes empty, which leaves both spaces around it.
    const std::pair<const char*, const char*> cases[] = {
        {"Rezervasyon :ODANO", "Rezervasyon 1234"},
        {":ADI odası :ODANO", "AHMET odası 1234"},
        {"Oda :YOK bitti", "Oda  bitti"},
        {"Düz başlık", "Düz başlık"},
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(FillCaptionPlaceholders(QString::fromUtf8(caption), &list), QString::fromUtf8(expected)) << caption;
}

TEST_F(FormSettingsTest, LayoutFilesArePerUserUnlessTheParameterSharesThem)
{
    // UserCode decides the folder of the layout file while the per-user parameter is on.
    sdm().UserCode = QStringLiteral("AHMET");
    const QString ahmet = FormLayoutFile(QStringLiteral("FKISI"));
    sdm().UserCode = QStringLiteral("AYSE");
    const QString ayse = FormLayoutFile(QStringLiteral("FKISI"));
    EXPECT_NE(ahmet, ayse);
    // Per-user files live in Tnm/<user>/ and are named after the form with a 2 before .tnm.
    EXPECT_TRUE(ahmet.endsWith(QStringLiteral("Tnm/AHMET/FKISI2.tnm"))) << ahmet.toStdString();
    // With the parameter at 0, all users share one file directly under Tnm/, whichever UserCode is
    // set.
    SetParam(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"), QStringLiteral("0"));
    const QString shared = FormLayoutFile(QStringLiteral("FKISI"));
    sdm().UserCode = QStringLiteral("AHMET");
    EXPECT_EQ(FormLayoutFile(QStringLiteral("FKISI")), shared);
    EXPECT_TRUE(shared.endsWith(QStringLiteral("Tnm/FKISI2.tnm"))) << shared.toStdString();
}

TEST_F(FormSettingsTest, TwoUsersKeepTheirOwnColumnLayouts)
{
    fillGuests(3);
    sdm().UserCode = QStringLiteral("AHMET");
    {
        auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        // Auto width is turned off and TUTAR hidden so the saved layout differs from the default
        // one.
        form->listView().setColumnAutoWidth(false);
        form->listView().setColumnVisible(QStringLiteral("TUTAR"), false);
        // The explicit save writes AHMET's file before the form goes out of scope.
        form->saveColumnLayouts();
    }
    sdm().UserCode = QStringLiteral("AYSE");
    {
        auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        EXPECT_TRUE(form->listView().isColumnVisible(QStringLiteral("TUTAR")));
    }
    sdm().UserCode = QStringLiteral("AHMET");
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    EXPECT_FALSE(form->listView().isColumnVisible(QStringLiteral("TUTAR")));
}

TEST_F(FormSettingsTest, ADamagedLayoutIsIgnoredColumnByColumn)
{
    fillGuests(3);
    sdm().UserCode = QStringLiteral("AHMET");
    const QString path = FormLayoutFile(QStringLiteral("FKISI"));
    IniFile file(path);
    // The column list names ESKIALAN, which KISILER lacks, and an empty entry; both are skipped.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("Columns"), QStringLiteral("ADI,ODANO,ESKIALAN,,TUTAR"));
    // Width=abc makes the whole ADI entry unusable, so ADI stays visible despite Visible=0.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("ADI"), QStringLiteral("Position=0;Width=abc;Visible=0"));
    // ODANO's entry is complete and readable, so its Visible=0 is applied.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("ODANO"), QStringLiteral("Position=1;Width=80;Visible=0;SortIndex=-1;Descending=0;GroupIndex=-1"));
    file.setValue(QStringLiteral("DBG"), QStringLiteral("ESKIALAN"), QStringLiteral("Position=2;Width=80;Visible=1;SortIndex=-1;Descending=0;GroupIndex=-1"));
    // TUTAR's entry cannot be read and is ignored, leaving the column visible; the list still
    // opens with all three rows.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("TUTAR"), QStringLiteral("\x01\x02garbage"));
    ASSERT_TRUE(file.save());
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    EXPECT_TRUE(form->listView().isColumnVisible(QStringLiteral("ADI")));
    EXPECT_FALSE(form->listView().isColumnVisible(QStringLiteral("ODANO")));
    EXPECT_TRUE(form->listView().isColumnVisible(QStringLiteral("TUTAR")));
    EXPECT_EQ(form->listDataSet().recordCount(), 3);
}

TEST_F(FormSettingsTest, DesignCommandsWriteTheRow)
{
    newForm(QStringLiteral("FDIZ"), QStringLiteral("KISILER"))->FormCreate();
    // The queued yes answers the confirmation SaveFormSize asks before writing WIDTH.
    user.answerConfirm(true);
    SaveFormSize(QStringLiteral("FDIZ"), QSize(900, 700));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WIDTH FROM FORMLAR WHERE FORMADI='FDIZ'")).toInt(), 900);
    EXPECT_TRUE(user.texts(MessageKind::Question).contains(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")));

    exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI) VALUES (1, 'FDIZ')"));
    const QString layout = programFile(QStringLiteral("FDIZ2.tnm"));
    // An empty layout file is created so the reset has a file on disk to deal with.
    QFile(layout).open(QIODevice::WriteOnly);
    // Two queued answers, yes then no: the FORMLAR and FORMDETAY rows are removed while the layout
    // file is kept.
    user.answerConfirm(true);
    user.answerConfirm(false);
    ResetFormDesign(QStringLiteral("FDIZ"), layout);
    EXPECT_EQ(count(QStringLiteral("FORMLAR")), 0);
    EXPECT_EQ(count(QStringLiteral("FORMDETAY")), 0);
    EXPECT_TRUE(QFile::exists(layout));
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız")));
}

TEST_F(FormSettingsTest, ChoosingRequiredFieldsNeedsLevelFive)
{
    fillGuests(1);
    auto form = openForm(QStringLiteral("FSEC"), QStringLiteral("KISILER"));
    sdm().UserLevel = 4;
    // runGuarded returns false when the call ends in an error; below level 5 the call is refused
    // with the shown message.
    EXPECT_FALSE(TFStdDev::runGuarded([&] { ChooseRequiredFields(QStringLiteral("FSEC"), form->listDataSet()); }));
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz.")));

    sdm().UserLevel = 5;
    QStringList offered;
    // The check list dialog is replaced: it records the offered field names and returns ticks on
    // the second and sixth.
    sdm().showCheckList = [&offered](const QStringList& rows, const QList<bool>&) {
        offered = rows;
        return std::optional<QList<bool>>(QList<bool>{false, true, false, false, false, true});
    };
    // KISILER's six fields are offered, and ticking the second and sixth yields ADI and TUTAR,
    // each followed by a comma; the list is written to ZORUNLUALAN and applied to the open dataset
    // at once.
    const std::optional<QString> list = ChooseRequiredFields(QStringLiteral("FSEC"), form->listDataSet());
    EXPECT_EQ(offered.size(), 6);
    EXPECT_EQ(list.value_or(QString()), QStringLiteral("ADI,TUTAR,"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FSEC'")).toString(), QStringLiteral("ADI,TUTAR,"));
    EXPECT_TRUE(form->listDataSet().fieldByName(QStringLiteral("ADI")).required());
}

TEST_F(FormSettingsTest, TheDesignerSwitchFollowsTheParameterAndTheRow)
{
    // With the global design parameter on, the argument decides; false is refused with an info
    // message.
    EXPECT_TRUE(FormDesignAllowed(true));
    EXPECT_FALSE(FormDesignAllowed(false));
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Bu Form İçin Tasarim Aktif Değil !")));
    SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("0"));
    // With Form Tasarimi Aktif set to 0, the call throws instead of returning, whatever the
    // argument.
    EXPECT_THROW(FormDesignAllowed(true), std::exception);
}

} // namespace
