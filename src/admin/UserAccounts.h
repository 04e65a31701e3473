#pragma once

#include <QString>
#include <optional>

namespace kb::admin {

// The rules of the user and group rows of USER, shared by the editors
// (TFUser, TFUserGrup) and the command line. Refusals are UserErrors carrying
// the message for the person.

// The user editor opens only from level 5; below it this throws the
// opening routine's refusal ("Yetki Seviyeniz 4 ten büyük olmalıdır").
void RequireUserEditorLevel();

// Passwords are stored as the login types them (upper case), so a password
// given in lower case can still be typed at the login.
QString StoredPassword(const QString& typed);
// Codes likewise: the login types them in upper case.
QString StoredCode(const QString& typed);

// A row about to be written. UserId is the row's own USERID (0 for a new
// row), so that a row does not clash with itself.
struct AccountRow {
    QString code;
    QString group;            // users only: the group's code, empty for none
    std::optional<int> level; // groups always; users when given
    bool isGroup = false;
    qlonglong userId = 0;
};
// Throws when the code is empty or longer than 15, used by another row (user
// or group), the group is not a group, or the level is outside 0..7.
void CheckAccountRow(const AccountRow& row);

// Adds a user (after CheckAccountRow) in one statement; the password goes
// through StoredPassword. A user without a level of his own gets 7, as
// every new row of the user table, and is governed by his group's level.
void AddUser(const AccountRow& row, const QString& name, const QString& password);
// Adds a group row (YGRUBU true) in one statement.
void AddGroup(const QString& code, int level, const QString& name = QString());
// Sets a user's password; throws when there is no such user (groups have no
// password: they cannot log in).
void SetUserPassword(const QString& code, const QString& password);

// The users and groups for listing, without their passwords.
QString AccountListSql();

} // namespace kb::admin
