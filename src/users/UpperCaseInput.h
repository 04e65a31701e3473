#pragma once

class QLineEdit;

namespace kb::users {

// The edit turns whatever is typed into upper case, as the login's rule says
// (LoginInput), keeping the cursor where it was.
void forceUpperCase(QLineEdit* edit);

} // namespace kb::users
