#include "I18nFixture.h"

#include "data/DatabaseCreation.h"
#include "data/SqlLiterals.h"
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
    user.clear();
}

I18nTest::~I18nTest() { setTranslator({}); }

void I18nTest::useLanguage(const QString& code) { SetLanguage(code); }

QVariant I18nTest::setupScalar(const QString& sql)
{
    const db::ExecResult result = sdm().DBSetup.execute(sql);
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

int I18nTest::setupCount(const QString& table, const QString& condition)
{
    return setupScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                       + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
        .toInt();
}

void I18nTest::setupExec(const QString& sql) { sdm().DBSetup.execute(sql); }

void I18nTest::addFormRow(const QString& formName, const QString& compName, const QString& caption,
                          const QString& language, const QString& translation, int itemList)
{
    const QString id = QString::number(++nextId_);
    setupExec(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (") + id + u','
              + QuotedSql(formName) + u',' + QuotedSql(compName) + u',' + QuotedSql(caption) + u')');
    setupExec(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (") + id + u','
              + QuotedSql(language) + u',' + QuotedSql(translation) + u',' + QString::number(itemList) + u')');
}

void I18nTest::addMessage(const QString& key, const QString& language, const QString& translation)
{
    addFormRow(QString(), QString(), key, language, translation);
}

} // namespace kb::test
