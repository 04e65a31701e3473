/*
 * Writes a PDF's numbered objects from a background thread. object() and stream() queue Jobs under
 * the mutex, blocking while 32 are waiting. run() takes them in batches, packs streams, writes
 * each object and records its byte offset. finish() stops and joins the thread, then writes the
 * cross-reference table from those offsets. open() must come before any object, since it starts
 * the thread. Until the join, offset_, offsets_, failed_ and deflate_ belong to that thread.
 */
#include "banded/PdfObjectWriter.h"

namespace kb::banded {
namespace {

// Objects are handed over in batches: waking the writing thread for each
// small page cost more than packing it. More than kMaxWaiting waiting would
// only hold memory.
constexpr std::size_t kBatch = 8;
constexpr std::size_t kMaxWaiting = 32;

} // namespace

PdfObjectWriter::PdfObjectWriter(const QString& path) : file_(path) {}

PdfObjectWriter::~PdfObjectWriter() { stop(); }

bool PdfObjectWriter::open()
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file_.errorString();
        return false;
    }
    // The header is written before the thread starts, so offset_ already counts it when the first
    // object's offset is taken.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    thread_ = std::thread([this] { run(); });
    return !failed_;
}

void PdfObjectWriter::object(int number, QByteArray body)
{
    enqueue({number, std::move(body), QByteArray(), false});
}

void PdfObjectWriter::stream(int number, QByteArray dictionary, QByteArray data)
{
    enqueue({number, std::move(dictionary), std::move(data), true});
}

void PdfObjectWriter::enqueue(Job job)
{
    std::unique_lock lock(mutex_);
    // The producer waits here while kMaxWaiting jobs are queued, and run() frees room by taking
    // the whole queue.
    roomLeft_.wait(lock, [this] { return jobs_.size() < kMaxWaiting; });
    jobs_.push_back(std::move(job));
    // The writer is woken only when the queue reaches exactly kBatch. Fewer jobs wait for more to
    // arrive or for stop() to set closing_.
    if (jobs_.size() == kBatch)
        batchReady_.notify_one();
}

void PdfObjectWriter::run()
{
    std::vector<Job> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Once closing_ is set, whatever is left, even fewer than kBatch jobs, is taken as one
            // batch. The thread returns only when closing and the queue is empty.
            batchReady_.wait(lock, [this] { return jobs_.size() >= kBatch || closing_; });
            if (jobs_.empty())
                return;
            batch.assign(std::make_move_iterator(jobs_.begin()), std::make_move_iterator(jobs_.end()));
            jobs_.clear();
        }
        // Notified after the lock is released: the queue is empty now, so a blocked enqueue may go
        // on.
        roomLeft_.notify_one();
        for (const Job& job : batch)
            writeJob(job);
        batch.clear();
    }
}

void PdfObjectWriter::writeJob(const Job& job)
{
    // Numbers skipped here keep offset 0 until written.
    if (offsets_.size() <= job.number)
        offsets_.resize(job.number + 1);
    offsets_[job.number] = offset_;
    write(QByteArray::number(job.number) + " 0 obj\n");
    if (!job.packed) {
        write(job.head);
        write("\nendobj\n");
        return;
    }
    const QByteArrayView packed = deflate_.pack(job.data);
    // An empty result is normal for empty data (a zero-length stream). For nonempty data it marks
    // the writer failed, and finish() reports it.
    if (packed.isEmpty() && !job.data.isEmpty()) {
        failed_ = true;
        error_ = QStringLiteral("a stream could not be packed");
        return;
    }
    write("<<" + job.head + "/Filter/FlateDecode/Length " + QByteArray::number(packed.size()) + ">>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

void PdfObjectWriter::write(QByteArrayView data)
{
    // A short write sets failed_, yet offset_ still advances by the full size.
    if (file_.write(data.data(), data.size()) != data.size())
        failed_ = true;
    offset_ += data.size();
}

void PdfObjectWriter::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    batchReady_.notify_one();
    thread_.join();
}

bool PdfObjectWriter::finish(int objects, const QByteArray& trailer)
{
    stop();
    const qint64 xref = offset_;
    // Sizing to Objects sets the number of table entries; a number never written reads as offset
    // 0.
    offsets_.resize(objects);
    QByteArray table = "xref\n0 " + QByteArray::number(objects) + "\n0000000000 65535 f \n";
    // Each entry is a 10-digit offset and a generation: offset 15 gives "0000000015 00000 n ".
    for (int i = 1; i < objects; ++i)
        table += QByteArray::number(offsets_.at(i)).rightJustified(10, '0') + " 00000 n \n";
    write(table);
    write("trailer\n<</Size " + QByteArray::number(objects) + trailer + ">>\nstartxref\n" + QByteArray::number(xref)
          + "\n%%EOF\n");
    file_.close();
    if (!failed_ && file_.error() == QFileDevice::NoError)
        return true;
    // A packing error already set is kept rather than replaced by the file's message.
    if (error_.isEmpty())
        error_ = file_.errorString();
    return false;
}

} // namespace kb::banded
