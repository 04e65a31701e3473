#include "db/ConnectionString.h"

#include <QStringList>

namespace kb::db {

QString connectionStringValue(const QString& text, const QString& key)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    const QString provider = connectionStringValue(text, QStringLiteral("Provider"));
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive))
        result.provider = Provider::SqlServer;
    else if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive))
        result.provider = Provider::Jet;
    result.dataSource = connectionStringValue(text, QStringLiteral("Data Source"));
    result.initialCatalog = connectionStringValue(text, QStringLiteral("Initial Catalog"));
    result.userId = connectionStringValue(text, QStringLiteral("User ID"));
    result.password = connectionStringValue(text, QStringLiteral("Password"));
    result.persistSecurityInfo =
        connectionStringValue(text, QStringLiteral("Persist Security Info")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return result;
}

bool ConnectionString::isEmbedded() const
{
    return provider == Provider::SqlServer && dataSource.compare(kEmbeddedServerName, Qt::CaseInsensitive) == 0;
}

} // namespace kb::db
