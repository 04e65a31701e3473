#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kb::test {

// A real FTP server (pyftpdlib) of the test's own on 127.0.0.1 and a free
// port, serving a temporary root folder to one account.
class FtpServer {
public:
    FtpServer(const QString& user, const QString& password);
    ~FtpServer();

    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // A file below the server's root, its folders made.
    QString path(const QString& relative) const;
    void put(const QString& relative, const QByteArray& bytes) const;
    // Ends the server at once, as a dropped connection would.
    void stop();

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

} // namespace kb::test
