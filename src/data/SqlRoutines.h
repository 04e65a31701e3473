#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>

namespace kb {

namespace data {
class TDDSet;
class TZenvaroDB;
} // namespace data

// The shared SQL routines. Each works on one shared query of the system data
// module (named below), closes it before use, shows the hourglass while it
// works and reports its own failures; the rows it opened stay readable in
// that query until the next routine on it. They return true when the
// statement ran (the existence tests: when it found a row).
//
// A text is a query when "SELECT" (upper case) first occurs at character 1, 2
// or 3; otherwise it is a command and returns no rows.
//
// Routines with a time-out read "Raporlar" / "Zaman Asimi Suresi" (seconds)
// each time; a value that is not a whole number throws ParameterConversionError
// before the statement is sent.

class ParameterConversionError : public std::runtime_error {
public:
    explicit ParameterConversionError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

bool IsSelectText(const QString& text);

// q. Command failures go to status panel 0; query failures are not reported.
bool RunSql(const QString& text);
// q, with the time-out. Failures go to ReportError.
bool RunSqlWide(const QString& text);
// qL. Failures go to ReportError.
bool RunLookupSql(const QString& text);
// q2, q3 (with the time-out) and q6: a failing query is shown ("Query
// Calismadi : " and the provider's text); a failing command throws to the caller.
bool RunSql2(const QString& text);
bool RunSql3(const QString& text);
bool RunSql6(const QString& text);

// Open the text whatever it is; true when it returns a row. qRapor, qRapor2
// and qRaporTarih; failures go to ReportError ("Query Calismadi : ..."), a
// lost connection closes DB instead.
bool SqlHasRows(const QString& text);
bool SqlHasRows2(const QString& text);
bool SqlHasRowsDate(const QString& text);
// qRapor; failures go to status panel 0.
bool SqlExists(const QString& text);

// A new dataset for the caller on the connection (DB when null), with the
// time-out, opened on the text; true when it returns a row. On failure the
// dataset's connection is closed and the error goes to ReportError; the
// dataset is the caller's in every case.
bool OpenNewQuery(std::unique_ptr<data::TDDSet>& dataSet, const QString& text,
                  data::TZenvaroDB* connection = nullptr);

// The first column of the first row (qL): as text, empty without a row; as a
// date-time, null without a row.
QString SQLLookup(const QString& text);
QDateTime SQLLookupDate(const QString& text);

} // namespace kb
