#pragma once

namespace kb::menus {

// Points the standard data forms at the database menus (built at every show)
// and at the form scripts of FORMLAR (with their SCRIPTEVENTS lines), and the
// command scripts' FCSR at the forms opened by class or by name. Called once
// at start-up, after the forms piece is in place.
void InstallMenuAndScriptHooks();

} // namespace kb::menus
