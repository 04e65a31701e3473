/*
 * Changes a user's stored password in the shared user table. The checks that need no table come
 * first. Then the table is reopened, the row is located by code, the old password compared,
 * confirmation asked and the new value posted. A local guard closes the table on every return,
 * including the refusals inside the try and the path after an exception.
 */
#include "users/PasswordChange.h"

#include "data/TDDSet.h"
#include "session/Messages.h"
#include "users/UserTable.h"

namespace kb::users {
namespace {

using Outcome = PasswordChangeResult::Outcome;

PasswordChangeResult refused(const char* message)
{
    return {Outcome::Refused, Translated(QString::fromUtf8(message))};
}

} // namespace

PasswordChangeResult ChangePassword(const QString& userCode, const QString& oldPassword, const QString& newPassword,
                                    const QString& repeatedPassword)
{
    // An empty code returns CodeMissing with no message, leaving the reply to the caller.
    if (userCode.isEmpty())
        return {Outcome::CodeMissing, {}};
    if (newPassword != repeatedPassword)
        return refused("Kontrol Amacıyla Girdiğiniz Yeni Şifre Yanlış; Lütfen Düzeltiniz.");

    data::TDDSet& users = UserTable();
    struct CloseAtEnd {
        data::TDDSet& set;
        ~CloseAtEnd() { set.close(); }
    } closeAtEnd{users};
    try {
        // Closed and opened again, so the row and its password are read afresh.
        users.close();
        users.open();
        if (!users.locate(QStringLiteral("KODU"), {userCode}))
            return refused("Kullanıcı Kodu Geçersiz.");
        if (users.fieldByName(QStringLiteral("SIFRESI")).asString() != oldPassword)
            return refused("Eski Şifreniz Hatalı");
        if (!Confirm(QStringLiteral("Şifreniz Yeni Şifre İle Değiştirilecektir; Onaylıyor musunuz ?")))
            return {Outcome::Declined, {}};
        users.edit();
        users.fieldByName(QStringLiteral("SIFRESI")).setValue(newPassword);
        users.post();
    } catch (const std::exception& error) {
        // An edit left open by a failing edit or post is cancelled before the guard closes the
        // table; the exception text becomes the message.
        if (users.active() && users.state() != data::DataSetState::Browse)
            users.cancel();
        return {Outcome::Refused, QString::fromUtf8(error.what())};
    }
    // After the try, so only a posted change reaches this message.
    ShowInfo(QStringLiteral("Şifreniz Başarı ile Değiştirildi"));
    return {Outcome::Changed, {}};
}

} // namespace kb::users
