/*
 * Hands out raw byte buffers, reusing a freed buffer of exactly the requested size from a
 * process-wide pool before asking the allocator. The destructor puts the buffer back into the pool
 * while the pool stays within its bound, and frees it otherwise. One mutex guards both steps.
 */
#include "data/dataset/PooledBuffer.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace kb::data {
namespace {

// Bound on the bytes waiting in the pool; a buffer that would push the total past it is freed
// instead.
constexpr size_t kMostPooledBytes = 32 * 1024 * 1024;

struct Pool {
    std::mutex lock;
    std::vector<std::pair<size_t, char*>> buffers;
    size_t bytes = 0;
};

// Lives as long as the process, so that datasets freed at exit still find it.
Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

} // namespace

PooledBuffer::PooledBuffer(size_t bytes) : data_(nullptr), size_(bytes)
{
    Pool& p = pool();
    {
        const std::lock_guard<std::mutex> guard(p.lock);
        // Searches from the newest entry, so the most recently freed buffer is reused first; only
        // an exact size match counts.
        for (auto it = p.buffers.rbegin(); it != p.buffers.rend(); ++it) {
            if (it->first == bytes) {
                data_ = it->second;
                p.bytes -= bytes;
                // std::next(it).base() is the forward iterator to the element that it points at.
                p.buffers.erase(std::next(it).base());
                return;
            }
        }
    }
    data_ = static_cast<char*>(::operator new(bytes));
}

PooledBuffer::~PooledBuffer()
{
    // A moved-from buffer owns nothing.
    if (!data_)
        return;
    Pool& p = pool();
    {
        const std::lock_guard<std::mutex> guard(p.lock);
        if (p.bytes + size_ <= kMostPooledBytes) {
            p.buffers.emplace_back(size_, data_);
            p.bytes += size_;
            return;
        }
    }
    ::operator delete(data_);
}

} // namespace kb::data
