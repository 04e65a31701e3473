#pragma once

#include "script/Script.h"

#include <QString>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kb::script {

// Readable values in test failures.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.typeName().toStdString() << "(" << value.toVariant().toString().toStdString() << ")";
}

} // namespace kb::script

namespace script_test {

// The separators and formats of a Turkish desktop, written out so that the
// tests do not depend on the machine's locale.
inline kb::script::FormatSettings turkishFormats()
{
    kb::script::FormatSettings formats;
    formats.decimalSeparator = QLatin1Char(',');
    formats.thousandSeparator = QLatin1Char('.');
    formats.dateSeparator = QLatin1Char('.');
    formats.timeSeparator = QLatin1Char(':');
    formats.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    formats.longTimeFormat = QStringLiteral("hh:nn:ss");
    formats.shortTimeFormat = QStringLiteral("hh:nn");
    formats.names = QLocale(QLocale::Turkish, QLocale::Turkey);
    return formats;
}

inline kb::script::ScriptOptions turkishOptions()
{
    kb::script::ScriptOptions options;
    options.formats = turkishFormats();
    return options;
}

// Compiles and runs a script, then gives the global variable R.
inline kb::script::Value runForR(const QString& source,
                                 std::shared_ptr<const kb::script::ScriptHost> host = nullptr,
                                 kb::script::ScriptOptions options = turkishOptions())
{
    kb::script::Script script(source, std::move(host), std::move(options));
    script.run();
    return script.globalValue(QStringLiteral("R"));
}

// A script and the value it leaves in R.
struct Case {
    const char* source;
    kb::script::Value expected;
};

inline void PrintTo(const Case& scriptCase, std::ostream* out)
{
    *out << scriptCase.source;
}

} // namespace script_test
