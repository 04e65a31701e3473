/*
 * Prepares the system data module's tUser dataset on the first call to UserTable: its connection,
 * table name, field list, a new-record default and a delete rule. Later calls return the set
 * unchanged. The delete rule asks for confirmation, throws a DataSetError carrying the translated
 * cancel message when refused, and otherwise deletes the user's USERD rows by code.
 */
#include "users/UserTable.h"

#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb::users {
namespace {

using db::FieldType;

void addFields(data::TDDSet& users)
{
    // USERID is an auto-increment key; five text fields follow, then the remaining columns, with
    // the thirteen module flags last as small integers.
    users.addField(QStringLiteral("USERID"), FieldType::AutoInc);
    const std::pair<const char*, int> texts[] = {
        {"KODU", 15}, {"ADI", 30}, {"GOREVI", 15}, {"DEPT", 15}, {"SIFRESI", 15},
    };
    for (const auto& [name, size] : texts)
        users.addField(QString::fromLatin1(name), FieldType::String, size);
    users.addField(QStringLiteral("YETKISI"), FieldType::Smallint);
    users.addField(QStringLiteral("DIL"), FieldType::String, 15);
    users.addField(QStringLiteral("GRUBU"), FieldType::String, 15);
    users.addField(QStringLiteral("SKODU"), FieldType::String, 10);
    users.addField(QStringLiteral("SUBEID"), FieldType::Integer);
    users.addField(QStringLiteral("DEPOID"), FieldType::Integer);
    users.addField(QStringLiteral("YGRUBU"), FieldType::Boolean);
    for (const char* flag : {"ONBURO", "STOK", "SANTRAL", "POS", "WINTOM", "MUHASEBE", "PERSONEL", "KVR", "RAPORLAR",
                             "SATINALMA", "TICSET", "TORVEL", "KVRGIRISIZNI"})
        users.addField(QString::fromLatin1(flag), FieldType::Smallint);
}

} // namespace

void DeleteUserRights(data::DataSet& users)
{
    if (!Confirm(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        throw data::DataSetError(Translated(QStringLiteral("İşlem iptal Edildi")));
    // KODU is read from the row being deleted and quoted as an SQL literal, and every USERD row
    // with that code is removed.
    RunSql(QStringLiteral("DELETE FROM USERD WHERE KODU=") + QuotedSql(users.fieldByName(QStringLiteral("KODU")).asString()));
}

data::TDDSet& UserTable()
{
    data::TDDSet& users = FSDM->tUser;
    // The set counts as prepared once it has persistent fields, so the set-up below runs only
    // once.
    if (users.hasPersistentFields())
        return users;
    users.setObjectName(QStringLiteral("tUser"));
    users.setConnection(&FSDM->DB);
    // The table by name, so that the login's upgrade finds the columns it lacks.
    users.eTableName = QStringLiteral("USER");
    addFields(users);
    users.onNewRecord = [](data::DataSet& set) { set.fieldByName(QStringLiteral("YETKISI")).setValue(7); };
    users.beforeDelete = DeleteUserRights;
    return users;
}

} // namespace kb::users
