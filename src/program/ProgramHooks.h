#pragma once

namespace kb {

// Connects the subsystems that meet only through hooks: the data forms ask
// the rights, the translation, the menus and the form scripts through them.
// The station and every test of the whole program call this once, before the
// first form is made.
void InstallProgramHooks();

} // namespace kb
