/*
 * Works out and caches the folder that holds the program's files, always ending in "/". The cached
 * value is a function-local static string. initProgramFolder or setProgramFolder fill it;
 * otherwise programFolder fills it from the executable's folder on its first call. AppFolder and
 * deliveredFile build on programFolder, so any paths they returned before setProgramFolder keep
 * the old folder.
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kb {
namespace {

QString withSeparator(const QString& folder)
{
    // "C:\Kart" becomes "C:/Kart" and then "C:/Kart/"; a folder already ending in "/" is kept as
    // it is.
    QString result = QDir::fromNativeSeparators(folder);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString& currentFolder()
{
    // Empty until first filled; programFolder treats empty as "not yet chosen".
    static QString folder;
    return folder;
}

} // namespace

QString programFolder()
{
    if (currentFolder().isEmpty())
        currentFolder() = withSeparator(QCoreApplication::applicationDirPath());
    return currentFolder();
}

void setProgramFolder(const QString& folder)
{
    // mkpath also creates missing parents, and absolutePath resolves a relative folder against the
    // current working directory.
    QDir().mkpath(folder);
    currentFolder() = withSeparator(QDir(folder).absolutePath());
}

void initProgramFolder(QStringList& args)
{
    const int option = args.indexOf(QStringLiteral("--program-dir"));
    if (option >= 0 && option + 1 < args.size()) {
        setProgramFolder(args.at(option + 1));
        // Both the option and its value are taken out so later argument parsing never sees them; a
        // trailing "--program-dir" without a value stays in args, and the environment is
        // consulted.
        args.remove(option, 2);
        return;
    }
    const QString fromEnvironment = qEnvironmentVariable("KARTBAS_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        setProgramFolder(fromEnvironment);
}

QString AppFolder(const QString& name)
{
    if (name.isEmpty())
        return programFolder();
    const QString folder = programFolder() + name;
    QDir().mkpath(folder);
    return withSeparator(folder);
}

QString deliveredFile(const QString& relativePath)
{
    const QString own = programFolder() + relativePath;
    if (QFileInfo::exists(own))
        return own;
    // Falls back without checking that this copy exists.
    return withSeparator(QCoreApplication::applicationDirPath()) + relativePath;
}

QString portablePath(const QString& storedPath)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::fromNativeSeparators(path);
}

} // namespace kb
