#pragma once

#include <QStringList>

namespace kb::cli {

enum ExitStatus { Done = 0, Failed = 1, BadCall = 2 };

// A call that is wrong in itself; main prints the text with the usage and exits 2.
struct UsageError {
    QString text;
};

// sql TEXT: a query prints its rows, a command the number of rows it changed.
int runSqlVerb(const QStringList& args);

} // namespace kb::cli
