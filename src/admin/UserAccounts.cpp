/*
 * Holds the rules and statements for the user and group rows of USER. CheckAccountRow runs its
 * checks in a fixed order and stops at the first refusal, which it throws as a translated
 * UserError. AddUser and AddGroup run it before their single INSERT, and SetUserPassword makes
 * sure the user exists before its UPDATE. Codes and passwords are written through StoredCode and
 * StoredPassword, so they match what the login types.
 */
#include "admin/UserAccounts.h"

#include "core/UserError.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormOpening.h"
#include "users/LoginService.h"

#include <memory>

namespace kb::admin {
namespace {

constexpr int kCodeLength = 15;

[[noreturn]] void refuse(const QString& text) { throw UserError(Translated(text)); }

// The code of another row that the login could not tell from this one (both
// are typed in upper case); empty when there is none.
QString codeInUse(const QString& code, qlonglong ownUserId)
{
    std::unique_ptr<data::TDDSet> rows;
    if (!OpenNewQuery(rows, QStringLiteral("SELECT USERID,KODU FROM [USER] WHERE USERID<>") + QString::number(ownUserId)))
        return {};
    // Every other row's code is compared after passing both through StoredCode, so two codes that
    // it brings to the same text count as one; when the query cannot be opened, no clash is
    // reported.
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString other = rows->field(1).asString();
        if (StoredCode(other) == StoredCode(code))
            return other;
    }
    return {};
}

QString levelText(const std::optional<int>& level) { return level ? QString::number(*level) : QStringLiteral("NULL"); }

} // namespace

void RequireUserEditorLevel()
{
    // Having no session counts as being below level 5.
    if (!FSDM || FSDM->UserLevel < 5)
        throw users::RightsError(Translated(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır")));
}

QString StoredPassword(const QString& typed) { return users::LoginInput(typed); }

QString StoredCode(const QString& typed) { return users::LoginInput(typed.trimmed()); }

void CheckAccountRow(const AccountRow& row)
{
    // The checks run on the trimmed code in this order: empty, over 15 characters, already taken,
    // level, group.
    const QString code = row.code.trimmed();
    if (code.isEmpty())
        refuse(row.isGroup ? QStringLiteral("Grup Kodu Boş Olamaz") : QStringLiteral("Kullanıcı Kodu Boş Olamaz"));
    if (code.size() > kCodeLength)
        refuse(QStringLiteral("Kod en fazla 15 karakter olabilir"));
    const QString clash = codeInUse(code, row.userId);
    if (!clash.isEmpty())
        refuse(QStringLiteral("Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : ") + clash);
    // An absent level is not checked; a given level outside 0..7, such as 8, is refused.
    if (row.level && (*row.level < 0 || *row.level > 7))
        refuse(QStringLiteral("Yetki Seviyesi 0 ile 7 arasında olmalıdır"));
    // Only users that have a group are checked, and the group must be a group row, so a user's
    // code given as a group is refused.
    if (!row.isGroup && !row.group.trimmed().isEmpty()
        && !SqlHasRows(QStringLiteral("SELECT KODU FROM [USER] WHERE KODU=") + QuotedSql(row.group.trimmed())
                       + QStringLiteral(" AND YGRUBU<>0")))
        refuse(QStringLiteral("Yetki Grubu Bulunamadı : ") + row.group.trimmed());
}

void AddUser(const AccountRow& row, const QString& name, const QString& password)
{
    CheckAccountRow(row);
    // The password travels as a parameter: statement texts reach the SQL
    // monitor and the slow-statement log.
    FSDM->DB.execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,SIFRESI,GRUBU,YETKISI,YGRUBU) VALUES (")
                         + QuotedSql(StoredCode(row.code)) + QLatin1Char(',') + QuotedSql(name) + QStringLiteral(",?,")
                         + QuotedSql(StoredCode(row.group)) + QLatin1Char(',') + levelText(row.level.value_or(7))
                         + QStringLiteral(",0)"),
                     {StoredPassword(password)});
}

void AddGroup(const QString& code, int level, const QString& name)
{
    // A new group has USERID 0, so every existing row is checked for a clash.
    CheckAccountRow({code, QString(), level, true, 0});
    FSDM->DB.execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES (") + QuotedSql(StoredCode(code))
            + QLatin1Char(',') + QuotedSql(name) + QLatin1Char(',') + QString::number(level) + QStringLiteral(",1)"));
}

void SetUserPassword(const QString& code, const QString& password)
{
    // The condition matches users only, so a group's code is refused here as invalid.
    const QString where = QStringLiteral(" WHERE KODU=") + QuotedSql(StoredCode(code)) + QStringLiteral(" AND (YGRUBU IS NULL OR YGRUBU=0)");
    if (!SqlHasRows(QStringLiteral("SELECT KODU FROM [USER]") + where))
        refuse(QStringLiteral("Kullanıcı Kodu Geçersiz."));
    FSDM->DB.execute(QStringLiteral("UPDATE [USER] SET SIFRESI=?") + where, {StoredPassword(password)});
}

QString AccountListSql()
{
    // Rows with a non-zero group flag sort above those with 0, then by code; SIFRESI is not
    // selected.
    return QStringLiteral("SELECT KODU,ADI,GRUBU,YETKISI,YGRUBU,GOREVI,DEPT,DIL,SKODU FROM [USER] ORDER BY YGRUBU DESC,KODU");
}

} // namespace kb::admin
