#pragma once

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>

namespace kb::test {

// An SMS gateway on 127.0.0.1 for the tests, on a thread of its own because
// the program waits for the reply on the test's thread. Credit requests
// ("<Action>4</Action>") and send requests each get their own answer: a
// reply body, no reply at all (the connection stays open), or the connection
// dropped once the request is read.
class GatewayServer : public QThread {
public:
    struct Answer {
        enum class Kind { Reply, Silent, Drop };
        Kind kind = Kind::Reply;
        QByteArray body;
    };
    static Answer reply(const QByteArray& body) { return {Answer::Kind::Reply, body}; }

    GatewayServer();
    ~GatewayServer() override;

    QString address() const;
    void answerCredit(const Answer& answer);
    void answerSend(const Answer& answer);

    // The requests received so far: method and body ("GET <MainmsgBody>...").
    QStringList requests() const;
    // The bodies of the send requests.
    QStringList sends() const;

protected:
    void run() override;

private:
    class Connection;
    Answer answerFor(const QByteArray& body) const;

    std::atomic<quint16> port_{0};
    std::atomic<bool> stopping_{false};
    mutable QMutex mutex_;
    Answer credit_;
    Answer send_;
    QStringList requests_;
};

} // namespace kb::test
