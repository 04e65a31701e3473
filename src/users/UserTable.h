#pragma once

namespace kb::data {
class TDDSet;
}

namespace kb::users {

// The system data module's user table tUser, made ready at first use: its
// command, its fields (the columns the login's upgrade makes sure of), new
// rows at level 7, and the delete rule that removes the user's rights with
// him after the person confirmed.
data::TDDSet& UserTable();

} // namespace kb::users
