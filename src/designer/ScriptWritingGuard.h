#pragma once

namespace kb::designer {

// The script window writes scripts that may run any SQL: the power the
// command line gives only to rights level 7. Below it the system password is
// asked. The way into every script window (the menu designer, design mode)
// asks this once; false when refused (the refusal is shown).
bool ScriptWritingAllowed();

} // namespace kb::designer
