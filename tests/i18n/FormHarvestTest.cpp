/*
 * Tests how texts are collected from a dialog and entered into the translation store.
 * TranslatableComponents walks a RoomDialog and returns name, text and item list for each
 * translatable component, in a fixed order, with item lists joined by CommaText. HarvestForm takes
 * that list and writes rows to the setup store for one language: LANGSENT holds the source text
 * per form and component, and LANGSENTD holds the translations. The fixture harvests into English
 * and reads the results back with raw SQL counts. The tests also cover reuse of known
 * translations, a web translation service, shared rows of standard forms, the language
 * precondition, cancelling through the progress callback, and a store failure partway through.
 */
#include "I18nFixture.h"
#include "TranslationServer.h"

#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "i18n/FormHarvest.h"
#include "i18n/TranslatableComponents.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb::test {
namespace {

// Returns the same pointer with its own type, so naming can be done inline inside addWidget calls.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A dialog with one of every kind of text the form translator sets, and the
// components harvesting leaves alone.
class RoomDialog : public QDialog {
public:
    // Besides the texts that must be found, the dialog holds a label with no name, a label tagged
    // 7, an empty label, an empty combo box and the mnuRecInfo action, and none of these may be
    // harvested. The name parameter lets a second copy be built under another form name.
    explicit RoomDialog(const char* name = "FOdaSec")
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(QStringLiteral("Oda Seçimi"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(named(new QLabel(QStringLiteral("Kat No"), this), "lblKat"));
        layout->addWidget(new QLabel(QStringLiteral("İsimsiz"), this));
        QLabel* guest = named(new QLabel(QStringLiteral("Ali Veli"), this), "lblMisafir");
        guest->setProperty("Tag", 7);
        layout->addWidget(guest);
        layout->addWidget(named(new QLabel(QString(), this), "lblBos"));
        auto* kinds = named(new QGroupBox(QStringLiteral("Oda Tipi"), this), "rgTip");
        auto* kindsLayout = new QVBoxLayout(kinds);
        kindsLayout->addWidget(new QRadioButton(QStringLiteral("Tek"), kinds));
        kindsLayout->addWidget(new QRadioButton(QStringLiteral("Çift Kişilik"), kinds));
        layout->addWidget(kinds);
        auto* view = named(new QComboBox(this), "cbGorunum");
        view->addItems({QStringLiteral("Deniz"), QStringLiteral("Bahçe, Havuz")});
        layout->addWidget(view);
        layout->addWidget(named(new QComboBox(this), "cbBos"));
        auto* tabs = named(new QTabWidget(this), "PC");
        tabs->addTab(named(new QWidget, "TSListe"), QStringLiteral("Liste"));
        layout->addWidget(tabs);
        auto* floors = named(new QTabBar(this), "TabKat");
        floors->addTab(QStringLiteral("Zemin"));
        floors->addTab(QStringLiteral("1. Kat"));
        layout->addWidget(floors);
        layout->addWidget(named(new QPushButton(QStringLiteral("&Tamam"), this), "btnTamam"));
        // The actions are never placed in a layout; they are found only as children of the dialog.
        named(new QAction(QStringLiteral("Odaları Yenile"), this), "AYenile");
        named(new QAction(QStringLiteral("0/0"), this), "mnuRecInfo");
        // The dataset's field is reported under the set's name joined with the field name, which
        // gives "tOdaODANO".
        auto* rooms = named(new data::TDDSet(this), "tOda");
        rooms->addField(QStringLiteral("ODANO"), db::FieldType::String, 10).setDisplayLabel(QStringLiteral("Oda No"));
    }
};

// The expected order is the order in which the components are created in RoomDialog. The combo box
// and the tab bar have empty text and only items. "Çift Kişilik" and "1. Kat" are quoted because
// they contain a blank.
TEST(TranslatableComponents, EveryTextTheTranslatorSetsAndNothingElse)
{
    RoomDialog form;
    struct Expected {
        const char* name;
        const char* text;
        const char* items;
    };
    const Expected expected[] = {
        {"FOdaSec", "Oda Seçimi", nullptr},
        {"lblKat", "Kat No", nullptr},
        {"rgTip", "Oda Tipi", "Tek,\"Çift Kişilik\""},
        {"cbGorunum", "", "Deniz,\"Bahçe, Havuz\""},
        {"TSListe", "Liste", nullptr},
        {"TabKat", "", "Zemin,\"1. Kat\""},
        {"btnTamam", "&Tamam", nullptr},
        {"AYenile", "Odaları Yenile", nullptr},
        {"tOdaODANO", "Oda No", nullptr},
    };
    const QList<TranslatableComponent> found = TranslatableComponents(form);
    // ASSERT rather than EXPECT, so the loop below never indexes `expected` beyond its nine
    // entries.
    ASSERT_EQ(found.size(), qsizetype(std::size(expected)));
    for (int i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(found.at(i).name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(found.at(i).text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(found.at(i).isList, expected[i].items != nullptr);
        // A null `items` means "not a list" and is compared as an empty string.
        EXPECT_EQ(found.at(i).items, QString::fromUtf8(expected[i].items ? expected[i].items : ""));
    }
}

// An item is quoted when it has a blank, comma or quote, and quotes inside it are doubled. An
// empty item becomes "", and a plain "A" stays bare.
TEST(TranslatableComponents, CommaTextQuotesItemsWithBlanksCommasOrQuotes)
{
    EXPECT_EQ(CommaText({QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D,E"), QStringLiteral("say \"hi\""),
                         QString()}),
              QStringLiteral("A,\"B C\",\"D,E\",\"say \"\"hi\"\"\",\"\""));
}

// Every test here harvests into English. The form name is the upper-cased object name, so FOdaSec
// is stored as FODASEC. The second argument, false, marks a form that is not standard (compare
// StandardFormsFindTheSharedRows).
class FormHarvestTest : public I18nTest {
protected:
    FormHarvestTest() { useLanguage(QStringLiteral("EN")); }

    HarvestResult harvest(QDialog& form, const HarvestProgress& progress = {})
    {
        return HarvestForm(form.objectName().toUpper(), false, TranslatableComponents(form), QStringLiteral("EN"), progress);
    }

    // CTYPE separates a caption row (0) from an item-list row (1), as
    // CopyGivesEveryFormTheSameWording uses it for cbKat.
    QString translationOf(const QString& form, const QString& comp, int itemList = 0)
    {
        return setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD INNER JOIN LANGSENT ON "
                                          "LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID WHERE FORMNAME='")
                           + form + QStringLiteral("' AND COMPNAME='") + comp
                           + QStringLiteral("' AND LANGCODE='EN' AND CTYPE=") + QString::number(itemList))
            .toString();
    }

