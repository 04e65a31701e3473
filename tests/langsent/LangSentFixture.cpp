#include "LangSentFixture.h"

#include "data/DatabaseCreation.h"
#include "data/SqlLiterals.h"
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
    QFile::copy(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/LANG/LANGSENT.sql")),
                programFile(QStringLiteral("LANG/LANGSENT.sql")));
    EnsureSetupDatabase();
    user.clear();
}

LangSentTest::~LangSentTest()
{
    setTranslator({});
    setTranslationEditorOpener({});
}

void LangSentTest::useLanguage(const QString& code) { SetLanguage(code); }

QVariant LangSentTest::setupScalar(const QString& sql)
{
    const db::ExecResult result = sdm().DBSetup.execute(sql);
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

int LangSentTest::setupCount(const QString& table, const QString& condition)
{
    return setupScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                       + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
        .toInt();
}

void LangSentTest::addFormRow(const QString& formName, const QString& compName, const QString& caption,
                              const QString& language, const QString& translation, int itemList)
{
    const QString id = QString::number(++nextId_);
    sdm().DBSetup.execute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,FORMNAME,COMPNAME,LANGSENT) VALUES (") + id
                          + u',' + QuotedSql(formName) + u',' + QuotedSql(compName) + u',' + QuotedSql(caption) + u')');
    sdm().DBSetup.execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) VALUES (") + id
                          + u',' + QuotedSql(language) + u',' + QuotedSql(translation) + u','
                          + QString::number(itemList) + u')');
}

RoomDialog::RoomDialog()
{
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
