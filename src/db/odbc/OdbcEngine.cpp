/*
 * Runs SQL through one ODBC connection for an engine configured with an ODBC connection string.
 * open() builds the environment and connection handles and stores them only when the connection
 * succeeds. Each execute or primaryKey call takes a new statement from newStatement. That first
 * has the cursor in activeCursor_ buffer its remaining rows, because the connection serves one
 * open result at a time. Cursors record themselves in activeCursor_ and clear it when they let go
 * of their statement. close() buffers that cursor's rows before dropping the connection.
 */
#include "db/odbc/OdbcEngine.h"

#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcCursor.h"
#include "db/odbc/OdbcDrivers.h"
#include "db/odbc/OdbcHandle.h"
#include "db/odbc/OdbcParameters.h"

#include <algorithm>

namespace kb::db {

using odbc::Handle;
using odbc::succeeded;
using odbc::wide;

namespace {

// As long as ADO waits for a server by default.
constexpr SQLULEN kLoginTimeoutSeconds = 15;

// Drivers may repeat the connection string in their messages; the password never reaches the user.
QString withoutSecret(QString text, const QString& secret)
{
    // With no password there is nothing to hide.
    if (secret.isEmpty())
        return text;
    QString escaped = secret;
    // The password may appear in its doubled-brace form, which is replaced first, and then in its
    // plain form.
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    text.replace(escaped, QStringLiteral("***"));
    text.replace(secret, QStringLiteral("***"));
    return text;
}

// "[dbo].[ODALAR]" -> schema "dbo", table "ODALAR".
std::pair<QString, QString> schemaAndTable(const QString& name)
{
    QString plain = name.trimmed();
    plain.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // The last dot splits the name, so "db.dbo.T" gives schema "db.dbo" and table "T".
    const qsizetype dot = plain.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QString(), plain};
    return {plain.left(dot), plain.mid(dot + 1)};
}

} // namespace

OdbcEngine::OdbcEngine(QString connectionString, QString databaseName)
    : connectionString_(std::move(connectionString)), databaseName_(std::move(databaseName))
{
}

OdbcEngine::~OdbcEngine() { close(); }

void OdbcEngine::open()
{
    // Opening an open engine does nothing.
    if (connection_)
        return;
    const QString driver = odbcConnectionAttribute(connectionString_, QStringLiteral("DRIVER"));
    // A named driver that is missing is reported before any handle is built.
    if (!driver.isEmpty() && !isOdbcDriverInstalled(driver))
        throw SqlError(QStringLiteral("The ODBC driver \"%1\" is not installed on this computer.").arg(driver));

    auto environment = std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr);
    environment->check(SQLSetEnvAttr(environment->get(), SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    auto connection = std::make_unique<Handle>(SQL_HANDLE_DBC, environment->get());
    // Optional for a driver: one that cannot limit the wait keeps its own.
    SQLSetConnectAttrW(connection->get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);

    // Copied because wide() needs a modifiable QString.
    QString text = connectionString_;
    const SQLRETURN rc = SQLDriverConnectW(connection->get(), nullptr, wide(text), SQLSMALLINT(text.size()), nullptr,
                                           0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!succeeded(rc)) {
        // The PWD value is read back out of the connection string and masked in the driver's
        // messages.
        const QString message = withoutSecret(connection->diagnostics(),
                                              odbcConnectionAttribute(connectionString_, QStringLiteral("PWD")));
        throw SqlError(message.isEmpty() ? QStringLiteral("The database could not be reached.") : message);
    }
    connection->markConnected();
    // The handles become members only after a successful connect, so a failed open leaves the
    // engine closed while the local handles are destroyed.
    environment_ = std::move(environment);
    connection_ = std::move(connection);
}

void OdbcEngine::close()
{
    if (activeCursor_) {
        // Rows not read yet stay readable; one that cannot be read ends its cursor.
        try {
            // Rows still on the connection are copied into the cursor so they stay readable after
            // the connection closes.
            activeCursor_->bufferRemainingRows();
        } catch (const SqlError&) {
        }
    }
    // The connection goes before the environment it was made from.
    connection_.reset();
    environment_.reset();
}

bool OdbcEngine::isOpen() const { return connection_ != nullptr; }

std::unique_ptr<Handle> OdbcEngine::newStatement()
{
    if (!connection_)
        throw SqlError(QStringLiteral("The connection is not open"));
    releaseConnectionForNextStatement();
    return std::make_unique<Handle>(SQL_HANDLE_STMT, connection_->get());
}

void OdbcEngine::releaseConnectionForNextStatement()
{
    if (activeCursor_)
        activeCursor_->bufferRemainingRows();
}

ExecResult OdbcEngine::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    std::unique_ptr<Handle> statement = newStatement();
    // Zero or a negative timeout leaves the driver's own limit.
    if (timeoutSeconds > 0)
        statement->check(SQLSetStmtAttrW(statement->get(), SQL_ATTR_QUERY_TIMEOUT,
                                         reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)), 0));
    // Kept in a local, so it lives through the execution and the result loop.
    const odbc::Parameters parameters(statement->get(), params);

    QString text = sql;
    SQLRETURN rc = SQLExecDirectW(statement->get(), wide(text), SQLINTEGER(text.size()));
    ExecResult result;
    if (rc == SQL_NO_DATA) {   // a searched UPDATE or DELETE that met no row
        result.rowsAffected = 0;
        return result;
    }
    // A batch yields one result per statement: the first with columns becomes
    // the cursor, and an error of a later statement surfaces while stepping on.
    for (; rc != SQL_NO_DATA; rc = SQLMoreResults(statement->get())) {
        statement->check(rc);
        SQLSMALLINT columns = 0;
        statement->check(SQLNumResultCols(statement->get(), &columns));
        if (columns > 0) {
            // Parameters are unbound before the statement moves into a cursor that outlives this
            // function and its parameters object.
            SQLFreeStmt(statement->get(), SQL_RESET_PARAMS);
            result.cursor = std::make_unique<odbc::OdbcCursor>(std::move(statement), &activeCursor_);
            result.rowsAffected = -1;
            return result;
        }
        SQLLEN count = -1;
        // Each result without columns overwrites the count, so the last counted statement decides
        // it. For "UPDATE ...; SELECT ..." the SELECT's cursor returns with rowsAffected -1.
        if (succeeded(SQLRowCount(statement->get(), &count)) && count >= 0)
            result.rowsAffected = count;
    }
    return result;
}

