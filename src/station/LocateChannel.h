#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kb::station {

// The locate message: another program on this computer (the hotel system,
// kartbas-cli locate) asks the station to show a reservation. On Windows it is
// the window message WM_USER with the number in WParam; elsewhere a local
// socket that carries the number as one line of text.

// The socket of the station working in a program folder: one per folder, so
// that two stations on one computer do not take each other's messages. It
// lies in the user's own runtime folder, out of other users' reach. On
// Windows the same name marks the station's window (a window property).
QString LocateSocketName(const QString& programFolder);

// The reservation number of a message: digits only, at most 18 of them, with
// an optional line end; anything else is refused.
std::optional<qlonglong> ParseLocateMessage(const QByteArray& message);

// Sends the number to the station of the program folder. False, with the
// reason, when no station listens there or the message did not go out; the
// waits are bounded.
bool SendLocate(const QString& programFolder, qlonglong kno, QString* reason);

// The station's end: listens on the folder's socket (only the same user may
// connect) and hands every valid number to the handler.
class LocateServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(qlonglong kno)>;

    LocateServer(const QString& programFolder, Handler handler, QObject* parent = nullptr);
    ~LocateServer() override;

    // False, with the reason, when the socket cannot be taken: another station
    // of the same folder is running, or the system refused.
    bool listen(QString* reason);
    QString socketName() const { return name_; }

private:
    void accept();
    void read(QLocalSocket* socket);

    QString name_;
    Handler handler_;
    QLocalServer* server_;
};

} // namespace kb::station
