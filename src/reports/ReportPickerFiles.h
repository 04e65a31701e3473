#pragma once

#include <QString>

namespace kb::reports {

// The designs a data form offers: "RPRTSR/<form name>/" below the program
// folder, made when missing; with a separator at the end.
QString FormReportFolder(const QString& formName);

// A copy beside the design, "<name> Kopya N.<ext>" with the smallest free N
// from 1 (so the copy stays in the list). Returns its path; throws UserError.
QString CopyReportFile(const QString& path);

// Moves the design into "SIL/" below its folder as "<file> Sil-N" with the
// smallest free N from 1. Returns the new path; throws UserError.
QString MoveReportToBin(const QString& path);

// Gives the design a new name within its folder (".FR3" added when the name
// has no extension). A name with folder parts is refused. Returns the new
// path; throws UserError.
QString RenameReportFile(const QString& path, const QString& newName);

} // namespace kb::reports
