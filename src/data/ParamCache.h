#pragma once

#include "core/IniSettings.h"

#include <QHash>
#include <QString>
#include <optional>

namespace kb {

// The parameter cache: values by section and key (the program name is not
// part of the name). Filled by every parameter read from the start, consulted
// only while the system data module's ParamCacheOn is set. It is also the ini
// routines' cache, so that settings files other than Database.Ini are read
// from memory while it is on.
class ParamCache final : public IniParameterCache {
public:
    // The value whether or not the cache is switched on.
    std::optional<QString> find(const QString& section, const QString& key) const;
    // Keeps the first value of an entry: an existing entry is left unchanged.
    void add(const QString& section, const QString& key, const QString& value);
    // Keeps the value just read from the database, replacing an older one.
    void put(const QString& section, const QString& key, const QString& value);
    void drop(const QString& section, const QString& key);
    void clear() { entries_.clear(); }

    std::optional<QString> lookup(const QString& section, const QString& key) const override;
    void store(const QString& section, const QString& key, const QString& value) override;

private:
    static QString entryName(const QString& section, const QString& key);

    QHash<QString, QString> entries_;
};

// The system data module's cache, made and installed for the ini routines at
// first use; null without a system data module.
ParamCache* TheParamCache();

// Only while ParamCacheOn: true with the value when the entry exists.
bool ParamCacheFind(const QString& section, const QString& key, QString& value);
void ParamCacheAdd(const QString& section, const QString& key, const QString& value);
void ParamCacheDrop(const QString& section, const QString& key);
// Empties the cache, so that the next reads go to the database again.
void ParamCacheClear();

} // namespace kb
