/*
 * Wraps one libcurl easy handle as an FTP session. connect logs in with a body-less request on the
 * base URL and records the folder the server started in. Each later call sets the options for its
 * own request on the same handle and then goes through perform, which runs the request, records
 * the error text and resets those options for the next call. Remote paths become percent-encoded
 * URLs under base_, except in renames, which need absolute paths built from the login folder. A
 * transfer depends on an earlier successful connect, which sets base_.
 */
#include "comms/FtpClient.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

namespace kb::comms {
namespace {

// The text error() carries for a missing remote file; FtpConnection recognises a missing file by
// looking for this text.
const QString kMissingFile = QStringLiteral("No such file or directory");

// libcurl write callback that writes each received block to the QFile set as WRITEDATA; on a short
// write it returns 0 instead of size*count, which makes libcurl abort the transfer with a write
// error.
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 length = qint64(size * count);
    return static_cast<QFile*>(file)->write(data, length) == length ? size * count : 0;
}

// libcurl read callback for uploads: returning 0 at end of file ends the upload, and a read error
// aborts it through CURL_READFUNC_ABORT.
size_t readFromFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(data, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Collects a listing in memory and never refuses data.
size_t appendToText(char* data, size_t size, size_t count, void* text)
{
    static_cast<QByteArray*>(text)->append(data, qsizetype(size * count));
    return size * count;
}

CURL* handle(void* curl) { return static_cast<CURL*>(curl); }

// Percent-encodes every character that is not URL-safe but keeps '/', so folders stay separate: "a
// b/c.txt" becomes "a%20b/c.txt".
QByteArray pathPart(const QString& path) { return QUrl::toPercentEncoding(path, "/"); }

} // namespace

FtpClient::FtpClient()
{
    // The function-local static runs curl_global_init once per process, on the first construction;
    // if that failed, curl_ stays null and connect reports the library as not started.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised)
        curl_ = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (curl_)
        curl_easy_cleanup(handle(curl_));
}

QString FtpClient::url(const QString& remotePath) const
{
    QString path = remotePath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return base_ + QString::fromLatin1(pathPart(path));
}

bool FtpClient::connect(const QString& host, const QString& user, const QString& password)
{
    // Any earlier session is closed first, so connect can be called again on the same object.
    disconnect();
    if (!curl_) {
        error_ = QStringLiteral("the FTP library could not be started");
        return false;
    }
    base_ = QStringLiteral("ftp://") + host + QLatin1Char('/');
    CURL* curl = handle(curl_);
    // Clears every option left by earlier sessions before the login options are set.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // A connection that stalls for half a minute counts as dropped.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    // Stops libcurl from using signals for its timeouts, which matters in a program with other
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, base_.toUtf8().constData());
    // Fetches nothing: the request only logs in on the base URL, which tests host, user and
    // password in one step.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    connected_ = perform();
    // The folder the server put us in: renames name their files from it, as transfers do.
    const char* entryPath = nullptr;
    // Empty when the login failed or the server gave no entry path; fromLoginFolder then uses "/".
    loginFolder_ = connected_ && curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entryPath) == CURLE_OK && entryPath
                       ? QString::fromUtf8(entryPath)
                       : QString();
    return connected_;
}

void FtpClient::disconnect()
{
    if (curl_ && connected_) {
        // Dropping the handle's connections sends QUIT.
        curl_easy_cleanup(handle(curl_));
        // A fresh handle replaces the cleaned-up one, so the object stays usable and a later
        // connect can reset it and log in again.
        curl_ = curl_easy_init();
    }
    connected_ = false;
}

bool FtpClient::perform()
{
    // The error buffer lives in this stack frame, so it is unhooked right after the transfer,
    // before the frame ends.
    char message[CURL_ERROR_SIZE] = {};
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // Back to a plain request for the next call on the same connection.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
    // Success clears the earlier error, so error() always describes the latest call.
    if (code == CURLE_OK) {
        error_.clear();
        return true;
    }
    // A missing file gets the fixed text; any other failure takes libcurl's detailed message, or
    // the generic text for the code when the buffer stayed empty.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        error_ = kMissingFile;
    else
        error_ = QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
    return false;
}

bool FtpClient::download(const QString& remotePath, const QString& localPath)
{
    // The local file is opened and truncated before any network work, so a target that cannot be
    // written fails without a request.
    QFile file(localPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = localPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_URL, url(remotePath).toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const bool done = perform();
    file.close();
    return done;
}

bool FtpClient::upload(const QString& localPath, const QString& remotePath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = localPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_URL, url(remotePath).toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return perform();
}

bool FtpClient::command(const QStringList& commands)
{
    // A line break in a path would end the command and start another.
    for (const QString& text : commands) {
        if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
            error_ = QStringLiteral("a remote path holds a line break");
            return false;
        }
    }
    // Each command becomes one quote line that libcurl sends on the control connection before the
    // body-less request on the base URL; the list is freed only after perform has unhooked it.
    curl_slist* list = nullptr;
    for (const QString& text : commands)
        list = curl_slist_append(list, text.toUtf8().constData());
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_URL, base_.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_QUOTE, list);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const bool done = perform();
    curl_slist_free_all(list);
    return done;
}

// Example: login folder "/home/u" and "/in/a.txt" give "/home/u/in/a.txt"; with no login folder
// the result is "/in/a.txt".
QString FtpClient::fromLoginFolder(const QString& remotePath) const
{
    QString path = remotePath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QString folder = loginFolder_.isEmpty() ? QStringLiteral("/") : loginFolder_;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + path;
}

bool FtpClient::rename(const QString& from, const QString& to)
{
    // Absolute paths: the connection may still stand in the folder of the last transfer.
    return command({QStringLiteral("RNFR ") + fromLoginFolder(from), QStringLiteral("RNTO ") + fromLoginFolder(to)});
}

bool FtpClient::makeFolder(const QString& remoteFolder)
{
    // The trailing slash makes libcurl treat the URL as a folder, and with CURLFTP_CREATE_DIR it
    // creates each missing folder on the way, so "a/b" creates a and then a/b as needed.
    QString folder = remoteFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_URL, url(folder).toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    return perform();
}

std::optional<QList<FtpClient::Entry>> FtpClient::list(const QString& remoteFolder)
{
    QString folder = remoteFolder;
    // An empty folder keeps the URL at base_, the login folder itself; any other name gets a '/'
    // so it is listed as a folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QByteArray text;
    CURL* curl = handle(curl_);
    curl_easy_setopt(curl, CURLOPT_URL, url(folder).toUtf8().constData());
    // MLSD gives one machine-readable line per entry instead of the server-specific LIST format.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    if (!perform())
        return std::nullopt;
    // Each line: facts separated by ";", a blank, the name.
    QList<Entry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // Lines end in a carriage return and a line feed, and splitting at the line feed leaves
        // the carriage return to chop; the empty piece after the last line break has no blank and
        // is skipped.
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        const qsizetype blank = trimmed.indexOf(' ');
        if (blank < 0)
            continue;
        // Facts are lowercased so "Type=Dir" matches too; the name keeps its case and may contain
        // blanks, because only the first blank splits the line.
        const QByteArray facts = trimmed.left(blank).toLower();
        const QString name = QString::fromUtf8(trimmed.mid(blank + 1));
        // The current and parent folder entries are dropped, both by their type facts and by their
        // names, so a recursive caller never walks back up.
        if (facts.contains("type=cdir") || facts.contains("type=pdir") || name == QLatin1String(".")
            || name == QLatin1String(".."))
            continue;
        entries << Entry{name, facts.contains("type=dir")};
    }
    return entries;
}

} // namespace kb::comms
