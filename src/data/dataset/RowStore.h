#pragma once

#include <QVariant>
#include <memory>
#include <vector>

namespace kb::data {

// The rows of a dataset: values in blocks of many rows (one allocation per
// block, never moved once written), and the row order as a list of pointers,
// so that reading a large result never copies what was read and an insert or
// delete in the middle moves pointers only.
class RowStore {
public:
    void reset(int width)
    {
        blocks_.clear();
        order_.clear();
        order_.shrink_to_fit();
        width_ = size_t(width);
        usedInLastBlock_ = kBlockRows;
    }
    int count() const { return int(order_.size()); }
    bool empty() const { return order_.empty(); }

    QVariant* row(int index) { return order_[size_t(index)]; }
    const QVariant* row(int index) const { return order_[size_t(index)]; }
    std::vector<QVariant> copyRow(int index) const { return std::vector<QVariant>(row(index), row(index) + width_); }

    // A new row of NULLs at the end.
    QVariant* appendRow()
    {
        QVariant* cells = newRow();
        order_.push_back(cells);
        return cells;
    }
    void insertRow(int index, std::vector<QVariant>&& values)
    {
        QVariant* cells = newRow();
        std::move(values.begin(), values.end(), cells);
        order_.insert(order_.begin() + index, cells);
    }
    void assignRow(int index, std::vector<QVariant>&& values) { std::move(values.begin(), values.end(), row(index)); }
    // The row's values are freed at once; its cells are reused only after a reset.
    void removeRow(int index)
    {
        std::fill(row(index), row(index) + width_, QVariant());
        order_.erase(order_.begin() + index);
    }

private:
    static constexpr size_t kBlockRows = 1024;

    QVariant* newRow()
    {
        if (usedInLastBlock_ == kBlockRows) {
            blocks_.push_back(std::make_unique<QVariant[]>(kBlockRows * width_));
            usedInLastBlock_ = 0;
        }
        return blocks_.back().get() + usedInLastBlock_++ * width_;
    }

    std::vector<std::unique_ptr<QVariant[]>> blocks_;
    std::vector<QVariant*> order_;
    size_t width_ = 0;
    size_t usedInLastBlock_ = kBlockRows;
};

} // namespace kb::data