QVariant OdbcEngine::lastIdentity()
{
    // Goes through execute, so any cursor still reading is buffered first.
    ExecResult result = execute(QStringLiteral("SELECT CAST(@@IDENTITY AS BIGINT)"));
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

QStringList OdbcEngine::primaryKey(const QString& table)
{
    auto [schema, name] = schemaAndTable(table);
    std::unique_ptr<Handle> statement = newStatement();
    statement->check(SQLPrimaryKeysW(statement->get(), nullptr, 0, schema.isEmpty() ? nullptr : wide(schema),
                                     schema.isEmpty() ? 0 : SQLSMALLINT(schema.size()), wide(name),
                                     SQLSMALLINT(name.size())));
    // A local cursor: it registers in activeCursor_ and clears the entry when it finishes its rows
    // or is destroyed.
    odbc::OdbcCursor keys(std::move(statement), &activeCursor_);
    // Result columns: TABLE_CAT, TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, KEY_SEQ, PK_NAME.
    QList<std::pair<int, QString>> keyed;
    while (keys.next())
        keyed.push_back({keys.value(4).toInt(), keys.value(3).toString()});
    // Sorting by KEY_SEQ gives a composite key's columns in key order.
    std::sort(keyed.begin(), keyed.end());
    QStringList columns;
    for (const auto& key : keyed)
        columns << key.second;
    return columns;
}

QString OdbcEngine::databaseName() const
{
    if (connection_) {
        QString catalog(256, Qt::Uninitialized);
        SQLINTEGER lengthBytes = 0;
        // The driver's current catalog is asked for, and its byte length is converted to
        // characters. Without a connection, or when the answer is empty or fails, the name given
        // at construction is returned.
        if (succeeded(SQLGetConnectAttrW(connection_->get(), SQL_ATTR_CURRENT_CATALOG, wide(catalog),
                                         SQLINTEGER(catalog.size() * qsizetype(sizeof(SQLWCHAR))), &lengthBytes))) {
            catalog.truncate(qMin<qsizetype>(lengthBytes / qsizetype(sizeof(SQLWCHAR)), catalog.size() - 1));
            if (!catalog.isEmpty())
                return catalog;
        }
    }
    return databaseName_;
}

} // namespace kb::db
