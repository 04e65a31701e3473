/*
 * Tests that TranslateForm relabels a form's controls from the stored sentence rows of the active
 * language, and leaves them as they are when it should not. Each test adds rows with addFormRow
 * (directly or through storeGuestWindow), picks a language with useLanguage, builds a GuestWindow
 * with Turkish captions on a form, calls TranslateForm and then checks captions, item lists, tab
 * texts, grid texts, dataset labels or fonts. Rows are stored under an upper-case form name such
 * as FMISAFIR and matched to a form named FMisafir. Rows whose last argument is 1 hold
 * comma-separated pieces, one for each item. Problems reach the user through the fixture's
 * recorder, `user`, and tests check what it saw.
 */
#include "I18nFixture.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "grid/GridTableView.h"
#include "i18n/FormTranslator.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb::test {

// A standard data form as the translation sees it: by its class.
class TFStdDev : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

// A guest window built the way the program's forms are: Turkish captions,
// components named as in the sentence store.
struct GuestWindow {
    // Every control, the action and the dataset are made children of `form`, so they are freed
    // with it. The struct only points at them.
    explicit GuestWindow(QWidget* form, const QString& name) : form(form)
    {
        form->setObjectName(name);
        form->setWindowTitle(QStringLiteral("Misafir Kartı"));
        auto* layout = new QVBoxLayout(form);
        lblOda = add<QLabel>(layout, "lblOda");
        lblOda->setText(QStringLiteral("Oda No"));
        btnKaydet = add<QPushButton>(layout, "btnKaydet");
        btnKaydet->setText(QStringLiteral("Kaydet"));
        cbOdaTipi = add<QComboBox>(layout, "cbOdaTipi");
        cbOdaTipi->addItems({QStringLiteral("Tek"), QStringLiteral("Çift"), QStringLiteral("Üçlü")});
        // Picks the second item, "Çift", so the test can check that replacing the item texts keeps
        // the choice.
        cbOdaTipi->setCurrentIndex(1);
        rgDurum = add<QGroupBox>(layout, "rgDurum");
        auto* radios = new QVBoxLayout(rgDurum);
        // Only two radio buttons are made, and they have no object names. Their texts can only
        // come from the group's item-list row, which has three pieces.
        for (const char* caption : {"Giriş", "Çıkış"})
            radios->addWidget(new QRadioButton(QString::fromUtf8(caption), rgDurum));
        pcSayfa = add<QTabWidget>(layout, "pcSayfa");
        // The pages have no parent when made. addTab reparents them to the tab widget, which
        // deletes them.
        pcSayfa->addTab(new QWidget, QStringLiteral("Genel"));
        pcSayfa->addTab(new QWidget, QStringLiteral("Ödemeler"));
        DBGListe = add<grid::GridTableView>(layout, "DBGListe");
        actSil = new QAction(QStringLiteral("Sil"), form);
        actSil->setObjectName(QStringLiteral("actSil"));
        // The stored row for this field's label is named "tDBGODANO": the dataset's object name
        // followed by the field name.
        tDBG = new data::TDDSet(form);
        tDBG->setObjectName(QStringLiteral("tDBG"));
        tDBG->addField(QStringLiteral("ODANO"), db::FieldType::String, 10).setDisplayLabel(QStringLiteral("Oda"));
    }

    // Each widget is parented to the form and also placed in the layout. The form's object tree
    // finds it by the object name given here.
    template <typename Widget>
    Widget* add(QVBoxLayout* layout, const char* name)
    {
        auto* widget = new Widget(form);
        widget->setObjectName(QLatin1String(name));
        layout->addWidget(widget);
        return widget;
    }

    QStringList comboItems() const
    {
        QStringList items;
        for (int i = 0; i < cbOdaTipi->count(); ++i)
            items << cbOdaTipi->itemText(i);
        return items;
    }
    QStringList radioItems() const
    {
        QStringList items;
        // The texts are compared as an ordered list, so they must come back in the order the
        // buttons were made.
        for (QRadioButton* radio : rgDurum->findChildren<QRadioButton*>())
            items << radio->text();
        return items;
    }

