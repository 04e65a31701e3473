#pragma once

namespace kb::addressbook {

// Registers the address book "TFRehber". Every way to it (the station's
// settings menu, Shift+Ctrl+F11 on a data form) asks the system password
// first, as the settings menu does; then its list right decides.
void RegisterAddressBookForms();

} // namespace kb::addressbook
