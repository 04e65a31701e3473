#pragma once

#include <QString>

namespace kb::data {
class TDDSet;
}

// What every shared SQL routine does around its statement.
namespace kb::sqlroutine {

// The hourglass from the first routine in until the last one out, also when
// one of them fails.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// "Raporlar" / "Zaman Asimi Suresi" in seconds; throws ParameterConversionError.
int timeoutSeconds();

// Binds the query to DB and opens it on the text; throws on failure.
void openOn(data::TDDSet& query, const QString& text);
bool hasRow(const data::TDDSet& query);

// Appends a command to the SQL trace file while the trace is on.
void traceCommand(const QString& statement);

// A connection lost ("Bağlantı " in the provider's text) closes DB, so that the
// next statement connects afresh; true when that was the case.
bool closeLostConnection(const QString& providerText);
// "Query Calismadi" in the user's language.
QString queryFailedText();

} // namespace kb::sqlroutine
