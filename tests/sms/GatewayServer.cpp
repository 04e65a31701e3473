/*
 * Serves plain HTTP on the loopback interface from a thread of its own, answering each request as
 * the test has configured. The constructor starts the thread and spins until run() publishes the
 * listening port. run() accepts one connection at a time, reads a complete request, records its
 * method and body, and then replies, keeps the socket open, or closes it. The choice depends on
 * whether the body is a credit request. The answers and the request list are shared with the test
 * thread under mutex_, while the port and the stop flag are atomics.
 */
#include "GatewayServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace kb::test {
namespace {

// Each wait for a connection lasts this long, which bounds how soon the loop sees stopping_ once
// no request is in progress.
constexpr int kPollMs = 20;

// The request's head and its body of Content-Length bytes; false when the
// client gave up first.
bool readRequest(QTcpSocket& socket, QByteArray& head, QByteArray& body)
{
    // Data accumulates across reads because the head and the body may arrive in separate pieces.
    QByteArray data;
    qsizetype headEnd = -1;
    qsizetype length = 0;
    while (true) {
        // The head is parsed only once. The header is matched case-insensitively, and mid(15)
        // skips the 15 characters of "content-length:", so "Content-Length: 42" gives 42. Without
        // the header, the length stays 0 and the body is empty.
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            head = data.left(headEnd);
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 skips the blank line. For example, with headEnd 100 and length 10, the body is
        // complete once data holds 114 bytes.
        if (headEnd >= 0 && data.size() - headEnd - 4 >= length) {
            body = data.mid(headEnd + 4, length);
            return true;
        }
        // Two seconds with no new bytes ends the read, and the caller drops the request
        // unrecorded.
        if (!socket.waitForReadyRead(2000))
            return false;
        data += socket.readAll();
    }
}

} // namespace

GatewayServer::GatewayServer()
{
    // The thread must be running before the spin, or port_ would stay 0 and the constructor would
    // never return.
    start();
    // The port is known once the thread listens.
    while (port_ == 0)
        QThread::msleep(1);
}

GatewayServer::~GatewayServer()
{
    // The flag is set before wait(), so the loop leaves within one poll once no request is being
    // read.
    stopping_ = true;
    wait();
}

QString GatewayServer::address() const { return QStringLiteral("http://127.0.0.1:%1/xmlapi").arg(port_.load()); }

void GatewayServer::answerCredit(const Answer& answer)
{
    QMutexLocker lock(&mutex_);
    // Answers may change from the test thread while run() reads them, hence the lock.
    credit_ = answer;
}

void GatewayServer::answerSend(const Answer& answer)
{
    QMutexLocker lock(&mutex_);
    send_ = answer;
}

QStringList GatewayServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

QStringList GatewayServer::sends() const
{
    QStringList found;
    // A send request is one whose body has a MainmsgBody element; the text after the first space
    // is that body.
    for (const QString& request : requests())
        if (request.contains(QLatin1String("<MainmsgBody>")))
            found << request.section(QLatin1Char(' '), 1);
    return found;
}

GatewayServer::Answer GatewayServer::answerFor(const QByteArray& body) const
{
    QMutexLocker lock(&mutex_);
    // A body containing the credit action gets the credit answer; every other body gets the send
    // answer.
    return body.contains("<Action>4</Action>") ? credit_ : send_;
}

void GatewayServer::run()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, so parallel runs do not clash.
    server.listen(QHostAddress::LocalHost, 0);
    // Silent sockets are parked here and closed only when run() returns and the vector is
    // destroyed.
    std::vector<std::unique_ptr<QTcpSocket>> keptOpen;
    // Publishing the port after listen() is what releases the constructor's spin.
    port_ = server.serverPort();
    while (!stopping_) {
        if (!server.waitForNewConnection(kPollMs))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray head;
        QByteArray body;
        if (!readRequest(*socket, head, body))
            continue;
        {
            QMutexLocker lock(&mutex_);
            // The record is the method, the text before the head's first space, followed by a
            // space and the body decoded as UTF-8.
            requests_ << QString::fromLatin1(head.left(head.indexOf(' '))) + QLatin1Char(' ') + QString::fromUtf8(body);
        }
        const Answer answer = answerFor(body);
        if (answer.kind == Answer::Kind::Silent) {
            // The connection stays open with no reply, so the client runs into its own time-out.
            keptOpen.push_back(std::move(socket));
            continue;
        }
        if (answer.kind == Answer::Kind::Reply) {
            // Connection: close and an exact Content-Length let the client take the body as
            // complete.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                          + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
            socket->waitForBytesWritten(1000);
        }
        // A Drop answer reaches here without writing, so the client sees the connection close
        // right after its request.
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
    }
}

} // namespace kb::test
