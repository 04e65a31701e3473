#pragma once

namespace kb {

// The login line of the main window's status panel 1, and the database's
// picture beside it when the program folder holds one.
void RefreshStatusLine();

} // namespace kb
