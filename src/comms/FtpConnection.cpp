/*
 * Runs the program's file and folder transfers on top of FtpClient, with host, user and password
 * falling back to the FTP settings read once at construction. Each step is reported through
 * status_, transferred_ and failed_, and every change calls changed when it is set, so a display
 * can follow along. A download goes to a temporary file and replaces the local file only after it
 * succeeds, keeping the old copy under a time-stamped name; an upload moves an existing remote
 * file aside in the same way. The destructor closes the connection and posts the final status.
 */
#include "comms/FtpConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kb::comms {
namespace {

// Paths written with backslashes become FTP paths: "in\a.txt" becomes "in/a.txt".
QString slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// A name from the server's listing becomes a local path: it must name one
// file or folder inside the folder being fetched, on Windows too.
bool plainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Rejects separators, ':' (a drive or stream marker on Windows) and control characters, so
        // a name from the server cannot point outside the local folder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

// Day, month, year, then hour, minute, second, joined by underscores with a double underscore
// between date and time, so the suffix holds no ':' and stays valid in a file name.
QString BackupSuffix() { return QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy__hh_mm_ss")); }

FtpConnection::FtpConnection() : settings_(FtpSettings::read()) {}

FtpConnection::~FtpConnection()
{
    client_.disconnect();
    setStatus(QStringLiteral("İşlem Tamamlandı."));
}

void FtpConnection::setStatus(const QString& text)
{
    status_ = text;
    if (changed)
        changed();
}

void FtpConnection::addTransferred(const QString& text)
{
    transferred_ << text;
    if (changed)
        changed();
}

void FtpConnection::addFailed(const QString& text)
{
    failed_ << text;
    if (changed)
        changed();
}

bool FtpConnection::Connect(const QString& host, const QString& user, const QString& password)
{
    // Each empty argument falls back to its own saved setting, separately for host, user and
    // password.
    const QString server = host.isEmpty() ? settings_.host : host;
    setStatus(QStringLiteral("Ftp Server a bağlanılıyor. Srv=") + host);
    const bool connected = client_.connect(server, user.isEmpty() ? settings_.user : user,
                                           password.isEmpty() ? settings_.password : password);
    if (!connected)
        addFailed(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ") + client_.error());
    setStatus(server + (connected ? QStringLiteral(" FTP Server\"ına Bağlanıldı. Srv=")
                                  : QStringLiteral(" FTP Server\"ına Bağlanılamadı.Srv="))
              + host);
    return connected;
}

bool FtpConnection::DownloadFile(QString remote, const QString& local)
{
    remote = slashed(remote);
    const QFileInfo target(local);
    setStatus(target.fileName() + QStringLiteral(" ftp sitesinden indiriliyor."));
    QDir().mkpath(target.path());
    // The temporary file sits beside the target, so the final rename stays within one folder.
    const QString temporary = target.dir().filePath(QStringLiteral("temp_") + target.fileName());
    QFile::remove(temporary);
    if (!client_.download(remote, temporary)) {
        // Nothing half-fetched stays behind; the local file is untouched.
        QFile::remove(temporary);
        if (client_.error().contains(QLatin1String("No such file or directory")))
            addFailed(local + QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok "));
        else
            addFailed(local + QStringLiteral(" alınamadı..Nedeni: ") + client_.error());
        return false;
    }
    // An existing local file is kept under a backup name rather than deleted; if it cannot be
    // moved, the fetched copy is discarded and the old file stays as it was.
    if (target.exists() && !QFile::rename(local, local + QLatin1Char('_') + BackupSuffix())) {
        QFile::remove(temporary);
        addFailed(local + QStringLiteral(" alınamadı..Nedeni: the file in use cannot be replaced"));
        return false;
    }
    if (!QFile::rename(temporary, local)) {
        addFailed(local + QStringLiteral(" alınamadı..Nedeni: the fetched file cannot take its name"));
        return false;
    }
    addTransferred(local + QStringLiteral(" dosyasi indirildi."));
    return true;
}

bool FtpConnection::UploadFile(QString remote, const QString& local)
{
    remote = slashed(remote);
    setStatus(local + QStringLiteral(" internete gönderiliyor."));
    // folderEnd > 0 skips folder creation for a bare name and for a name whose only '/' is its
    // first character.
    const qsizetype folderEnd = remote.lastIndexOf(QLatin1Char('/'));
    // The folder may exist and the file may be new: both steps may fail harmlessly.
    if (folderEnd > 0)
        client_.makeFolder(remote.left(folderEnd));
    // Example: "in/a.txt" first makes sure folder "in" exists, then renames an existing "in/a.txt"
    // to "in/a.txt_" plus the suffix, then sends the new file.
    client_.rename(remote, remote + QLatin1Char('_') + BackupSuffix());
    if (!client_.upload(local, remote)) {
        addFailed(local + QStringLiteral(" gönderilemedi.Nedeni: ") + client_.error());
        return false;
    }
    addTransferred(local + QStringLiteral(" dosyasi yüklendi."));
    return true;
}

bool FtpConnection::DownloadFolder(QString remote, const QString& local)
{
    remote = slashed(remote);
    // Trailing slashes are removed so each child path gets exactly one '/'; an empty result lists
    // the login folder, and its children are named without a prefix.
    while (remote.endsWith(QLatin1Char('/')))
        remote.chop(1);
    setStatus(remote + QStringLiteral(" dizini indiriliyor."));
    QDir().mkpath(local);
    const std::optional<QList<FtpClient::Entry>> entries = client_.list(remote);
    if (!entries) {
        addFailed(remote + QStringLiteral(" alınamadı...Nedeni: ") + client_.error());
        return false;
    }
    bool complete = true;
    // Every entry is tried even after a failure; complete only records that something was missed.
    for (const FtpClient::Entry& entry : *entries) {
        if (!plainName(entry.name)) {
            addFailed(remote + QLatin1Char('/') + entry.name + QStringLiteral(" alınamadı...Nedeni: the name is not a plain file name"));
            complete = false;
            continue;
        }
        const QString remotePath = remote.isEmpty() ? entry.name : remote + QLatin1Char('/') + entry.name;
        const QString localPath = QDir(local).filePath(entry.name);
        if (entry.folder) {
            // The recursive call comes before && so a subfolder is still fetched when complete is
            // already false.
            complete = DownloadFolder(remotePath, localPath) && complete;
        } else if (!DownloadFile(remotePath, localPath)) {
            addFailed(entry.name + QStringLiteral(" indirilemedi"));
            complete = false;
        }
    }
    return complete;
}

} // namespace kb::comms
