/*
 * Reads and writes single settings through IniFile: each call locates the file in the given
 * folder, loads it fresh, and saves it again when it adds or changes a key. GetIniSetting consults
 * an optional parameter cache first and feeds it only after a successful read. GetTnmSetting works
 * on files in a Tnm subfolder and treats an empty value as missing.
 */
#include "core/IniSettings.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace kb {
namespace {

QString orPlaceholder(const QString& name) { return name.isEmpty() ? QStringLiteral("XXX") : name; }

// Settings files come from Windows computers, where names are not case
// sensitive: a "DATABASE.INI" copied over must still be found.
QString filePathInFolder(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    const QStringList present = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : present) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // With no match, the requested spelling is used, so a file created later gets exactly that
    // name.
    return dir.filePath(fileName);
}

// A prefix test on the upper-cased base, so "Database" and "DataSet" bypass the cache as well.
bool bypassesCache(const QString& fileBase) { return fileBase.toUpper().startsWith(QLatin1String("DATA")); }

} // namespace

QString GetIniSetting(const QString& programFolder, const QString& fileBase, const QString& section,
                      const QString& key, const QString& defaultValue, IniParameterCache* cache)
{
    const QString sectionName = orPlaceholder(section);
    const QString keyName = orPlaceholder(key);
    if (bypassesCache(fileBase))
        cache = nullptr;
    if (cache) {
        if (std::optional<QString> cached = cache->lookup(sectionName, keyName))
            return *cached;
    }

    IniFile file(filePathInFolder(programFolder, fileBase + QStringLiteral(".Ini")));
    if (!file.load())
        return defaultValue;
    QString value = file.value(sectionName, keyName).value_or(kIniSentinel);
    if (value == kIniSentinel) {
        value = defaultValue;
        file.setValue(sectionName, keyName, defaultValue);
        // When the default cannot be written, it is returned but not cached, so the next call
        // tries the file again.
        if (!file.save())
            return defaultValue;
    }
    if (cache)
        cache->store(sectionName, keyName, value);
    return value;
}

bool SetIniSetting(const QString& programFolder, const QString& fileBase, const QString& section,
                   const QString& key, const QString& value)
{
    IniFile file(filePathInFolder(programFolder, fileBase + QStringLiteral(".Ini")));
    // A file that could not be read is never saved, so it is not replaced by one that holds only
    // the new key.
    if (!file.load())
        return false;
    file.setValue(orPlaceholder(section), orPlaceholder(key), value);
    return file.save();
}

QString GetTnmSetting(const QString& programFolder, const QString& name, const QString& section,
                      const QString& key, const QString& defaultValue)
{
    const QString sectionName = orPlaceholder(section);
    const QString keyName = orPlaceholder(key);
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Tnm"));
    IniFile file(filePathInFolder(folder, name + QStringLiteral(".Tnm")));
    if (!file.load())
        return defaultValue;
    const QString value = file.value(sectionName, keyName).value_or(QString());
    if (!value.isEmpty())
        return value;
    // An existing key with an empty value is left as it is when the default is empty too; whether
    // the save succeeds is not checked.
    if (!defaultValue.isEmpty() || !file.value(sectionName, keyName)) {
        file.setValue(sectionName, keyName, defaultValue);
        if (QFileInfo(folder).isDir() || QDir(programFolder).mkdir(QStringLiteral("Tnm")))
            file.save();
    }
    return defaultValue;
}

} // namespace kb
