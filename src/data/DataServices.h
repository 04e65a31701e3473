#pragma once

namespace kb {

// Puts the data services into the system data module: the parameter cache
// becomes the ini routines' cache, and the slow-statement check follows every
// statement of DB and DBSetup. Called once the module exists, before its
// start-up sequence runs.
void InstallDataServices();

} // namespace kb