    // rowsOf counts LANGSENT source rows of a form, and translationsOf counts the LANGSENTD rows
    // hanging under them.
    int rowsOf(const QString& form) { return setupCount(QStringLiteral("LANGSENT"), QStringLiteral("FORMNAME='") + form + u'\''); }
    int translationsOf(const QString& form)
    {
        return setupCount(QStringLiteral("LANGSENTD"),
                          QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE FORMNAME='") + form
                              + QStringLiteral("')"));
    }
};

TEST_F(FormHarvestTest, EntersEveryTextOnceAndAddsNothingTheSecondTime)
{
    RoomDialog form;
    const HarvestResult first = harvest(form);
    // Nine components; the radio group, the combo box and the tab bar also have an item row.
    EXPECT_EQ(rowsOf(QStringLiteral("FODASEC")), 9);
    // 10 = seven components with non-empty text plus three item lists. cbGorunum and TabKat have
    // empty captions, so their caption gets no translation row.
    EXPECT_EQ(translationsOf(QStringLiteral("FODASEC")), 10);
    // rowsAdded counts both tables: 9 LANGSENT + 10 LANGSENTD = 19.
    EXPECT_EQ(first.rowsAdded, 19);
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT LANGSENT FROM LANGSENT WHERE FORMNAME='FODASEC' AND COMPNAME='rgTip'")).toString(),
              QStringLiteral("Oda Tipi"));
    // A second harvest finds every row already present and writes none.
    EXPECT_EQ(harvest(form).rowsAdded, 0);
    EXPECT_EQ(translationsOf(QStringLiteral("FODASEC")), 10);
    // Tagged 7, unnamed, the record counter: no entry.
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENT"),
                         QStringLiteral("FORMNAME='FODASEC' AND (COMPNAME IN ('lblMisafir','mnuRecInfo','') OR LANGSENT IN ('Ali Veli','İsimsiz'))")),
              0);
}

