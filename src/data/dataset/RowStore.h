#pragma once

#include "data/dataset/PooledBuffer.h"
#include "db/RawValue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstring>
#include <new>
#include <vector>

namespace kb::data {

// The rows of a dataset. A row is a run of small cells in a block of many
// rows: numbers and dates sit in the cell, texts and blobs read from the
// engine are kept as the engine's bytes in shared buffers, and each becomes a
// Qt value only when it is asked for. Reading a result allocates per block
// (blocks and buffers grow as the result does), never per value. Values stored by edits are kept as the QVariant they are.
// The row order is a list of pointers, so an insert or delete in the middle
// moves pointers only.
class RowStore {
public:
    void reset(int width);
    int count() const { return int(order_.size()); }
    bool empty() const { return order_.empty(); }

    // A new row of NULLs at the end; returns its index.
    int appendRow()
    {
        order_.push_back(newRow());
        return count() - 1;
    }
    // Into a cell that is still NULL (a row being read).
    void setRaw(int row, int column, const db::RawValue& value)
    {
        Cell& cell = order_[size_t(row)][column];
        cell.kind = Kind(value.kind);
        switch (value.kind) {
        case db::RawValue::Kind::Null:
            break;
        case db::RawValue::Kind::Float:
            cell.real = value.real;
            break;
        case db::RawValue::Kind::Text:
        case db::RawValue::Kind::Blob:
            cell.data = keepBytes(value.data, value.size);
            cell.extra = value.size;
            break;
        case db::RawValue::Kind::DateTime:
            cell.integer = value.integer;
            cell.extra = value.utcOffset;
            break;
        default:
            cell.integer = value.integer;
        }
    }
    void setValue(int row, int column, const QVariant& value);
    QVariant value(int row, int column) const;
    // The value of a cell read as an integer, a float, a text or a date, without a
    // QVariant between; false when the cell holds another kind.
    bool readInteger(int row, int column, qlonglong& out) const
    {
        const Cell& cell = order_[size_t(row)][column];
        out = cell.integer;
        return cell.kind == Kind::Integer;
    }
    bool readFloat(int row, int column, double& out) const
    {
        const Cell& cell = order_[size_t(row)][column];
        out = cell.real;
        return cell.kind == Kind::Float;
    }
    bool readText(int row, int column, QString& out) const
    {
        const Cell& cell = order_[size_t(row)][column];
        if (cell.kind != Kind::Text)
            return false;
        out = QString::fromUtf8(cell.data, cell.extra);
        return true;
    }
    bool readDateTime(int row, int column, QDateTime& out) const
    {
        const Cell& cell = order_[size_t(row)][column];
        if (cell.kind != Kind::DateTime)
            return false;
        out = db::dateTimeOfWallClock(cell.integer, cell.extra);
        return true;
    }

    std::vector<QVariant> copyRow(int row) const;
    void insertRow(int index, const std::vector<QVariant>& values);
    void assignRow(int index, const std::vector<QVariant>& values);
    void removeRow(int index);

private:
    // The raw kinds, in their order, and a QVariant kept aside.
    enum class Kind : quint8 { Null, Integer, Float, Boolean, Text, Blob, DateTime, Kept };
    static_assert(int(Kind::DateTime) == int(db::RawValue::Kind::DateTime));

    struct Cell {
        union {
            qint64 integer = 0;   // Integer, Boolean, DateTime (wall clock ms)
            double real;
            const char* data;     // Text, Blob
        };
        qint32 extra = 0;         // bytes of a text or blob, UTC offset of a date, index of a kept value
        Kind kind = Kind::Null;
    };

    // Blocks of cells and buffers of bytes double in size as a result grows;
    // cells are made as rows are handed out.
    static constexpr size_t kFirstBlockBytes = 16 * 1024;
    static constexpr size_t kMostBlockBytes = 8 * 1024 * 1024;
    static constexpr size_t kFirstChunkBytes = 16 * 1024;
    static constexpr size_t kMostChunkBytes = 1024 * 1024;

    Cell* newRow()
    {
        if (usedInLastBlock_ == lastBlockRows_)
            addBlock();
        Cell* cells = reinterpret_cast<Cell*>(blocks_.back().data()) + usedInLastBlock_++ * width_;
        for (size_t c = 0; c < width_; ++c)
            new (cells + c) Cell();
        return cells;
    }
    void addBlock();
    const char* keepBytes(const char* data, qint32 size)
    {
        if (size <= 0)
            return data ? "" : nullptr;  // an empty text is no NULL
        if (size_t(size) > chunkLeft_)
            return keepInNewChunk(data, size);
        char* at = chunkFree_;
        std::memcpy(at, data, size_t(size));
        chunkFree_ += size;
        chunkLeft_ -= size_t(size);
        return at;
    }
    const char* keepInNewChunk(const char* data, qint32 size);
    void release(Cell& cell);

    std::vector<PooledBuffer> blocks_;
    size_t lastBlockBytes_ = 0;
    std::vector<Cell*> order_;
    size_t width_ = 0;
    size_t lastBlockRows_ = 0;
    size_t usedInLastBlock_ = 0;
    std::vector<PooledBuffer> chunks_;
    size_t lastChunkBytes_ = 0;
    char* chunkFree_ = nullptr;
    size_t chunkLeft_ = 0;
    std::vector<QVariant> kept_;
};

} // namespace kb::data
