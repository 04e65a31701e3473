/*
 * Keeps parameter values in a hash held by the system data module, keyed by section and key joined
 * with a blank. TheParamCache creates the cache at first use and installs it as the ini routines'
 * cache. The free functions reach it through TheParamCache, and reads through the ini interface
 * are answered only while ParamCacheOn is set.
 */
#include "data/ParamCache.h"

#include "session/TFSDM.h"

namespace kb {
namespace {

bool cacheSwitchedOn() { return FSDM && FSDM->ParamCacheOn; }

} // namespace

// Section "Error Handling" and key "X" give the entry "Error Handling X".
QString ParamCache::entryName(const QString& section, const QString& key) { return section + QLatin1Char(' ') + key; }

std::optional<QString> ParamCache::find(const QString& section, const QString& key) const
{
    const auto entry = entries_.constFind(entryName(section, key));
    if (entry == entries_.constEnd())
        return std::nullopt;
    return *entry;
}

void ParamCache::add(const QString& section, const QString& key, const QString& value)
{
    const QString name = entryName(section, key);
    if (!entries_.contains(name))
        entries_.insert(name, value);
}

void ParamCache::put(const QString& section, const QString& key, const QString& value)
{
    entries_.insert(entryName(section, key), value);
}

void ParamCache::drop(const QString& section, const QString& key) { entries_.remove(entryName(section, key)); }

std::optional<QString> ParamCache::lookup(const QString& section, const QString& key) const
{
    // While the cache is off, the ini routines see no entries and store none.
    return cacheSwitchedOn() ? find(section, key) : std::nullopt;
}

void ParamCache::store(const QString& section, const QString& key, const QString& value)
{
    if (cacheSwitchedOn())
        add(section, key, value);
}

ParamCache* TheParamCache()
{
    if (!FSDM)
        return nullptr;
    if (!FSDM->paramCache) {
        FSDM->paramCache = std::make_unique<ParamCache>();
        FSDM->iniCache = FSDM->paramCache.get();
    }
    // Only the parameter store makes this cache.
    return static_cast<ParamCache*>(FSDM->paramCache.get());
}

bool ParamCacheFind(const QString& section, const QString& key, QString& value)
{
    ParamCache* cache = TheParamCache();
    // value is left unchanged when nothing is found.
    const std::optional<QString> found = cache ? cache->lookup(section, key) : std::nullopt;
    if (found)
        value = *found;
    return found.has_value();
}

void ParamCacheAdd(const QString& section, const QString& key, const QString& value)
{
    if (ParamCache* cache = TheParamCache())
        cache->add(section, key, value);
}

void ParamCacheDrop(const QString& section, const QString& key)
{
    if (ParamCache* cache = TheParamCache())
        cache->drop(section, key);
}

void ParamCacheClear()
{
    // Clearing does not create a cache that does not exist yet.
    if (FSDM && FSDM->paramCache)
        TheParamCache()->clear();
}

} // namespace kb