    // The form belongs to the caller and must outlive this struct. The other pointers are children
    // of it.
    QWidget* form;
    QLabel* lblOda;
    QPushButton* btnKaydet;
    QComboBox* cbOdaTipi;
    QGroupBox* rgDurum;
    QTabWidget* pcSayfa;
    grid::GridTableView* DBGListe;
    QAction* actSil;
    data::TDDSet* tDBG;
};

class FormTranslationTest : public I18nTest {
protected:
    // Writes one row for each component of the guest window under `storedName`, in `language`.
    // Some rows cover edge cases on purpose. cbOdaTipi has four pieces for three items, and
    // rgDurum three for two buttons. DBGListe has an empty translation. lblYok names a control the
    // window does not have.
    void storeGuestWindow(const QString& storedName, const QString& language)
    {
        // The form's own title row uses the form's object name as its component name.
        addFormRow(storedName, QStringLiteral("FMisafir"), QStringLiteral("Misafir Kartı"), language,
                   QStringLiteral("Guest Card"));
        addFormRow(storedName, QStringLiteral("lblOda"), QStringLiteral("Oda No"), language, QStringLiteral("Room No"));
        addFormRow(storedName, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"), language,
                   QStringLiteral("Save"));
        addFormRow(storedName, QStringLiteral("cbOdaTipi"), QStringLiteral("Tek,Çift,Üçlü"), language,
                   QStringLiteral("Single,Double,Triple, Quad"), 1);
        addFormRow(storedName, QStringLiteral("rgDurum"), QStringLiteral("Giriş,Çıkış,Bekleyen"), language,
                   QStringLiteral("Arrival,Departure,Waiting"), 1);
        addFormRow(storedName, QStringLiteral("pcSayfa"), QStringLiteral("Genel,Ödemeler"), language,
                   QStringLiteral("General,Payments"), 1);
        addFormRow(storedName, QStringLiteral("actSil"), QStringLiteral("Sil"), language, QStringLiteral("Delete"));
        // The translation is empty, so the English grid texts checked later do not come from this
        // row.
        addFormRow(storedName, QStringLiteral("DBGListe"), QStringLiteral("Liste"), language, QString());
        addFormRow(storedName, QStringLiteral("tDBGODANO"), QStringLiteral("Oda"), language, QStringLiteral("Room"));
        addFormRow(storedName, QStringLiteral("lblYok"), QStringLiteral("Yok"), language, QStringLiteral("Missing"));
    }
};

