#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kb::test {

// A CUPS scheduler of the test's own, on a socket in a temporary folder, with
// a raw queue whose device is a file: what the queue receives lands in that
// file byte for byte. The scheduler stops with the object.
class CupsQueue {
public:
    // Starts the scheduler and makes the queue; error() says why when it could not.
    explicit CupsQueue(const QString& queueName);
    ~CupsQueue();

    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& queueName() const { return queueName_; }

    // The bytes the queue has written so far, waiting until at least Size of
    // them arrived (or a generous deadline passed); Size 0 does not wait.
    QByteArray output(qsizetype size);

private:
    QString path(const QString& name) const;
    bool start();

    QString queueName_;
    QTemporaryDir dir_;
    QProcess scheduler_;
    QString error_;
};

} // namespace kb::test