TEST_F(FormHarvestTest, KeepsExistingTranslationsAndFillsOnlyTheGaps)
{
    // Two rows exist beforehand: lblKat with a real translation, and btnTamam with an empty one.
    addFormRow(QStringLiteral("FODASEC"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"),
               QStringLiteral("Storey"));
    addFormRow(QStringLiteral("FODASEC"), QStringLiteral("btnTamam"), QStringLiteral("&Tamam"), QStringLiteral("EN"), QString());
    RoomDialog form;
    harvest(form);
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC"), QStringLiteral("lblKat")), QStringLiteral("Storey"));
    // The empty translation was replaced by a new row, not doubled.
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENTD"),
                         QStringLiteral("LANGSENTID = (SELECT LANGSENTID FROM LANGSENT WHERE COMPNAME='btnTamam')")),
              1);
}

TEST_F(FormHarvestTest, ReusesTheTranslationOfTheSameTextWithoutAskingTheWeb)
{
    // The fake service answers every request with the same text. The two parameters point the
    // harvest at it and switch web translation on.
    TranslationServer service(TranslationServer::Mode::Answer, serviceAnswer(QStringLiteral("from the web")));
    service.start();
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Translation Service Address"), service.address());
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("1"));
    // The same source text under another form (FKATLAR) should be reused for FODASEC's lblKat
    // instead of being sent to the service; the check below looks for the URL-encoded text.
    addFormRow(QStringLiteral("FKATLAR"), QStringLiteral("lblKatNo"), QStringLiteral("Kat No"), QStringLiteral("EN"),
               QStringLiteral("Floor"));
    RoomDialog form;
    harvest(form);
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC"), QStringLiteral("lblKat")), QStringLiteral("Floor"));
    for (const QString& request : service.requests())
        EXPECT_FALSE(request.contains(QStringLiteral("Kat%20No"))) << request.toStdString();
    // A text known nowhere is asked of the web service.
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC"), QStringLiteral("AYenile")), QStringLiteral("from the web"));

    RoomDialog second("FODASEC2");
    // Counted before the second harvest, so the difference holds only that harvest's requests.
    const qsizetype asked = service.requests().size();
    harvest(second);
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC2"), QStringLiteral("AYenile")), QStringLiteral("from the web"));
    EXPECT_EQ(translationOf(QStringLiteral("FODASEC2"), QStringLiteral("lblKat")), QStringLiteral("Floor"));
    // Only the item lists, which no caption row holds, are asked again.
    EXPECT_EQ(service.requests().size() - asked, 3);
}

TEST_F(FormHarvestTest, StandardFormsFindTheSharedRows)
{
    RoomDialog form;
    // Passes true for a standard form. The action's text is then served by the FSTDDEV row, and
    // the form gets no row of its own.
    HarvestForm(QStringLiteral("FODASEC"), true, TranslatableComponents(form), QStringLiteral("EN"));
    // The delivered shared row of the action serves the form: no row of its own.
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENT"), QStringLiteral("COMPNAME='AYenile'")), 1);
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENT"), QStringLiteral("COMPNAME='AYenile' AND FORMNAME='FSTDDEV'")), 1);
    // Shared rows exist for English after this harvest but not for German.
    EXPECT_FALSE(SharedRowsMissing(QStringLiteral("EN")));
    EXPECT_TRUE(SharedRowsMissing(QStringLiteral("DE")));
}

