#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kb::test {

// A real FTP server (pyftpdlib) of the test's own on 127.0.0.1 and a free
// port, serving a temporary root folder to one account. A confined account
// sees its home folder as "/"; an unconfined one logs in to "/home/USER" and
// sees the whole root, as on a server without chroot.
class FtpServer {
public:
    enum class Account { Confined, Unconfined };

    FtpServer(const QString& user, const QString& password, Account account = Account::Confined);
    ~FtpServer();

    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // A file below the account's login folder; put makes its folders.
    QString path(const QString& relative) const;
    void put(const QString& relative, const QByteArray& bytes) const;
    // A file below the server's root.
    QString rootPath(const QString& relative) const;
    // The folder's listing names Name too, though no such file exists.
    void listAlso(const QString& folder, const QString& name) const;
    // Ends the server at once, as a dropped connection would.
    void stop();

private:
    QTemporaryDir root_;
    QString home_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

} // namespace kb::test
