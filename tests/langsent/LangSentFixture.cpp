/*
 * Builds the fixture for the translation-editor tests. The constructor installs the whole
 * program's hooks and copies the delivered LANGSENT.sql into the test program's LANG folder. Only
 * then does it ensure the setup database, and afterwards it clears the messages setup produced.
 * The helpers forward to the setup database of sdm(). RoomDialog is a small TFormML named FOdaSec
 * with a title and two labels for the tests to translate.
 */
#include "LangSentFixture.h"
#include "SetupStoreRows.h"

#include "data/DatabaseCreation.h"
#include "i18n/LanguageState.h"
#include "i18n/TranslationEditor.h"
#include "program/ProgramHooks.h"
#include "session/Messages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace kb::test {

LangSentTest::LangSentTest()
{
    InstallProgramHooks();
    QDir(dir.path()).mkpath(QStringLiteral("LANG"));
    // The script must be in place before EnsureSetupDatabase runs, since the setup database is
    // made from it.
    QFile::copy(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/LANG/LANGSENT.sql")),
                programFile(QStringLiteral("LANG/LANGSENT.sql")));
    EnsureSetupDatabase();
    // Messages raised while building the database would otherwise show up in every test's
    // user.texts().
    user.clear();
}

LangSentTest::~LangSentTest()
{
    // Empty functions replace whatever translator and editor opener the test left installed.
    setTranslator({});
    setTranslationEditorOpener({});
}

void LangSentTest::useLanguage(const QString& code) { SetLanguage(code); }

QVariant LangSentTest::setupScalar(const QString& sql) { return SetupScalar(sdm().DBSetup, sql); }

int LangSentTest::setupCount(const QString& table, const QString& condition) { return SetupCount(sdm().DBSetup, table, condition); }

void LangSentTest::addFormRow(const QString& formName, const QString& compName, const QString& caption,
                             const QString& language, const QString& translation, int itemList)
{
    // Ids start at 20001 and rise by one with each row this fixture adds.
    AddSentenceRow(sdm().DBSetup, ++nextId_, formName, compName, caption, language, translation, itemList);
}

RoomDialog::RoomDialog()
{
    // Its rows are stored under the upper-cased form name FODASEC.
    setObjectName(QStringLiteral("FOdaSec"));
    setWindowTitle(QStringLiteral("Oda Seçimi"));
    auto* layout = new QVBoxLayout(this);
    lblKat = new QLabel(QStringLiteral("Kat No"), this);
    lblKat->setObjectName(QStringLiteral("lblKat"));
    lblOda = new QLabel(QStringLiteral("Oda No"), this);
    lblOda->setObjectName(QStringLiteral("lblOda"));
    layout->addWidget(lblKat);
    layout->addWidget(lblOda);
}

} // namespace kb::test