TEST_F(FormTranslationTest, EnglishWindowTakesItsStoredCaptionsItemsAndGridTexts)
{
    storeGuestWindow(QStringLiteral("FMISAFIR"), QStringLiteral("EN"));
    useLanguage(QStringLiteral("EN"));
    QWidget form;
    GuestWindow window(&form, QStringLiteral("FMisafir"));

    // sdm().LanguageCode is the code that useLanguage set.
    TranslateForm(&form, sdm().LanguageCode);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Guest Card"));
    EXPECT_EQ(window.lblOda->text(), QStringLiteral("Room No"));
    EXPECT_EQ(window.btnKaydet->text(), QStringLiteral("Save"));
    EXPECT_EQ(window.actSil->text(), QStringLiteral("Delete"));
    EXPECT_EQ(window.tDBG->fieldByName(QStringLiteral("ODANO")).displayLabel(), QStringLiteral("Room"));
    // More pieces than items: the items there are, nothing added; the choice kept.
    EXPECT_EQ(window.comboItems(), (QStringList{QStringLiteral("Single"), QStringLiteral("Double"),
                                                QStringLiteral("Triple")}));
    EXPECT_EQ(window.cbOdaTipi->currentIndex(), 1);
    EXPECT_EQ(window.radioItems(), (QStringList{QStringLiteral("Arrival"), QStringLiteral("Departure")}));
    EXPECT_EQ(window.pcSayfa->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(window.pcSayfa->tabText(1), QStringLiteral("Payments"));
    EXPECT_EQ(window.DBGListe->texts().filterRowInfo, QStringLiteral("<Use this row to filter>"));
    EXPECT_EQ(window.DBGListe->texts().noRecords, QStringLiteral("<No records to list>"));
    // The row for the missing lblYok and the empty DBGListe row raise no message.
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(FormTranslationTest, ARowWithoutAComponentNameRelabelsNothing)
{
    // A row with an empty component name, which also matches the title text "Misafir Kartı" and
    // the label text "Oda No".
    addFormRow(QStringLiteral("FMISAFIR"), QString(), QStringLiteral("Oda No"), QStringLiteral("EN"), QStringLiteral("Wrong"));
    useLanguage(QStringLiteral("EN"));
    QWidget form;
    // Unnamed controls first: a lookup by an empty name finds them before anything else.
    auto* unnamed = new QLabel(QStringLiteral("Adı"), &form);
    auto* unnamedButton = new QPushButton(QStringLiteral("Tamam"), &form);
    form.setObjectName(QStringLiteral("FMisafir"));
    form.setWindowTitle(QStringLiteral("Misafir Kartı"));
    TranslateForm(&form, sdm().LanguageCode);
    EXPECT_EQ(unnamed->text(), QStringLiteral("Adı"));
    EXPECT_EQ(unnamedButton->text(), QStringLiteral("Tamam"));
    // The title stays Turkish because its text is not enough: it is matched only by a row whose
    // component is FMisafir.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Misafir Kartı"));
}

TEST_F(FormTranslationTest, TurkishLettersAndListPiecesAreKeptAsStored)
{
    addFormRow(QStringLiteral("FMISAFIR"), QStringLiteral("lblOda"), QStringLiteral("Oda No"), QStringLiteral("DE"),
               QStringLiteral("Zimmer für Gäste – Nr."));
    addFormRow(QStringLiteral("FMISAFIR"), QStringLiteral("cbOdaTipi"), QStringLiteral("Tek,Çift,Üçlü"),
               QStringLiteral("DE"), QStringLiteral("Einzel, Doppel ,"), 1);
    // The active code is lower case while the rows say "DE", and the rows still apply.
    useLanguage(QStringLiteral("de"));
    QWidget form;
    GuestWindow window(&form, QStringLiteral("FMisafir"));
    TranslateForm(&form, sdm().LanguageCode);
    EXPECT_EQ(window.lblOda->text(), QStringLiteral("Zimmer für Gäste – Nr."));
    EXPECT_EQ(window.comboItems(), (QStringList{QStringLiteral("Einzel"), QStringLiteral(" Doppel "), QString()}));
}

TEST_F(FormTranslationTest, NothingChangesInTurkish)
{
    storeGuestWindow(QStringLiteral("FMISAFIR"), QStringLiteral("EN"));
    useLanguage(QStringLiteral("TR"));
    QWidget form;
    GuestWindow window(&form, QStringLiteral("FMisafir"));
    // The "EN" argument does not translate the form while Turkish is the chosen language.
    TranslateForm(&form, QStringLiteral("EN"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Misafir Kartı"));
    EXPECT_EQ(window.lblOda->text(), QStringLiteral("Oda No"));
}

TEST_F(FormTranslationTest, FrontOfficeFormsShareTheRowsOfFONBUROR)
{
    storeGuestWindow(QStringLiteral("FONBUROR"), QStringLiteral("EN"));
    useLanguage(QStringLiteral("EN"));
    // Differently named front-office forms all take their rows from the ones stored under
    // FONBUROR, including mixed-case "FonBuroX".
    for (const char* name : {"FONBUROB", "FonBuroX", "FONBURO3"}) {
        SCOPED_TRACE(name);
        QWidget form;
        GuestWindow window(&form, QString::fromLatin1(name));
        TranslateForm(&form, sdm().LanguageCode);
        EXPECT_EQ(window.lblOda->text(), QStringLiteral("Room No"));
    }
    QWidget other;
    // FONBUROZ is not served by those rows and keeps its Turkish label.
    GuestWindow window(&other, QStringLiteral("FONBUROZ"));
    TranslateForm(&other, sdm().LanguageCode);
    EXPECT_EQ(window.lblOda->text(), QStringLiteral("Oda No"));
}

// Rows stored under FSTDDEV reach a form only when it is a TFStdDev. A plain QWidget with the same
// object name gets only its own FODALAR rows.
TEST_F(FormTranslationTest, SharedRowsApplyOnlyToStandardDataForms)
{
    addFormRow(QStringLiteral("FSTDDEV"), QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"), QStringLiteral("EN"),
               QStringLiteral("Save"));
    addFormRow(QStringLiteral("FODALAR"), QStringLiteral("FOdalar"), QStringLiteral("Odalar"), QStringLiteral("EN"),
               QStringLiteral("Rooms"));
    useLanguage(QStringLiteral("EN"));

    QWidget plain;
    GuestWindow plainWindow(&plain, QStringLiteral("FOdalar"));
    TranslateForm(&plain, sdm().LanguageCode);
    EXPECT_EQ(plainWindow.btnKaydet->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Rooms"));

    TFStdDev standard;
    GuestWindow standardWindow(&standard, QStringLiteral("FOdalar"));
    // An action named mnuFormCaption on a standard data form takes the form's title translation,
    // "Odalar" → "Rooms".
    auto* formCaption = new QAction(QStringLiteral("Odalar"), &standard);
    formCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    EXPECT_TRUE(IsStandardDataForm(&standard));
    TranslateForm(&standard, sdm().LanguageCode);
    EXPECT_EQ(standardWindow.btnKaydet->text(), QStringLiteral("Save"));
    EXPECT_EQ(formCaption->text(), QStringLiteral("Rooms"));
}

TEST_F(FormTranslationTest, GeorgianGivesTheControlsTheConfiguredFont)
{
    // Georgian takes its font family from the "Font" section, under the key "ka language Font
    // Name".
    SetParam(QStringLiteral("Font"), QStringLiteral("ka language Font Name"), QStringLiteral("Sylfaen"));
    useLanguage(QStringLiteral("ka"));
    QWidget form;
    GuestWindow window(&form, QStringLiteral("FLangSentD2"));
    // A label named DBGEng must keep its original font while every other control gets the
    // configured one.
    auto* english = new QLabel(QStringLiteral("Source"), &form);
    english->setObjectName(QStringLiteral("DBGEng"));
    const QString originalFamily = english->font().family();

    TranslateForm(&form, sdm().LanguageCode);

    EXPECT_EQ(form.font().family(), QStringLiteral("Sylfaen"));
    EXPECT_EQ(window.lblOda->font().family(), QStringLiteral("Sylfaen"));
    EXPECT_EQ(window.actSil->font().family(), QStringLiteral("Sylfaen"));
    EXPECT_NE(english->font().family(), QStringLiteral("Sylfaen"));
    EXPECT_EQ(english->font().family(), originalFamily);
}

TEST_F(FormTranslationTest, FailingStoreIsReportedAndTheFormStaysTurkish)
{
    storeGuestWindow(QStringLiteral("FMISAFIR"), QStringLiteral("EN"));
    useLanguage(QStringLiteral("EN"));
    // Dropping the translations table makes reading the stored rows fail.
    setupExec(QStringLiteral("DROP TABLE LANGSENTD"));
    QWidget form;
    GuestWindow window(&form, QStringLiteral("FMisafir"));
    TranslateForm(&form, sdm().LanguageCode);
    EXPECT_EQ(window.lblOda->text(), QStringLiteral("Oda No"));
    // The failure is reported exactly once, and the labels keep their Turkish text.
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
}

} // namespace
} // namespace kb::test

#include "FormTranslationTest.moc"
