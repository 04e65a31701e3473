#pragma once

#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb::admin {

// The rows of USERD the rights editors write in bulk. Each bulk insert is one
// statement: it adds everything or nothing.

// "Grupları Ekle": every group without a row for the form (caption or its
// folded form) gets one with all nine rights; the caption is written as
// shown. Returns the rows added; throws the database's error.
long long AddGroupsToForm(const QString& caption);
// "Kullanıcıları Ekle": the same for users.
long long AddUsersToForm(const QString& caption);

// "Tüm Modülleri Ekle" for a group of a level: every caption of Users.Cfg
// (program folder) the group has no row for gets its row and its " Menu" row.
// Throws when Users.Cfg is missing. Returns the captions added; a caption
// whose insert fails is passed over.
int AddAllModules(const QString& groupCode, int groupLevel);

// The row buttons: all nine rights of the current row set, posted, and on to
// the next row. False (nothing done) when there are no rows.
bool SetCurrentRowRights(data::DataSet& rights, bool granted);

} // namespace kb::admin
