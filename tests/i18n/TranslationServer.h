#pragma once

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>

class QTcpSocket;

namespace kb::test {

// A web translation service on 127.0.0.1 for the tests, on a thread of its
// own because the program waits for the answer on the test's thread. It
// answers every request the same way: with a body, with a server error, or
// never.
class TranslationServer : public QThread {
public:
    enum class Mode { Answer, Fail, Silent };

    explicit TranslationServer(Mode mode, QByteArray body = QByteArray());
    ~TranslationServer() override;

    // The translate endpoint's address.
    QString address() const;
    // The request targets ("/translate?v=1.0&...") received so far.
    QStringList requests() const;

protected:
    void run() override;

private:
    void answer(QTcpSocket& socket);

    const Mode mode_;
    const QByteArray body_;
    std::atomic<quint16> port_{0};
    std::atomic<bool> stopping_{false};
    mutable QMutex mutex_;
    QStringList requests_;
};

// The service's answer for a translation.
QByteArray serviceAnswer(const QString& translation);

} // namespace kb::test
