/*
 * Drives the translation editor that Ctrl+Alt+L opens over a multi-language dialog. The fixture
 * seeds three rows: FODASEC/lblKat in EN, FODASEC/lblOda in DE and FKATLAR/lblKat in EN. Each test
 * picks a language, shows a RoomDialog and acts on the editor inside onEditorOf, whose handler
 * runs while the modal editor is open and closes it at the end. Results are read from the editor's
 * list dataset and from LANGSENT and LANGSENTD in the setup database. They are also read from the
 * dialog's labels and from the messages the user saw.
 */
#include "LangSentFixture.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFStdDev.h"
#include "grid/GridTableView.h"
#include "i18n/GeorgianFont.h"
#include "langsent/TFLangSentD.h"
#include "langsent/TFLangSentD2.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

namespace kb::test {
namespace {

using langsent::TFLangSentD;

class TranslationEditorTest : public LangSentTest {
protected:
    // The same lblKat text appears on two forms with different English translations, which the
    // copy-to-all-forms test relies on.
    TranslationEditorTest()
    {
        addFormRow(QStringLiteral("FODASEC"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"),
                   QStringLiteral("Floor"));
        addFormRow(QStringLiteral("FODASEC"), QStringLiteral("lblOda"), QStringLiteral("Oda No"), QStringLiteral("DE"),
                   QStringLiteral("Zimmer"));
        addFormRow(QStringLiteral("FKATLAR"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"),
                   QStringLiteral("Storey"));
    }

    // Ctrl+Alt+L on the dialog, Action on the editor it opens, then the editor closed.
    void onEditorOf(QWidget& dialog, const std::function<void(TFLangSentD&)>& action)
    {
        // Stays false if no modal appears, which the expectation after keyClick reports.
        bool opened = false;
        onNextModal([&](QDialog& modal) {
            opened = true;
            // Any other modal dialog fails the test instead of being cast blindly.
            if (auto* editor = qobject_cast<TFLangSentD*>(&modal))
                action(*editor);
            else
                ADD_FAILURE() << "not an editor: " << modal.objectName().toStdString();
            // The modal is always ended, so keyClick returns even after a failed check.
            modal.done(0);
        });
        QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(opened);
    }

    static QString current(TFLangSentD& editor, const char* field)
    {
        // Reads the field from the list dataset's current record.
        return editor.listDataSet().fieldByName(QString::fromLatin1(field)).asString();
    }

    QString translationOf(const QString& form, const QString& comp, const QString& language)
    {
        // CTYPE 0 selects caption rows, as the column's label "Capt/Items(0/1)" shows. The names
        // are pasted unquoted into the SQL.
        return setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD INNER JOIN LANGSENT ON "
                                          "LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID WHERE FORMNAME='")
                           + form + QStringLiteral("' AND COMPNAME='") + comp + QStringLiteral("' AND LANGCODE='")
                           + language + QStringLiteral("' AND CTYPE=0"))
            .toString();
    }
};

TEST_F(TranslationEditorTest, CtrlAltLShowsTheFormsRowsInTheUsersLanguageWithTheirSources)
{
    useLanguage(QStringLiteral("EN"));
    RoomDialog dialog;
    dialog.show();
    onEditorOf(dialog, [](TFLangSentD& editor) {
        EXPECT_EQ(editor.objectName(), QStringLiteral("FLangSentD"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Translations"));
        // Only FODASEC rows with an EN translation are listed. lblOda has only German, and FKATLAR
        // belongs to another form, so one row remains.
        ASSERT_EQ(editor.listDataSet().recordCount(), 1);
        EXPECT_EQ(current(editor, "FORMNAME"), QStringLiteral("FODASEC"));
        EXPECT_EQ(current(editor, "COMPNAME"), QStringLiteral("lblKat"));
        EXPECT_EQ(current(editor, "CAPTION"), QStringLiteral("Kat No"));
        EXPECT_EQ(current(editor, "TRANSLATION"), QStringLiteral("Floor"));
        EXPECT_EQ(editor.listDataSet().fieldByName(QStringLiteral("CTYPE")).displayLabel(), QStringLiteral("Capt/Items(0/1)"));
    });
}

TEST_F(TranslationEditorTest, ATranslationTypedInTheEditorShowsOnTheFormWhenItCloses)
{
    useLanguage(QStringLiteral("EN"));
    RoomDialog dialog;
    dialog.show();
    // The dialog already shows the stored English text when it is built.
    EXPECT_EQ(dialog.lblKat->text(), QStringLiteral("Floor"));
    onEditorOf(dialog, [](TFLangSentD& editor) {
        editor.action(QStringLiteral("AYenile"))->trigger();
        auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("edtTRANSLATION"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // With everything selected, the typed text replaces "Floor" rather than being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Storey"));
        editor.action(QStringLiteral("AKaydet"))->trigger();
    });
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC"), QStringLiteral("lblKat"), QStringLiteral("EN")), QStringLiteral("Storey"));
    // The label shows the new text once the editor has closed, without reopening the dialog.
    EXPECT_EQ(dialog.lblKat->text(), QStringLiteral("Storey"));
}

TEST_F(TranslationEditorTest, TercumeEtHarvestsTheFormAndTheSharedRowsFirst)
{
    useLanguage(QStringLiteral("DE"));
    RoomDialog dialog;
    dialog.show();
    onEditorOf(dialog, [this](TFLangSentD& editor) {
        ASSERT_EQ(editor.listDataSet().recordCount(), 1);
        // In German only lblOda has a row at first. "Tercüme et" adds the title and lblKat, which
        // have no German row, giving 3.
        editor.findChild<QAction*>(QStringLiteral("mnuTercumeEt"))->trigger();
        // The caption and the label without a German row; the German row stays.
        EXPECT_EQ(editor.listDataSet().recordCount(), 3);
        // The same run also enters the shared FSTDDEV texts in German, more than 50 of them.
        EXPECT_GT(setupCount(QStringLiteral("LANGSENTD"), QStringLiteral("LANGCODE='DE' AND LANGSENTID IN "
                                                                          "(SELECT LANGSENTID FROM LANGSENT WHERE FORMNAME='FSTDDEV')")),
                  50);
        // A second run finds every text already present and adds nothing.
        editor.findChild<QAction*>(QStringLiteral("mnuTercumeEt"))->trigger();
        EXPECT_EQ(editor.listDataSet().recordCount(), 3);
    });
    // The harvest did not overwrite the German translation that already existed.
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC"), QStringLiteral("lblOda"), QStringLiteral("DE")), QStringLiteral("Zimmer"));
    // The joined texts show in the failure message if any message was shown.
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(u'|').toStdString();
}

TEST_F(TranslationEditorTest, DataModuleTercumeEtEntersTheModulesLabelsWithoutSharedRows)
{
    useLanguage(QStringLiteral("DE"));
    // The dataset is parented to sdm(). The module harvest stores its field label under form FSDM,
    // keyed by dataset name plus field name, qOdalarODANO.
    auto* rooms = new data::TDDSet(&sdm());
    rooms->setObjectName(QStringLiteral("qOdalar"));
    rooms->addField(QStringLiteral("ODANO"), db::FieldType::String, 10).setDisplayLabel(QStringLiteral("Oda Numarası"));
    RoomDialog dialog;
    dialog.show();
    onEditorOf(dialog, [](TFLangSentD& editor) { editor.findChild<QAction*>(QStringLiteral("mnuDMTercumeEt"))->trigger(); });
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT LANGSENT FROM LANGSENT WHERE FORMNAME='FSDM' AND COMPNAME='qOdalarODANO'")).toString(),
              QStringLiteral("Oda Numarası"));
    // Exactly one German row across FSDM and FSTDDEV: the module's label and no shared rows.
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENTD"), QStringLiteral("LANGCODE='DE' AND LANGSENTID IN (SELECT LANGSENTID FROM "
                                                                       "LANGSENT WHERE FORMNAME IN ('FSDM','FSTDDEV'))")),
              1);
    delete rooms;
}

TEST_F(TranslationEditorTest, CancellingTheProgressBarStopsTheHarvestAndKeepsWhatItWrote)
{
    useLanguage(QStringLiteral("DE"));
    RoomDialog dialog;
    dialog.show();
    const auto sharedRows = [this] {
        return setupCount(QStringLiteral("LANGSENTD"), QStringLiteral("LANGCODE='DE' AND LANGSENTID IN "
                                                                      "(SELECT LANGSENTID FROM LANGSENT WHERE FORMNAME='FSTDDEV')"));
    };
    onEditorOf(dialog, [this](TFLangSentD& editor) {
        // The user cancels once five components are through.
        QTimer watcher;
        // A zero-interval timer fires whenever events are processed during the harvest. It cancels
        // once the progress value reaches 5.
        QObject::connect(&watcher, &QTimer::timeout, &editor, [&editor] {
            auto* bar = editor.findChild<QProgressDialog*>(QStringLiteral("ProgressBar"));
            if (bar && bar->value() >= 5)
                bar->cancel();
        });
        watcher.start(0);
        editor.findChild<QAction*>(QStringLiteral("mnuTercumeEt"))->trigger();
        watcher.stop();
        // After the cancel the list still holds only its one German row.
        EXPECT_EQ(editor.listDataSet().recordCount(), 1);
    });
    const int written = sharedRows();
    // Rows written before the cancel stay, and the harvest stops before 10 shared rows.
    EXPECT_GE(written, 5);
    EXPECT_LT(written, 10);
    // FODASEC still has only its two seeded sentences, so the form's own texts were not entered.
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENT"), QStringLiteral("FORMNAME='FODASEC'")), 2);
}

TEST_F(TranslationEditorTest, TercumeEtIsRefusedInTurkish)
{
    // No language is chosen, so the session stays in Turkish.
    RoomDialog dialog;
    dialog.show();
    const int before = setupCount(QStringLiteral("LANGSENT"));
    onEditorOf(dialog, [](TFLangSentD& editor) { editor.findChild<QAction*>(QStringLiteral("mnuTercumeEt"))->trigger(); });
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Türkçe olduğu için çevrilmez.")});
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENT")), before);
}

TEST_F(TranslationEditorTest, LanguageConversionTableOfADataFormOpensTheEditorOnItsRows)
{
    useLanguage(QStringLiteral("EN"));
    addFormRow(QStringLiteral("FKISI"), QStringLiteral("FKisi"), QStringLiteral("Kişiler"), QStringLiteral("EN"),
               QStringLiteral("Guests"));
    // The data form's ADilTablo action carries the same Ctrl+Alt+L shortcut and opens the editor
    // on the form's rows.
    auto form = openForm(QStringLiteral("FKisi"), QStringLiteral("KISILER"));
    QString seen;
    onNextModal([&seen](QDialog& modal) {
        auto& editor = static_cast<TFLangSentD&>(modal);
        // "Guests/1" means the current row's translation is Guests and it is the only row.
        seen = current(editor, "TRANSLATION") + u'/' + QString::number(editor.listDataSet().recordCount());
        modal.done(0);
    });
    QAction* table = form->action(QStringLiteral("ADilTablo"));
    EXPECT_EQ(table->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    table->trigger();
    EXPECT_EQ(seen, QStringLiteral("Guests/1"));
}

TEST_F(TranslationEditorTest, TheEnglishColumnIsForTheThirdLanguagesOnly)
{
    struct Case {
        const char* language;
        bool english;
    };
    // In English the source columns are shown. In any other non-Turkish language the English
    // translation is shown instead.
    const Case cases[] = {{"EN", false}, {"DE", true}, {"ru", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(QString::fromLatin1(c.language));
        RoomDialog dialog;
        dialog.show();
        onEditorOf(dialog, [&c](TFLangSentD& editor) {
            const grid::GridTableView& list = editor.listView();
            EXPECT_EQ(list.isColumnVisible(QStringLiteral("ENTRANSLATION")), c.english);
            for (const char* source : {"FORMNAME", "COMPNAME", "CAPTION"})
                EXPECT_EQ(list.isColumnVisible(QString::fromLatin1(source)), !c.english) << source;
        });
    }
    // The German translator sees the English wording of the same text.
    useLanguage(QStringLiteral("DE"));
    // A second German row that also has an English translation. lblOda, the first row, has none.
    addFormRow(QStringLiteral("FODASEC"), QStringLiteral("lblOda2"), QStringLiteral("Oda"), QStringLiteral("DE"), QStringLiteral("Zimmer"));
    sdm().DBSetup.execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) "
                                         "SELECT LANGSENTID,'EN','Room',0 FROM LANGSENT WHERE COMPNAME='lblOda2'"));
    RoomDialog dialog;
    dialog.show();
    onEditorOf(dialog, [](TFLangSentD& editor) {
        // Two German FODASEC rows: lblOda first, then lblOda2.
        ASSERT_EQ(editor.listDataSet().recordCount(), 2);
        editor.listDataSet().first();
        EXPECT_EQ(current(editor, "ENTRANSLATION"), QString());
        editor.listDataSet().last();
        EXPECT_EQ(current(editor, "ENTRANSLATION"), QStringLiteral("Room"));
    });
}

TEST_F(TranslationEditorTest, GeorgianGetsTheEditorWithTheLatinList)
{
    useLanguage(QStringLiteral("ka"));
    RoomDialog dialog;
    dialog.show();
    onEditorOf(dialog, [](TFLangSentD& editor) {
        auto* georgian = qobject_cast<langsent::TFLangSentD2*>(&editor);
        ASSERT_NE(georgian, nullptr);
        EXPECT_EQ(editor.objectName(), QStringLiteral("FLangSentD2"));
        // The DBGEng list keeps Arial for Latin text, while the main list uses the Georgian font.
        EXPECT_EQ(georgian->DBGEng->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(editor.listView().font().family(), GeorgianFontName());
    });
}

TEST_F(TranslationEditorTest, CopyingATranslationToAllFormsAfterYes)
{
    useLanguage(QStringLiteral("EN"));
    RoomDialog dialog;
    dialog.show();
    // Two queued answers are used in order by the two triggers below: No first, then Yes.
    user.answerYesNoCancel(YesNoCancel::No);
    user.answerYesNoCancel(YesNoCancel::Yes);
    onEditorOf(dialog, [this](TFLangSentD& editor) {
        QAction* copy = editor.action(QStringLiteral("ACogalt"));
        // The editor's own row wins over the shared one of the duplicate action.
        EXPECT_EQ(copy->text(), QStringLiteral("&Copy to All Forms"));
        // Answered No, so FKATLAR's lblKat keeps "Storey".
        copy->trigger();
        EXPECT_EQ(translationOf(QStringLiteral("FKATLAR"), QStringLiteral("lblKat"), QStringLiteral("EN")), QStringLiteral("Storey"));
        // Answered Yes, so "Floor" is copied to every form's "Kat No" row, FKATLAR included.
        copy->trigger();
        EXPECT_EQ(translationOf(QStringLiteral("FKATLAR"), QStringLiteral("lblKat"), QStringLiteral("EN")), QStringLiteral("Floor"));
        // The copy leaves the list on its first record.
        EXPECT_EQ(editor.listDataSet().recNo(), 1);
    });
    // Both questions show the same text, with two spaces after the caption "Kat No".
    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("Tüm Formlarda Kat No  Çevrilecektir. Onaylayınız"),
                                         QStringLiteral("Tüm Formlarda Kat No  Çevrilecektir. Onaylayınız")}));
}

