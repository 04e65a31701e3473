/*
 * Finds text templates in the "Tsr" folder below the program folder, accepting file names that
 * differ only in case. It reads templates as lists of lines with all line ends normalised, and
 * writes them back with CR LF.
 */
#include "reports/TemplateFiles.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kb::reports {

QString TemplatePath(const QString& fileName)
{
    const QDir folder(programFolder() + QStringLiteral("Tsr"));
    // Only the file name counts: a template never comes from outside "Tsr".
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes first, so both "a\b.txt" and "a/b.txt" reduce to "b.txt".
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".."))
        return folder.filePath(name);
    return FileInFolder(folder.path(), name);
}

QString FileInFolder(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (QFile::exists(exact))
        return exact;
    // The exact name is tried first, so the folder is listed only when that name is missing.
    const QStringList candidates = dir.entryList(QDir::Files);
    for (const QString& candidate : candidates) {
        if (candidate.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(candidate);
    }
    // When nothing matches, the exact path is returned anyway, and the caller's open fails on it.
    return exact;
}

std::optional<QStringList> ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = CodePage::decodeTextFile(file.readAll());
    // CR LF is replaced before lone CR, so "a\r\nb\rc\r\n" becomes "a\nb\nc\n", then ["a","b","c"]
    // once the last line end is dropped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty file gives an empty list rather than one empty line.
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

bool WriteTextLines(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file, and the target is replaced only by a successful
    // commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::encode(line, CodePage::Id::Windows1254) + "\r\n";
    file.write(bytes);
    return file.commit();
}

} // namespace kb::reports
