#pragma once

#include <QString>

namespace kb::fuzz {

// A program folder of its own under the working folder, holding a hotel
// database of the embedded engine made by the delivered creation script, with
// the system data module on it and the data services installed. Made once per
// process; questions are answered "no" by the silent user interface.
void OpenFuzzDatabase();

// Runs a statement on the fuzz database; aborts when it fails, since the
// targets rely on what it sets up.
void ExecOrAbort(const QString& sql);

} // namespace kb::fuzz
