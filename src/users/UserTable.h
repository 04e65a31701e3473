#pragma once

namespace kb::data {
class DataSet;
class TDDSet;
}

namespace kb::users {

// The system data module's user table tUser, made ready at first use: its
// command, its fields (the columns the login's upgrade makes sure of), new
// rows at level 7, and the delete rule that removes the user's rights with
// him after the person confirmed.
data::TDDSet& UserTable();

// The delete rule of every dataset over USER: after the person confirms, the
// user's rights rows go first; refused, the delete is aborted.
void DeleteUserRights(data::DataSet& users);

} // namespace kb::users
