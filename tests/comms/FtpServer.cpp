/*
 * Runs a pyftpdlib server as a child Python process for one test and lets the test shape what it
 * serves. The constructor creates the account's home below a temporary folder, starts the
 * interpreter with the embedded script, and waits until the script's first output line gives the
 * port. Any failure is kept in error_ and leaves port_ at zero. put and listAlso write straight
 * into the served folders, so they take effect on the next listing or transfer. stop kills the
 * process, and the destructor calls it before the temporary folder is removed.
 */
#include "FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kb::test {
namespace {

// Files whose names start with "KES" are sent slowly and the connection is
// dropped while they are under way. The lines of a folder's ".names" file are
// listed as further files of that folder, as a hostile server would name them.
// An unconfined account sees the whole server root and starts in its home
// folder "/home/USER"; a confined one sees only its home, as "/".
const char* const kServer = R"(
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, user, password, confined = sys.argv[1:5]
home = os.path.join(root, "home", user)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
class Fs(AbstractedFS):
    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        names = os.path.join(basedir, ".names")
        yield from AbstractedFS.format_mlsx(self, basedir, [n for n in listing if n != ".names"], perms, facts, ignore_err)
        if os.path.isfile(names):
            for name in open(names, encoding="utf-8").read().split("\n"):
                if name:
                    yield ("type=file;size=1; %s\r\n" % name).encode("utf8")
class Dtp(ThrottledDTPHandler):
    write_limit = 64 * 1024
class Handler(FTPHandler):
    abstracted_fs = Fs
    def on_login(self, username):
        if confined != "1":
            self.fs.root = root
            self.fs.cwd = "/home/" + username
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

// home_ stays relative to root_. For user "zenvaro" it is "root/home/zenvaro", the same folder the
// script derives from its root and user arguments.
FtpServer::FtpServer(const QString& user, const QString& password, Account account) : home_(QStringLiteral("root/home/") + user)
{
    // Debian's interpreter carries the server library (python3-pyftpdlib).
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3");
    const QString serverRoot = root_.filePath(QStringLiteral("root"));
    // The script's account home is this folder, so it is made before the process starts.
    QDir().mkpath(root_.filePath(home_));
    // With -c the script sees these four values as sys.argv[1] to sys.argv[4], in this order:
    // root, user, password, confined flag.
    process_.start(python, {QStringLiteral("-c"), QString::fromLatin1(kServer), serverRoot, user, password,
                            account == Account::Confined ? QStringLiteral("1") : QStringLiteral("0")});
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("python3 cannot be started");
        return;
    }
    // A full line must be buffered before it is parsed. Each wait allows 15 seconds, and if the
    // script ends first, its error output, such as a failed import, becomes the reason.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(15000)) {
            error_ = QStringLiteral("the FTP server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
            return;
        }
    }
    // The script binds port 0 and prints the port it got, so "READY 40123" gives port_ 40123.
    const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
    if (words.size() != 2 || words.at(0) != "READY")
        error_ = QStringLiteral("the FTP server said something else than READY");
    else
        port_ = words.at(1).toInt();
}

FtpServer::~FtpServer() { stop(); }

void FtpServer::stop()
{
    // A test may call stop itself and the destructor calls it again; the second call returns here.
    if (process_.state() == QProcess::NotRunning)
        return;
    // kill ends the server without closing its sessions, so a connected client sees the link drop.
    // The wait lets the process end before the test goes on.
    process_.kill();
    process_.waitForFinished(5000);
}

QString FtpServer::path(const QString& relative) const { return root_.filePath(home_ + QLatin1Char('/') + relative); }

QString FtpServer::rootPath(const QString& relative) const { return root_.filePath(QStringLiteral("root/") + relative); }

void FtpServer::put(const QString& relative, const QByteArray& bytes) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

// Each call appends one line. The script lists every non-empty line as a one-byte file and hides
// ".names" itself from listings.
void FtpServer::listAlso(const QString& folder, const QString& name) const
{
    const QString names = path(folder + QStringLiteral("/.names"));
    QDir().mkpath(QFileInfo(names).path());
    QFile out(names);
    if (out.open(QIODevice::Append))
        out.write(name.toUtf8() + '\n');
}

} // namespace kb::test
