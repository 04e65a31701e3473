#pragma once

#include <QString>
#include <optional>

namespace kb {

// The parameter store: rows of CONFIG addressed by program, section and key,
// all values texts (a switch is on only when its value is exactly "1").

// The value of a parameter. A parameter not stored yet is stored with the
// default, which is returned. While the cache is on, a value read before is
// answered from memory. An empty program name means this program's. A read
// that fails is shown and gives an empty value (not kept in the cache).
// Without the system data module: the default.
QString GetParam(const QString& section, const QString& key, const QString& defaultValue,
                 const QString& programName = QString());
// The same read, with nullopt for a read that failed (shown as GetParam shows
// it): for the checks that must refuse rather than take an empty value.
std::optional<QString> ReadParam(const QString& section, const QString& key, const QString& defaultValue,
                                 const QString& programName = QString());

// Replaces the parameter's row (delete and insert, as one transaction: a
// failure leaves the old row) and drops its cache entry. A failure is shown.
void SetParamFor(const QString& section, const QString& key, const QString& value,
                 const QString& programName = QString());
void SetParam(const QString& section, const QString& key, const QString& value);

// Parameters of this computer: the section is prefixed with its name and "-".
QString StationSection(const QString& section);
QString GetStationParam(const QString& section, const QString& key, const QString& defaultValue);
void SetStationParam(const QString& section, const QString& key, const QString& value);

} // namespace kb
