/*
 * Builds USER and USERD rows by joining SQL text with QuotedSql literals, sets the logged-in user
 * in sdm(), and implements the recording TestForm. Each UsersTest first empties [USER], so a test
 * sees only the users and groups it adds itself.
 */
#include "UsersFixture.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"

namespace kb::test {

UsersTest::UsersTest() { exec(QStringLiteral("DELETE FROM [USER]")); }

void UsersTest::addUser(const QString& code, const std::optional<QString>& password, const QString& group, int level)
{
    // An empty group is stored as NULL, and YGRUBU 0 marks a user row, unlike the 1 that addGroup
    // writes.
    exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI,SIFRESI,GRUBU,YETKISI,YGRUBU,GOREVI,SKODU) VALUES (")
         + QuotedSql(code) + QLatin1Char(',') + QuotedSql(QStringLiteral("Ad ") + code) + QLatin1Char(',') + (password ? QuotedSql(*password) : QStringLiteral("NULL")) + QLatin1Char(',')
         + (group.isEmpty() ? QStringLiteral("NULL") : QuotedSql(group)) + QLatin1Char(',') + QString::number(level)
         + QStringLiteral(",0,N'Resepsiyon',N',01,')"));
}

void UsersTest::addGroup(const QString& code, int level)
{
    // A group row uses its code as its name as well.
    exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES (") + QuotedSql(code) + QLatin1Char(',')
         + QuotedSql(code) + QLatin1Char(',') + QString::number(level) + QStringLiteral(",1)"));
}

void UsersTest::addRights(const QString& group, const QString& form, const QString& rights)
{
    QString values;
    for (QChar c : rights) {
        values += QLatin1Char(',');
        // For example, the rights "1n-0" become ",1,NULL,-1,0".
        values += c == u'n' ? QStringLiteral("NULL") : c == u'-' ? QStringLiteral("-1") : QString(c);
    }
    exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES (")
         + QuotedSql(group) + QLatin1Char(',') + QuotedSql(form) + values + QLatin1Char(')'));
}

void UsersTest::logInAs(const QString& group, int level)
{
    sdm().UserGroup = group;
    sdm().UserCode = group;
    sdm().UserLevel = level;
    sdm().RightsCheckOn = true;
}

TestForm::TestForm(const QString& caption, users::FormKind kind, int menuItems) : kind(kind)
{
    setWindowTitle(caption);
    // Every menu item starts disabled until the rights routines enable it.
    for (int i = 0; i < menuItems; ++i)
        menu.append(false);
}

int TestForm::showModal()
{
    ++modalRuns;
    // The hook runs before modalResult is returned, so it can change the result or inspect the
    // form.
    if (onShowModal)
        onShowModal(*this);
    return modalResult;
}

} // namespace kb::test
