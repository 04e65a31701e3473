#pragma once

#include <QString>
#include <QStringList>

namespace kb::data {

// A command text with its ":NAME" parameters turned into "?" markers.
struct ParameterizedSql {
    QString sql;
    QStringList names;  // in the order of the markers; a name may repeat
};

// Finds ":NAME" parameters (a name starts with a letter) outside quoted texts
// ('..', "..", [..]) and comments; "::" stands for a literal colon.
ParameterizedSql parameterizeSql(const QString& text);

} // namespace kb::data
