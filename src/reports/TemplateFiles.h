#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kb::reports {

// The path of a text template: the folder "Tsr" below the program folder and
// the file name alone (any folder in the name is dropped, so that a name
// cannot reach outside "Tsr"). A template copied from a Windows site may
// differ in the case of its name, so an existing file whose name differs only
// in case is taken.
QString TemplatePath(const QString& fileName);

// The path of FileName in Folder; when no file has exactly that name, an
// existing one whose name differs only in case (files copied from Windows).
QString FileInFolder(const QString& folder, const QString& fileName);

// The lines of a text file (Windows-1254, or UTF-8 when it is valid UTF-8);
// nullopt when it cannot be read. A last line end adds no empty line.
std::optional<QStringList> ReadTextLines(const QString& path);

// Writes lines in Windows-1254 with CR LF line ends; false when it cannot.
bool WriteTextLines(const QString& path, const QStringList& lines);

} // namespace kb::reports
