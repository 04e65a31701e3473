/*
 * Starts a private CUPS scheduler inside a temporary folder for tests and adds one raw queue whose
 * jobs end up in a plain file. start() writes both configuration files and the backend script,
 * then launches cupsd in the foreground and waits for its socket. It points this process and its
 * children at that socket and finally creates the queue with lpadmin. Each failing step stores its
 * reason in error_ and stops there. output() later polls the device file, and the destructor stops
 * the scheduler.
 */
#include "CupsQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>

namespace kb::test {
namespace {

// Returns false when the file cannot be opened or is written short. Permissions are applied only
// after close, and an empty set leaves the default mode in place.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions ? file.setPermissions(permissions) : true;
}

// Appends the job's bytes to the file the device URI names; the scheduler's
// own file device writes nothing for raw jobs that need no filter.
const QByteArray kBackend = "#!/bin/sh\n"
                            "if [ $# -eq 0 ]; then echo 'file kbfile \"Unknown\" \"File\"'; exit 0; fi\n"
                            "out=\"${DEVICE_URI#kbfile:}\"\n"
                            "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

} // namespace

// A failure can come after cupsd has already started, for example when lpadmin fails, so the
// process is killed here and the destructor then finds it stopped.
CupsQueue::CupsQueue(const QString& queueName) : queueName_(queueName)
{
    if (!start())
        scheduler_.kill();
}

// The scheduler gets a terminate and five seconds to exit before it is killed. The second wait
// reaps the process after a kill.
CupsQueue::~CupsQueue()
{
    if (scheduler_.state() != QProcess::NotRunning) {
        scheduler_.terminate();
        if (!scheduler_.waitForFinished(5000))
            scheduler_.kill();
        scheduler_.waitForFinished(5000);
    }
}

QString CupsQueue::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

bool CupsQueue::start()
{
    // findExecutable with explicit paths searches only those folders and not PATH.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        error_ = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, cups-client)");
        return false;
    }
    QDir root(dir_.path());
    // mkpath also creates "bin" as the parent of "bin/backend".
    for (const char* folder : {"root", "spool", "tmp", "cache", "state", "log", "bin/backend"})
        root.mkpath(QLatin1String(folder));
    // ServerBin points at the private "bin" folder, so the system's filter, daemon and notifier
    // folders are linked into it next to the private backend folder. Failed links are not checked.
    for (const char* link : {"filter", "daemon", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(link), path(QStringLiteral("bin/") + QLatin1String(link)));
    const QString socket = path(QStringLiteral("cups.sock"));
    // The scheduler listens only on the socket file and allows every request without
    // authentication.
    const QByteArray config = "Listen " + socket.toUtf8() + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                              "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
    QByteArray files;
    // Every root and spool directive points into the temporary folder, while DataDir stays on the
    // system copy.
    for (const auto& [key, folder] : {std::pair{"ServerRoot", "root"}, {"RequestRoot", "spool"}, {"TempDir", "tmp"},
                                       {"CacheDir", "cache"}, {"StateDir", "state"}, {"ServerBin", "bin"}})
        files += QByteArray(key) + ' ' + path(QLatin1String(folder)).toUtf8() + '\n';
    files += "DataDir /usr/share/cups\nAccessLog " + path(QStringLiteral("log/access_log")).toUtf8() + "\nErrorLog "
           + path(QStringLiteral("log/error_log")).toUtf8() + "\nPageLog " + path(QStringLiteral("log/page_log")).toUtf8()
           + "\nSandboxing Relaxed\n";
    // Mode 0700: the scheduler runs the backend as root, who may write into this folder.
    if (!writeFile(path(QStringLiteral("cupsd.conf")), config) || !writeFile(path(QStringLiteral("cups-files.conf")), files)
        || !writeFile(path(QStringLiteral("bin/backend/kbfile")), kBackend,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ = QStringLiteral("cannot write the scheduler's configuration in ") + dir_.path();
        return false;
    }

    // With stdout and stderr merged, the readAll() in the error messages returns the scheduler's
    // complete output.
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so that QProcess owns it. -c and -s pass the two files
    // written above.
    scheduler_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                             path(QStringLiteral("cups-files.conf"))});
    if (!scheduler_.waitForStarted(5000)) {
        error_ = QStringLiteral("cupsd does not start: ") + scheduler_.errorString();
        return false;
    }
    // Polls for up to ten seconds, waking at least every 50 ms, and gives up early if cupsd exits
    // before the socket appears.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(socket) && !deadline.hasExpired() && scheduler_.state() == QProcess::Running)
        scheduler_.waitForReadyRead(50);
    if (!QFile::exists(socket)) {
        error_ = QStringLiteral("cupsd did not listen: ") + QString::fromLocal8Bit(scheduler_.readAll());
        return false;
    }
    // The environment variable reaches child processes, and cupsSetServer covers the libcups calls
    // made by this process.
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());

    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    // -E enables the queue. The device URI is "kbfile:" followed by the output path, and the
    // backend strips that prefix to find the file to append to.
    admin.start(lpadmin, {QStringLiteral("-h"), socket, QStringLiteral("-p"), queueName_, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("kbfile:") + path(QStringLiteral("printed.prn"))});
    if (!admin.waitForFinished(20000) || admin.exitCode() != 0) {
        error_ = QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(admin.readAll());
        return false;
    }
    return true;
}

// A size of 0 skips the wait and reads at once. Otherwise the method waits up to 20 s for the file
// to reach the given size, then returns whatever is there, or an empty array when the file does
// not exist.
QByteArray CupsQueue::output(qsizetype size)
{
    QFile file(path(QStringLiteral("printed.prn")));
    const QDeadlineTimer deadline(20000);
    // Jobs are printed by the scheduler on its own time: wait for the bytes, not for a fixed time.
    while (size > 0 && !deadline.hasExpired()) {
        if (file.exists() && file.size() >= size)
            break;
        QThread::msleep(20);
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace kb::test
