/*
 * Runs a small HTTP endpoint on the loopback address in its own thread. The constructor starts the
 * thread and blocks on a semaphore until run has bound a port, so address is usable as soon as
 * construction returns. run polls for connections every kPollMs until the destructor sets
 * stopping_. answer reads each request's head, records its target under the mutex for requests,
 * then replies as the mode says.
 */
#include "TranslationServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace kb::test {
namespace {

constexpr int kPollMs = 20;

QSemaphore& listening()
{
    // One semaphore serves every instance. Each constructor's acquire is matched by the single
    // release in its own run.
    static QSemaphore semaphore;
    return semaphore;
}

} // namespace

QByteArray serviceAnswer(const QString& translation)
{
    // JSON with translatedText inside responseData and a status of 200; the translation is
    // inserted as UTF-8 bytes.
    return QByteArrayLiteral("{\"responseData\": {\"translatedText\":\"") + translation.toUtf8()
         + QByteArrayLiteral("\"}, \"responseDetails\": null, \"responseStatus\": 200}");
}

TranslationServer::TranslationServer(Mode mode, QByteArray body) : mode_(mode), body_(std::move(body))
{
    start();
    // Returns only after run has stored port_ and released, so the address already holds the real
    // port.
    listening().acquire();
}

TranslationServer::~TranslationServer()
{
    // run checks the flag at least once every kPollMs, so wait returns soon after.
    stopping_ = true;
    wait();
}

QString TranslationServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1/translate").arg(port_.load());
}

QStringList TranslationServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void TranslationServer::run()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which port_ then records.
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    listening().release();
    std::vector<std::unique_ptr<QTcpSocket>> keptOpen;
    while (!stopping_) {
        if (!server.waitForNewConnection(kPollMs))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        answer(*socket);
        // A Silent connection is kept open without a reply until run ends, so the client waits for
        // an answer that never comes.
        if (mode_ == Mode::Silent)
            keptOpen.push_back(std::move(socket));
    }
}

void TranslationServer::answer(QTcpSocket& socket)
{
    QByteArray request;
    // Reads until the blank line that ends the headers, or until one second passes without data;
    // any body is not read.
    while (!request.contains("\r\n\r\n") && socket.waitForReadyRead(1000))
        request += socket.readAll();
    // A request line such as "GET /translate?v=1.0 HTTP/1.1" splits on spaces, and item 1 is the
    // target. A malformed line records an empty string.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    {
        QMutexLocker lock(&mutex_);
        requests_.append(requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString());
    }
    if (mode_ == Mode::Silent)
        return;
    // Fail mode answers 500 with the body "failure"; Answer mode sends the body given at
    // construction.
    const QByteArray status = mode_ == Mode::Answer ? "200 OK" : "500 Internal Server Error";
    const QByteArray body = mode_ == Mode::Answer ? body_ : QByteArrayLiteral("failure");
    socket.write("HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // The write is flushed before the disconnect, so the client receives the whole reply.
    socket.waitForBytesWritten(1000);
    socket.disconnectFromHost();
}

} // namespace kb::test
