/*
 * Reads ADO connection strings and quotes values so they can be written back into one. splitPairs
 * turns the text into key/value pairs, and connectionStringValue picks one key from them.
 * ConnectionString::parse calls connectionStringValue once for each key it keeps, so every lookup
 * splits the whole text again. connectionStringQuote writes a value in the form that splitPairs
 * reads back.
 */
#include "db/ConnectionString.h"

#include <QStringList>

namespace kb::db {

namespace {

struct Pair {
    QString key;
    QString value;
};

// Splits "k=v;k='v;w';..." into its pairs, honouring quoted values.
QList<Pair> splitPairs(const QString& text)
{
    QList<Pair> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // A segment with no "=" before the next ";" holds no pair and is skipped. With neither "="
        // nor ";" left, the rest of the text is dropped, so in "a=1; x" only a is kept.
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            if (semicolon < 0)
                break;
            i = semicolon + 1;
            continue;
        }
        Pair pair{text.mid(i, eq - i).trimmed(), {}};
        qsizetype j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        // A quoted value runs to the matching quote, so "Password='a;b''c'" gives a;b'c. Text
        // between the closing quote and the next ";" is ignored, and an unclosed quote takes the
        // rest of the text.
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
            const QChar quote = text.at(j++);
            while (j < n) {
                if (text.at(j) == quote) {
                    if (j + 1 < n && text.at(j + 1) == quote) {
                        pair.value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                pair.value += text.at(j++);
            }
            const qsizetype end = text.indexOf(QLatin1Char(';'), j);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), j);
            pair.value = text.mid(j, end < 0 ? -1 : end - j).trimmed();
            i = end < 0 ? n : end + 1;
        }
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace

QString connectionStringValue(const QString& text, const QString& key)
{
    // When a key appears twice, the first pair with it wins.
    for (const Pair& pair : splitPairs(text))
        if (pair.key.compare(key, Qt::CaseInsensitive) == 0)
            return pair.value;
    return {};
}

QString connectionStringQuote(const QString& value)
{
    // Only the double quote is doubled, because the result is wrapped in double quotes, where a
    // single quote stands as itself: a"b becomes "a""b".
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    const QString provider = connectionStringValue(text, QStringLiteral("Provider"));
    // This is a prefix test, so a versioned name such as "SQLOLEDB.1" also counts; any other
    // provider, or none, leaves Provider::None.
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive))
        result.provider = Provider::SqlServer;
    else if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive))
        result.provider = Provider::Jet;
    result.dataSource = connectionStringValue(text, QStringLiteral("Data Source"));
    result.initialCatalog = connectionStringValue(text, QStringLiteral("Initial Catalog"));
    result.userId = connectionStringValue(text, QStringLiteral("User ID"));
    result.password = connectionStringValue(text, QStringLiteral("Password"));
    // Only "True", in any case, sets the flag; "Yes" or a missing key leaves it false.
    result.persistSecurityInfo =
        connectionStringValue(text, QStringLiteral("Persist Security Info")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return result;
}

bool ConnectionString::isEmbedded() const
{
    // A Jet string is never embedded, whatever its Data Source.
    return provider == Provider::SqlServer && dataSource.compare(kEmbeddedServerName, Qt::CaseInsensitive) == 0;
}

} // namespace kb::db
