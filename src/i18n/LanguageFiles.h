#pragma once

#include <QString>

namespace kb {

// Makes sure the user's language has its own copy of a template: while
// translation is on, File is copied into Folder + "_" + the lower-case
// language code (made when missing) unless it is there already, from the
// English folder Folder + "_en" when that has it (other languages than
// English) or else from Folder itself. A relative Folder is taken in the
// program folder. A failing copy is shown with ShowInfo and the work goes on.
void CopyLanguageFile(const QString& fileName, const QString& folder);

} // namespace kb
