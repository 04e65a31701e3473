#pragma once

#include <QString>
#include <optional>

namespace kb {

// Read as the default of every ini read: a stored value equal to it counts as
// missing. Control characters keep it out of any real setting.
inline const QString kIniSentinel = QStringLiteral("\x01\x02NONE");

// The parameter store's cache, as the ini routines consult and feed it. Entries
// are named by section and key only (not by file).
class IniParameterCache {
public:
    virtual ~IniParameterCache() = default;
    // The cached value; nullopt when absent or while the cache is not consulted.
    virtual std::optional<QString> lookup(const QString& section, const QString& key) const = 0;
    // A value just read from a file; kept only while the cache is switched on.
    virtual void store(const QString& section, const QString& key, const QString& value) = 0;
};

// Reads Section/Key from programFolder/FileBase + ".Ini". A missing key (or one
// holding the sentinel) yields the default, which is written into the file.
// Files whose base begins with "DATA" bypass the cache. Any file error yields
// the default and is not shown. An empty section or key stands for "XXX".
QString GetIniSetting(const QString& programFolder, const QString& fileBase, const QString& section,
                      const QString& key, const QString& defaultValue,
                      IniParameterCache* cache = nullptr);

// Writes Section/Key into programFolder/FileBase + ".Ini"; false when the file
// could not be read or written (it is then left as it was).
bool SetIniSetting(const QString& programFolder, const QString& fileBase, const QString& section,
                   const QString& key, const QString& value);

// Reads Section/Key from programFolder/"Tnm"/Name + ".Tnm". An empty or missing
// value yields the default, which is written into the file (the folder is made
// when missing). Any file error yields the default.
QString GetTnmSetting(const QString& programFolder, const QString& name, const QString& section,
                      const QString& key, const QString& defaultValue);

} // namespace kb
