/*
 * Builds the shared state of the administration tests. The constructor installs the program hooks,
 * makes sure the log list view exists, empties USER, adds group YONETIM at level 7 and logs in as
 * it, so every test starts with that one row. The helpers write USER rows (YGRUBU 1 for addGroup,
 * 0 for addUser) and USERD rights rows straight through SQL. rightsOf reads a USERD row back as a
 * flag string. logInAs sets the login fields held by sdm(). withModalForm registers a handler for
 * the next modal dialog before it runs the code that opens one.
 */
#include "AdminFixture.h"

#include "data/Logs.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "program/ProgramHooks.h"

namespace kb::test {

AdminTest::AdminTest()
{
    InstallProgramHooks();
    // The view is ensured here because the restore and viewer tests read LOGLISTESI.
    EnsureView(LogListViewVersion, LogListViewName, LogListViewSql, true, false);
    // Clears USER before YONETIM is added, so rows left by other fixtures cannot clash with the
    // codes the tests use.
    exec(QStringLiteral("DELETE FROM [USER]"));
    addGroup(QStringLiteral("YONETIM"), 7);
    logInAs(QStringLiteral("YONETIM"), 7);
}

void AdminTest::addGroup(const QString& code, int level)
{
    // For example, addGroup("MUHASEBE", 4) inserts ('MUHASEBE','MUHASEBE Grubu',4,1): a group row
    // with a level but no password or parent group.
    exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES (") + QuotedSql(code) + QStringLiteral(",")
         + QuotedSql(code + QStringLiteral(" Grubu")) + QLatin1Char(',') + QString::number(level) + QStringLiteral(",1)"));
}

void AdminTest::addUser(const QString& code, const QString& password, const QString& group)
{
    // User rows take their code as name, level 7 and YGRUBU 0, and the password is stored exactly
    // as given, without upper-casing.
    exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI,SIFRESI,GRUBU,YETKISI,YGRUBU) VALUES (") + QuotedSql(code)
         + QLatin1Char(',') + QuotedSql(code) + QLatin1Char(',') + QuotedSql(password) + QLatin1Char(',') + QuotedSql(group)
         + QStringLiteral(",7,0)"));
}

void AdminTest::addRights(const QString& group, const QString& form, const char* rights)
{
    QString values;
    // Each character gives one value, so nine characters fill LISTE..DETAY; e.g. "10x" gives
    // ",1,0,NULL".
    for (const char* c = rights; *c; ++c)
        values += QLatin1Char(',') + (*c == '1' || *c == '0' ? QString(QLatin1Char(*c)) : QStringLiteral("NULL"));
    exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES (")
         + QuotedSql(group) + QLatin1Char(',') + QuotedSql(form) + values + QLatin1Char(')'));
}

void AdminTest::logInAs(const QString& group, int level)
{
    // Group and code are both set to the group's name, and rights checking is switched on so the
    // rights rows take effect.
    sdm().UserGroup = group;
    sdm().UserCode = group;
    sdm().UserLevel = level;
    sdm().RightsCheckOn = true;
    // Changes are audited under the user's code, as after a login.
    sdm().DB.eUserCode = group;
}

QString AdminTest::rightsOf(const QString& group, const QString& form)
{
    QString flags;
    for (const char* column : {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"}) {
        const QVariant value = scalar(QStringLiteral("SELECT ") + QString::fromLatin1(column) + QStringLiteral(" FROM USERD WHERE KODU=")
                                      + QuotedSql(group) + QStringLiteral(" AND FORM=") + QuotedSql(form));
        // For example, columns 1,1,0,0,1,1,1,1,1 give "110011111"; any nonzero value reads as '1'.
        flags += value.isNull() ? QLatin1Char('n') : value.toInt() != 0 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return flags;
}

void AdminTest::withModalForm(const std::function<void()>& open, const std::function<void(QDialog&)>& action)
{
    // The handler must be in place before open() runs, because the modal dialog is shown inside
    // that call. done(0) ends the dialog so open() can return.
    onNextModal([action](QDialog& dialog) {
        action(dialog);
        dialog.done(0);
    });
    open();
}

} // namespace kb::test
