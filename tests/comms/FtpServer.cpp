#include "FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kb::test {
namespace {

// Files whose names start with "KES" are sent slowly and the connection is
// dropped while they are under way.
const char* const kServer = R"(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
class Dtp(ThrottledDTPHandler):
    write_limit = 64 * 1024
class Handler(FTPHandler):
    def ftp_RETR(self, file):
        result = FTPHandler.ftp_RETR(self, file)
        if os.path.basename(file).startswith("KES"):
            self.ioloop.call_later(0.3, self.close)
        return result
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0.1
Handler.dtp_handler = Dtp
server = FTPServer(("127.0.0.1", 0), Handler)
print("READY", server.address[1], flush=True)
server.serve_forever()
)";

} // namespace

FtpServer::FtpServer(const QString& user, const QString& password)
{
    // Debian's interpreter carries the server library (python3-pyftpdlib).
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3");
    const QString serverRoot = root_.filePath(QStringLiteral("root"));
    QDir().mkpath(serverRoot);
    process_.start(python, {QStringLiteral("-c"), QString::fromLatin1(kServer), serverRoot, user, password});
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("python3 cannot be started");
        return;
    }
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(15000)) {
            error_ = QStringLiteral("the FTP server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
            return;
        }
    }
    const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
    if (words.size() != 2 || words.at(0) != "READY")
        error_ = QStringLiteral("the FTP server said something else than READY");
    else
        port_ = words.at(1).toInt();
}

FtpServer::~FtpServer() { stop(); }

void FtpServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

QString FtpServer::path(const QString& relative) const { return root_.filePath(QStringLiteral("root/") + relative); }

void FtpServer::put(const QString& relative, const QByteArray& bytes) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

} // namespace kb::test
