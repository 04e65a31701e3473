#pragma once

#include <QString>
#include <QStringList>

namespace kb {

// The folder that holds the program's files (settings, logs, reports, data):
// the executable's folder unless overridden, so that tests and a run from the
// source tree work in a folder of their own and an installation under /usr can
// point at a writable folder. Always ends with a separator.
QString programFolder();
void setProgramFolder(const QString& folder);

// Chooses the program folder for this process: the option "--program-dir DIR"
// (removed from args), else the environment variable KARTBAS_PROGRAM_DIR, else
// the executable's folder. The folder is created when missing.
void initProgramFolder(QStringList& args);

// The program folder followed by Name and a separator, the folder created when
// missing; an empty Name gives the program folder itself.
QString AppFolder(const QString& name);

// A file delivered with the program ("DB/dbscript.sql"): the program folder's
// copy when it has one (a site may adapt it), else the one beside the executable.
QString deliveredFile(const QString& relativePath);

// A path as stored in the settings (with Windows backslashes) as this system
// spells it.
QString portablePath(const QString& storedPath);

} // namespace kb