TEST_F(TranslationEditorTest, CopyingAnEmptyTranslationIsRefused)
{
    useLanguage(QStringLiteral("EN"));
    // An empty English translation under form FBOS. The dialog is renamed FBos, so the editor
    // lists this row.
    addFormRow(QStringLiteral("FBOS"), QStringLiteral("lblBos"), QStringLiteral("Boş"), QStringLiteral("EN"), QString());
    RoomDialog dialog;
    dialog.setObjectName(QStringLiteral("FBos"));
    dialog.show();
    onEditorOf(dialog, [](TFLangSentD& editor) { editor.action(QStringLiteral("ACogalt"))->trigger(); });
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Not translated yet. Enter the translation first.")});
}

TEST_F(TranslationEditorTest, TheWebSwitchAndItsLogoStoreTheParameter)
{
    useLanguage(QStringLiteral("EN"));
    RoomDialog dialog;
    dialog.show();
    // Reads the "Use Google Translation" parameter in section Sistem, with "0" when it is absent.
    const auto web = [] { return GetParam(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("0")); };
    onEditorOf(dialog, [&web](TFLangSentD& editor) {
        EXPECT_FALSE(editor.cbGoogle->isChecked());
        QTest::mouseClick(editor.cbGoogle, Qt::LeftButton);
        EXPECT_EQ(web(), QStringLiteral("1"));
        // Clicking the logo unchecks the box again and stores "0".
        QTest::mouseClick(editor.imgGoogle, Qt::LeftButton);
        EXPECT_FALSE(editor.cbGoogle->isChecked());
        EXPECT_EQ(web(), QStringLiteral("0"));
    });
}

} // namespace
} // namespace kb::test
