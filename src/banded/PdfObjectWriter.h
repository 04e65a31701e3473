#pragma once

#include "banded/PdfDeflate.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kb::banded {

// Writes a PDF's numbered objects into its file in the order they are given,
// packing streams on a thread of its own: the next page is laid out while
// this one is packed and written. At most a few objects wait, so memory stays
// flat however long the report.
class PdfObjectWriter {
public:
    explicit PdfObjectWriter(const QString& path);
    ~PdfObjectWriter();
    PdfObjectWriter(const PdfObjectWriter&) = delete;
    PdfObjectWriter& operator=(const PdfObjectWriter&) = delete;

    // Creates the file and writes the header.
    bool open();
    // Object Number holding Body ("<<...>>").
    void object(int number, QByteArray body);
    // Object Number: a stream of Data (packed) with the entries of Dictionary.
    void stream(int number, QByteArray dictionary, QByteArray data);
    // Writes the cross-reference table of objects 1 .. Objects - 1 and the
    // trailer with the entries of Trailer, and closes the file.
    bool finish(int objects, const QByteArray& trailer);
    QString errorString() const { return error_; }

private:
    struct Job {
        int number;
        QByteArray head;
        QByteArray data;
        bool packed;
    };
    void enqueue(Job job);
    void run();
    void write(QByteArrayView data);
    void writeJob(const Job& job);
    void stop();

    QFile file_;
    QString error_;
    // Owned by the writing thread until it stops.
    PdfDeflate deflate_;
    qint64 offset_ = 0;
    QList<qint64> offsets_;
    bool failed_ = false;

    std::mutex mutex_;
    std::condition_variable batchReady_;
    std::condition_variable roomLeft_;
    std::deque<Job> jobs_;
    bool closing_ = false;
    std::thread thread_;
};

} // namespace kb::banded
