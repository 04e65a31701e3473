#pragma once

#include "db/Engine.h"

#include <memory>

namespace kb::db {

namespace odbc {
class Handle;
class OdbcCursor;
} // namespace odbc

// A database reached through the ODBC driver manager (unixODBC on Linux,
// odbc32 on Windows): SQL Server through FreeTDS or Microsoft's driver, Jet
// files through the Access driver. Statements go to the driver as they are.
class OdbcEngine : public Engine {
public:
    // connectionString: an ODBC connection string (see odbcConnectionString);
    // databaseName: the name databaseName() gives when the driver names none.
    OdbcEngine(QString connectionString, QString databaseName);
    ~OdbcEngine() override;

    // Fails with a clear message when the driver the string names is not
    // installed; a failure's text never holds the password.
    void open() override;
    void close() override;
    bool isOpen() const override;
    // A batch's row counts: the last one the server reports (on SQL Server the
    // statement's own, after those of its triggers).
    ExecResult execute(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = 0) override;
    // "SELECT CAST(@@IDENTITY AS BIGINT)": SQL Server's (and Jet's) last identity
    // of the connection; a driver without @@IDENTITY fails with its own error.
    QVariant lastIdentity() override;
    // From the driver's catalogue (SQLPrimaryKeys); "schema.table" and [brackets] are understood.
    QStringList primaryKey(const QString& table) override;
    QString databaseName() const override;

    const QString& connectionString() const { return connectionString_; }

private:
    std::unique_ptr<odbc::Handle> newStatement();
    void releaseConnectionForNextStatement();

    QString connectionString_;
    QString databaseName_;
    std::unique_ptr<odbc::Handle> environment_;
    std::unique_ptr<odbc::Handle> connection_;
    odbc::OdbcCursor* activeCursor_ = nullptr;
};

} // namespace kb::db
