#include "db/odbc/OdbcConnectionString.h"

namespace kb::db {
namespace {

QString attributeValue(const QString& value)
{
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
        || value.contains(QLatin1Char('}')) || value != value.trimmed();
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

void appendAttribute(QString& text, const char* key, const QString& value)
{
    if (!value.isEmpty())
        text += QLatin1String(key) + QLatin1Char('=') + attributeValue(value) + QLatin1Char(';');
}

QString driverAttribute(const QString& driver)
{
    QString escaped = driver;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QStringLiteral("DRIVER={") + escaped + QStringLiteral("};");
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
    QString text;
    switch (ado.provider) {
    case Provider::SqlServer:
        text = driverAttribute(driver);
        appendAttribute(text, "SERVER", ado.dataSource);
        appendAttribute(text, "DATABASE", ado.initialCatalog);
        appendAttribute(text, "UID", ado.userId);
        appendAttribute(text, "PWD", ado.password);
        if (driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0)
            text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
        break;
    case Provider::Jet:
        text = driverAttribute(driver);
        appendAttribute(text, "DBQ", ado.dataSource);
        break;
    case Provider::None:
        break;
    }
    return text;
}

QString odbcConnectionAttribute(const QString& odbcConnectionString, const QString& key)
{
    const QString& s = odbcConnectionString;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), pos);
        if (eq < 0)
            break;
        const QString name = s.mid(pos, eq - pos).trimmed();
        QString value;
        qsizetype next = eq + 1;
        while (next < s.size() && s[next] == QLatin1Char(' '))
            ++next;
        if (next < s.size() && s[next] == QLatin1Char('{')) {
            for (++next; next < s.size(); ++next) {
                if (s[next] == QLatin1Char('}')) {
                    if (next + 1 < s.size() && s[next + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++next;
                        continue;
                    }
                    ++next;
                    break;
                }
                value += s[next];
            }
            const qsizetype end = s.indexOf(QLatin1Char(';'), next);
            next = end < 0 ? s.size() : end + 1;
        } else {
            const qsizetype end = s.indexOf(QLatin1Char(';'), eq + 1);
            value = s.mid(eq + 1, (end < 0 ? s.size() : end) - eq - 1).trimmed();
            next = end < 0 ? s.size() : end + 1;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
        pos = next;
    }
    return {};
}

} // namespace kb::db
