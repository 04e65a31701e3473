#pragma once

#include "banded/PageModel.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kb::banded {

// Hands pages, in order, to Write on a thread of its own, so that the next
// page is laid out while this one is written, and calls Last there when they
// are all written (what a page writer made on its thread, fonts among them,
// must go on it too). At most a few pages wait, so memory stays flat however
// long the report.
class PageWorker {
public:
    PageWorker(std::function<void(const Page&)> write, std::function<void()> last);
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    void add(Page page);
    // Returns when every page given is written and Last has run.
    void finish();

private:
    void run();

    std::function<void(const Page&)> write_;
    std::function<void()> last_;
    std::mutex mutex_;
    std::condition_variable batchReady_;
    std::condition_variable roomLeft_;
    std::deque<Page> waiting_;
    bool closing_ = false;
    std::thread thread_;
};

} // namespace kb::banded
