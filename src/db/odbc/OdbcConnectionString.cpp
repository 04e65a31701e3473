/*
 * Builds ODBC connection strings from the parts of an ADO connection string and reads single
 * attributes back out of them. Values are braced according to how the target driver ends a braced
 * value. braceRuleOf picks that rule from the driver name. attributeValue braces a value only when
 * it holds ';', '{', '}' or surrounding spaces. readValue is the matching reader:
 * odbcConnectionAttribute uses it and changes rule once it has passed a DRIVER attribute.
 */
#include "db/odbc/OdbcConnectionString.h"

#include "db/Engine.h"

namespace kb::db {
namespace {

// How a braced value ends. ODBC's own rule doubles a '}' inside it; FreeTDS
// instead ends the value at the first "};" (or a '}' at the very end) and keeps
// "}}" as it stands, so a value holding "};" cannot be given to it at all.
enum class BraceRule { Doubled, FreeTds };

BraceRule braceRuleOf(const QString& driver)
{
    // Only a driver named "FreeTDS", in any case, reads by the FreeTDS rule. "ODBC Driver 17 for
    // SQL Server" gets the doubled rule.
    return driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0 ? BraceRule::FreeTds
                                                                               : BraceRule::Doubled;
}

QString attributeValue(const QString& value, BraceRule rule, const char* what)
{
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
        || value.contains(QLatin1Char('}')) || value != value.trimmed();
    if (!needsBraces)
        return value;
    if (rule == BraceRule::FreeTds) {
        // The message names the setting through `what`, never the value itself.
        if (value.contains(QLatin1String("};")))
            throw SqlError(QStringLiteral("The %1 of the connection contains \"};\", which the FreeTDS driver "
                                          "cannot read.").arg(QLatin1String(what)));
        // The password "a;b}" is written as "{a;b}}" for FreeTDS; the reader keeps a '}' that is
        // not followed by ';'. Under the doubled rule it is written as "{a;b}}}".
        return QLatin1Char('{') + value + QLatin1Char('}');
    }
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

void appendAttribute(QString& text, const char* key, const QString& value, BraceRule rule, const char* what)
{
    // An empty value leaves its key out altogether.
    if (!value.isEmpty())
        text += QLatin1String(key) + QLatin1Char('=') + attributeValue(value, rule, what) + QLatin1Char(';');
}

QString driverAttribute(const QString& driver)
{
    // The driver name is braced without escaping, so a '}' in it is refused rather than doubled.
    if (driver.contains(QLatin1Char('}')))
        throw SqlError(QStringLiteral("The ODBC driver name \"%1\" cannot contain '}'.").arg(driver));
    return QStringLiteral("DRIVER={") + driver + QStringLiteral("};");
}

// The value that starts at `pos` (just after '='); `pos` moves past its ';'.
QString readValue(const QString& s, qsizetype& pos, BraceRule rule)
{
    // Spaces before the value are skipped before deciding whether it is braced.
    while (pos < s.size() && s[pos] == QLatin1Char(' '))
        ++pos;
    if (pos >= s.size() || s[pos] != QLatin1Char('{')) {
        // An unbraced value runs to the next ';' or to the end of the string, trimmed.
        qsizetype end = s.indexOf(QLatin1Char(';'), pos);
        if (end < 0)
            end = s.size();
        const QString value = s.mid(pos, end - pos).trimmed();
        pos = end + 1;
        return value;
    }
    QString value;
    for (++pos; pos < s.size(); ++pos) {
        if (s[pos] != QLatin1Char('}')) {
            value += s[pos];
            continue;
        }
        // A '}' at the very end closes the value under either rule.
        const bool atEnd = pos + 1 >= s.size();
        if (rule == BraceRule::Doubled && !atEnd && s[pos + 1] == QLatin1Char('}')) {
            value += QLatin1Char('}');
            ++pos;
        } else if (rule == BraceRule::FreeTds && !atEnd && s[pos + 1] != QLatin1Char(';')) {
            value += QLatin1Char('}');
        } else {
            break;
        }
    }
    // Anything between the closing brace and the next ';' is skipped.
    const qsizetype end = s.indexOf(QLatin1Char(';'), pos);
    pos = end < 0 ? s.size() : end + 1;
    return value;
}

} // namespace

QString defaultSqlServerOdbcDriver()
{
#ifdef _WIN32
    return QStringLiteral("ODBC Driver 17 for SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

QString odbcConnectionString(const ConnectionString& ado, const QString& driver)
{
    // A Provider::None string stays empty, whatever the driver.
    const BraceRule rule = braceRuleOf(driver);
    QString text;
    switch (ado.provider) {
    case Provider::SqlServer:
        text = driverAttribute(driver);
        appendAttribute(text, "SERVER", ado.dataSource, rule, "server name");
        appendAttribute(text, "DATABASE", ado.initialCatalog, rule, "database name");
        appendAttribute(text, "UID", ado.userId, rule, "login name");
        appendAttribute(text, "PWD", ado.password, rule, "password");
        if (rule == BraceRule::FreeTds)
            text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
        break;
    case Provider::Jet:
        text = driverAttribute(driver);
        appendAttribute(text, "DBQ", ado.dataSource, rule, "file name");
        break;
    case Provider::None:
        break;
    }
    return text;
}

QString odbcConnectionAttribute(const QString& odbcConnectionString, const QString& key)
{
    const QString& s = odbcConnectionString;
    // The doubled rule holds until a DRIVER attribute is passed, so a DRIVER written first decides
    // how every later value is read. In "DRIVER={FreeTDS};PWD={a}}b};" the password is read as
    // "a}}b".
    BraceRule rule = BraceRule::Doubled;
    for (qsizetype pos = 0; pos < s.size();) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), pos);
        // Text with no further '=' ends the scan.
        if (eq < 0)
            break;
        const QString name = s.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        const QString value = readValue(s, pos, rule);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
        if (name.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
            rule = braceRuleOf(value);
    }
    return {};
}

} // namespace kb::db
