#pragma once

#include <QString>
#include <QStringList>

namespace kb::cli {

// "--user CODE" before the verb, removed from the arguments; empty when absent.
QString takeUserOption(QStringList& args);

// Logs in as the station does (the same routine, the same messages), with
// the password from KARTBAS_PASSWORD or, when that is unset, from a prompt on
// the terminal; then checks that the user may make the call (the verb and its
// arguments). False (after saying why on standard error) when refused.
bool logIn(const QString& userCode, const QStringList& call);

} // namespace kb::cli
