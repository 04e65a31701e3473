#pragma once

#include <cstddef>

namespace kb::data {

// A large buffer for a dataset's rows. When it is freed it waits in a pool
// (up to a bound) for the next dataset opened: reopening a list writes into
// memory the process already holds instead of having the system map in fresh
// pages one at a time, which costs more than reading the rows.
class PooledBuffer {
public:
    explicit PooledBuffer(size_t bytes);
    ~PooledBuffer();
    PooledBuffer(PooledBuffer&& other) noexcept : data_(other.data_), size_(other.size_) { other.data_ = nullptr; }
    PooledBuffer(const PooledBuffer&) = delete;
    PooledBuffer& operator=(const PooledBuffer&) = delete;
    PooledBuffer& operator=(PooledBuffer&&) = delete;

    char* data() const { return data_; }

private:
    char* data_;
    size_t size_;
};

} // namespace kb::data
