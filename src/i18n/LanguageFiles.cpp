/*
 * Gives each language its own folder copy of a template file, taken from the English copy or from
 * the base folder.
 */
#include "i18n/LanguageFiles.h"

#include "core/ProgramFolder.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>

namespace kb {
namespace {

QString inProgramFolder(const QString& folder)
{
    const QString path = portablePath(folder);
    // A path that is already absolute after portablePath is kept; any other is taken under
    // programFolder().
    return QDir::isAbsolutePath(path) ? path : QDir(programFolder()).filePath(path);
}

} // namespace

void CopyLanguageFile(const QString& fileName, const QString& folder)
{
    if (!FSDM || !FSDM->TranslationOn)
        return;
    const QString base = QDir::cleanPath(inProgramFolder(folder));
    const QString language = FSDM->LanguageCode.toLower();
    // Example: folder "Reports" and language "DE" give the target folder Reports_de beside
    // Reports.
    const QDir target(base + QLatin1Char('_') + language);
    if (!target.exists() && !QDir().mkpath(target.path())) {
        ShowInfo(target.path() + QStringLiteral(": cannot be created"));
        return;
    }
    const QString targetFile = target.filePath(fileName);
    // An existing copy is never overwritten, so a translated file survives later calls.
    if (QFile::exists(targetFile))
        return;
    QString source = QDir(base).filePath(fileName);
    if (language != QLatin1String("en")) {
        const QString english = QDir(base + QStringLiteral("_en")).filePath(fileName);
        if (QFile::exists(english))
            source = english;
    }
    if (!QFile::copy(source, targetFile))
        ShowInfo(source + QStringLiteral(" -> ") + targetFile + QStringLiteral(": cannot be copied"));
}

} // namespace kb
