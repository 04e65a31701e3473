/*
 * Fixture setup for the translation tests. It makes a LANG folder in the temporary program folder
 * and copies the delivered sentence script into it. It then builds the setup database and empties
 * the message recorder. Its helpers run SQL against sdm().DBSetup and add sentence rows with
 * ascending ids.
 */
#include "I18nFixture.h"
#include "SetupStoreRows.h"

#include "data/DatabaseCreation.h"
#include "i18n/LanguageState.h"
#include "session/Messages.h"

#include <QDir>
#include <QFile>

namespace kb::test {

I18nTest::I18nTest()
{
    QDir(dir.path()).mkpath(QStringLiteral("LANG"));
    QFile::copy(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/LANG/LANGSENT.sql")),
                programFile(QStringLiteral("LANG/LANGSENT.sql")));
    EnsureSetupDatabase();
    // Clears anything recorded while the database was being made, so tests see only their own
    // messages.
    user.clear();
}

// Leaves no translator installed for the next test.
I18nTest::~I18nTest() { setTranslator({}); }

void I18nTest::useLanguage(const QString& code) { SetLanguage(code); }

QVariant I18nTest::setupScalar(const QString& sql) { return SetupScalar(sdm().DBSetup, sql); }

int I18nTest::setupCount(const QString& table, const QString& condition) { return SetupCount(sdm().DBSetup, table, condition); }

void I18nTest::setupExec(const QString& sql) { sdm().DBSetup.execute(sql); }

void I18nTest::addFormRow(const QString& formName, const QString& compName, const QString& caption,
                         const QString& language, const QString& translation, int itemList)
{
    // The pre-increment gives ids from 10001 up, one new id for each row added.
    AddSentenceRow(sdm().DBSetup, ++nextId_, formName, compName, caption, language, translation, itemList);
}

void I18nTest::addMessage(const QString& key, const QString& language, const QString& translation)
{
    // Message rows have empty form and component names. The key sits in the caption column.
    addFormRow(QString(), QString(), key, language, translation);
}

} // namespace kb::test
