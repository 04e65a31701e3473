/*
 * Passes pages from the caller's thread to one worker thread through a shared queue guarded by a
 * single mutex. add() appends and blocks while kMaxWaiting pages wait; run() wakes once kBatch
 * pages wait or closing_ is set, takes all of them under the lock and writes them outside it, in
 * order. finish() sets closing_ and joins, and the destructor calls it, so pages left in the queue
 * are written and Last runs before the worker is gone.
 */
#include "banded/PageWorker.h"

#include <vector>

namespace kb::banded {
namespace {

// Pages are handed over in batches: waking the thread for each small page cost
// more than writing it.
constexpr std::size_t kBatch = 4;
constexpr std::size_t kMaxWaiting = 16;

} // namespace

PageWorker::PageWorker(std::function<void(const Page&)> write, std::function<void()> last)
    : write_(std::move(write)), last_(std::move(last)), thread_([this] { run(); })
{
}

PageWorker::~PageWorker() { finish(); }

void PageWorker::add(Page page)
{
    std::unique_lock lock(mutex_);
    roomLeft_.wait(lock, [this] { return waiting_.size() < kMaxWaiting; });
    waiting_.push_back(std::move(page));
    if (waiting_.size() == kBatch)
        batchReady_.notify_one();
}

void PageWorker::run()
{
    std::vector<Page> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            batchReady_.wait(lock, [this] { return waiting_.size() >= kBatch || closing_; });
            // Reached after closing only once the queue is empty; a final short batch is taken on
            // the pass before.
            if (waiting_.empty()) {
                lock.unlock();
                last_();
                return;
            }
            batch.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
            waiting_.clear();
        }
        roomLeft_.notify_one();
        for (const Page& page : batch)
            write_(page);
        batch.clear();
    }
}

void PageWorker::finish()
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

} // namespace kb::banded
