/*
 * Carries a reservation number from another process to the running station of the same program
 * folder. Both ends derive one name from a hash of the folder's canonical path. On Windows the
 * sender looks for a top-level window carrying that name as a property and posts WM_USER with the
 * number; elsewhere it writes the number as one line to a local socket of that name. LocateServer
 * owns the listening QLocalServer: each connection is read once, parsed by ParseLocateMessage and
 * closed, and valid numbers go to the handler.
 */
#include "station/LocateChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#endif

namespace kb::station {
namespace {

constexpr int kWaitMs = 2000;
// A number and its line end; a peer that sends more is not a locate message.
constexpr qint64 kMessageLimit = 32;

// canonicalPath resolves links and is empty for a folder that does not exist; the cleaned absolute
// path keeps such a folder's name stable anyway.
QString canonicalFolder(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString canonical = folder.canonicalPath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absolutePath()) : canonical;
}

#ifdef Q_OS_WIN
struct StationSearch {
    std::wstring mark;
    HWND found = nullptr;
};

// Returning FALSE stops EnumWindows at the first top-level window that carries the mark as a
// property.
BOOL CALLBACK findStation(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<StationSearch*>(search);
    if (!GetPropW(window, wanted->mark.c_str()))
        return TRUE;
    wanted->found = window;
    return FALSE;
}
#endif

} // namespace

QString LocateSocketName(const QString& programFolder)
{
    // The first 16 hex digits of the SHA-256 of the canonical path, so two spellings of the same
    // folder (relative, with a trailing slash, through a link) give one name.
    const QByteArray digest =
        QCryptographicHash::hash(canonicalFolder(programFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("kartbas-locate-") + QString::fromLatin1(digest);
#ifdef Q_OS_WIN
    return name;
#else
    // The user's runtime folder is private to the user (mode 0700).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
#endif
}

std::optional<qlonglong> ParseLocateMessage(const QByteArray& message)
{
    QByteArray text = message;
    // One trailing line feed and then one carriage return are removed: 4711 followed by CR LF
    // gives 4711, while 4711 followed by a space and LF is refused.
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    // Eighteen digits stay below the qlonglong maximum of about 9.2e18, so toLongLong cannot
    // overflow; no sign is accepted, so no result is negative.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toLongLong();
}

bool SendLocate(const QString& programFolder, qlonglong kno, QString* reason)
{
#ifdef Q_OS_WIN
    // The window's caption follows the operator's language; its mark does not.
    StationSearch search {LocateSocketName(programFolder).toStdWString()};
    EnumWindows(findStation, reinterpret_cast<LPARAM>(&search));
    // PostMessageW does not wait: true means the message was queued, not that the station found
    // the reservation.
    if (!search.found || !PostMessageW(search.found, WM_USER, WPARAM(kno), 0)) {
        if (reason)
            *reason = QStringLiteral("No station window is open.");
        return false;
    }
    return true;
#else
    QLocalSocket socket;
    socket.connectToServer(LocateSocketName(programFolder), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kWaitMs)) {
        if (reason) {
            *reason = QStringLiteral("No station is running in %1.")
                          .arg(QDir::toNativeSeparators(canonicalFolder(programFolder)));
            // ServerNotFoundError is the plain no-station case; other errors add the socket's own
            // text.
            if (socket.error() != QLocalSocket::ServerNotFoundError)
                *reason += QStringLiteral(" (%1)").arg(socket.errorString());
        }
        return false;
    }
    socket.write(QByteArray::number(kno) + '\n');
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    if (!sent && reason)
        *reason = QStringLiteral("The station did not take the message (%1).").arg(socket.errorString());
    return sent;
#endif
}

LocateServer::LocateServer(const QString& programFolder, Handler handler, QObject* parent)
    : QObject(parent), name_(LocateSocketName(programFolder)), handler_(std::move(handler)),
      server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LocateServer::accept);
}

LocateServer::~LocateServer() { server_->close(); }

bool LocateServer::listen(QString* reason)
{
    if (server_->listen(name_))
        return true;
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        // A live station answers; a socket left by one that crashed does not.
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(kWaitMs)) {
            probe.disconnectFromServer();
            if (reason)
                *reason = QStringLiteral("Another station of this program folder receives the locate messages.");
            return false;
        }
        // No answer: the socket left behind is removed and the listen is tried once more.
        QLocalServer::removeServer(name_);
        if (server_->listen(name_))
            return true;
    }
    if (reason)
        *reason = server_->errorString();
    return false;
}

void LocateServer::accept()
{
    // Takes every pending connection; data that arrived before readyRead was connected is read at
    // once.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void LocateServer::read(QLocalSocket* socket)
{
    // More than the limit buffered means this is no locate message, so the connection is dropped.
    if (socket->bytesAvailable() > kMessageLimit) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    // One line per connection: after it the socket is closed, and a line that does not parse is
    // dropped without a reply.
    const std::optional<qlonglong> kno = ParseLocateMessage(socket->readLine(kMessageLimit));
    socket->disconnectFromServer();
    if (kno && handler_)
        handler_(*kno);
}

} // namespace kb::station