TEST_F(FormHarvestTest, RefusedInTurkishAndWithoutALanguage)
{
    const struct {
        const char* language;
        const char* message;
    } cases[] = {{"TR", "Türkçe olduğu için çevrilmez."}, {"", "Türkçe olduğu için çevrilmez."}};
    for (const auto& c : cases) {
        useLanguage(QString::fromLatin1(c.language));
        try {
            RequireHarvestLanguage();
            // Reached only when no UserError is thrown.
            ADD_FAILURE() << c.language;
        } catch (const UserError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.message));
        }
    }
    // After switching to DE the check passes. Setting only LanguageCode back to TR then gives a
    // second, different message.
    useLanguage(QStringLiteral("DE"));
    EXPECT_NO_THROW(RequireHarvestLanguage());
    sdm().LanguageCode = QStringLiteral("TR");  // translation on, yet Turkish
    try {
        RequireHarvestLanguage();
        ADD_FAILURE() << "TR";
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    }
}

TEST_F(FormHarvestTest, CancellingKeepsTheRowsWritten)
{
    RoomDialog form;
    // The callback returns false when `done` reaches 2, so the harvest stops after two components
    // and reports cancelled.
    const HarvestResult result = harvest(form, [](int done, int) { return done < 2; });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(rowsOf(QStringLiteral("FODASEC")), 2);
    // 4 = the two LANGSENT and two LANGSENTD rows of FOdaSec and lblKat, neither of which has
    // items, so 19 − 4 = 15 remain.
    EXPECT_EQ(harvest(form).rowsAdded, 19 - 4);
}

TEST_F(FormHarvestTest, AnUnreachableStoreEndsTheHarvestAtThatComponent)
{
    RoomDialog form;
    // The original connect hook is kept so it can be restored, and so the replacement can run it
    // first.
    const auto reachable = sdm().DBSetup.beforeConnect;
    try {
        harvest(form, [this, reachable](int done, int) {
            // After the third component the store is closed, and the next connect uses a changed
            // database name in its connection string, so the fourth component (cbGorunum) fails.
            if (done == 3) {
                sdm().DBSetup.close();
                sdm().DBSetup.beforeConnect = [reachable](data::Connection& connection) {
                    reachable(connection);
                    connection.setConnectionString(
                        connection.connectionString().replace(QStringLiteral("VOSKUSETUP"), QStringLiteral("VOSKUGONE")));
                };
            }
            return true;
        });
        ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
        // The error names the form and the component it stopped at.
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("FODASEC.cbGorunum : "))) << error.text().toStdString();
    }
    // The store is closed and its hook restored, so the counts below can reach the store again.
    sdm().DBSetup.close();
    sdm().DBSetup.beforeConnect = reachable;
    // The first three components stay written.
    EXPECT_EQ(rowsOf(QStringLiteral("FODASEC")), 3);
    // 4 = captions of FOdaSec, lblKat and rgTip plus rgTip's item list.
    EXPECT_EQ(translationsOf(QStringLiteral("FODASEC")), 4);
}

TEST_F(FormHarvestTest, CopyGivesEveryFormTheSameWording)
{
    addFormRow(QStringLiteral("FA"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"), QStringLiteral("Floor"));
    addFormRow(QStringLiteral("FB"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"), QStringLiteral("Storey No"));
    addFormRow(QStringLiteral("FC"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("DE"), QStringLiteral("Etage"));
    addFormRow(QStringLiteral("FD"), QStringLiteral("cbKat"), QStringLiteral("Kat No"), QStringLiteral("EN"), QStringLiteral("A,B"), 1);
    // 2 = the EN caption rows of FA and FB. FC's German row and FD's item-list row (CTYPE 1) keep
    // their text, as the checks below show.
    EXPECT_EQ(CopyTranslationToAllForms(QStringLiteral("Kat No"), QStringLiteral("EN"), QStringLiteral("Floor No")), 2);
    EXPECT_EQ(translationOf(QStringLiteral("FA"), QStringLiteral("lblKat")), QStringLiteral("Floor No"));
    EXPECT_EQ(translationOf(QStringLiteral("FB"), QStringLiteral("lblKat")), QStringLiteral("Floor No"));
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGCODE='DE'")).toString() ,
              QStringLiteral("Etage"));
    EXPECT_EQ(translationOf(QStringLiteral("FD"), QStringLiteral("cbKat"), 1), QStringLiteral("A,B"));
}

} // namespace
} // namespace kb::test
