/*
 * Keeps dataset cells in pooled blocks and text bytes in pooled chunks, with order_ holding a
 * pointer to each row's cells. newRow carves rows out of the last block, and addBlock makes a
 * larger block when it is full. keepBytes and keepInNewChunk copy engine bytes into chunks. Values
 * set by edits that are not numbers or booleans go into kept_, and the cell stores their index.
 * Removing a row frees only its kept values, so blocks and chunks come back only through reset.
 */
#include "data/dataset/RowStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <algorithm>

namespace kb::data {

void RowStore::reset(int width)
{
    // Clearing the buffer lists hands their memory back to the pool for the next read;
    // shrink_to_fit also drops the capacity of the pointer and kept lists.
    blocks_.clear();
    order_.clear();
    order_.shrink_to_fit();
    width_ = size_t(width);
    lastBlockBytes_ = 0;
    lastBlockRows_ = 0;
    usedInLastBlock_ = 0;
    chunks_.clear();
    lastChunkBytes_ = 0;
    chunkFree_ = nullptr;
    chunkLeft_ = 0;
    kept_.clear();
    kept_.shrink_to_fit();
}

void RowStore::addBlock()
{
    // A row of zero width still takes one cell's room, so the rows-per-block division never
    // divides by zero.
    const size_t rowBytes = std::max<size_t>(width_, 1) * sizeof(Cell);
    // Block sizes double from 16 KiB up to 8 MiB, but a block always holds at least one row: e.g.
    // a row of 20000 bytes exceeds the 16 KiB first block, so that block is made 20000 bytes and
    // holds one row.
    lastBlockBytes_ = lastBlockBytes_ == 0 ? kFirstBlockBytes : std::min(lastBlockBytes_ * 2, kMostBlockBytes);
    lastBlockBytes_ = std::max(lastBlockBytes_, rowBytes);
    blocks_.emplace_back(lastBlockBytes_);
    lastBlockRows_ = lastBlockBytes_ / rowBytes;
    usedInLastBlock_ = 0;
}

// A long text gets a buffer of its own, so the current one keeps its room.
const char* RowStore::keepInNewChunk(const char* data, qint32 size)
{
    const size_t bytes = size_t(size);
    // A text over a quarter of the largest chunk (256 KiB) gets an exact-size buffer, and
    // chunkFree_ and chunkLeft_ stay on the current chunk.
    if (bytes > kMostChunkBytes / 4) {
        chunks_.emplace_back(bytes);
        std::memcpy(chunks_.back().data(), data, bytes);
        return chunks_.back().data();
    }
    lastChunkBytes_ = lastChunkBytes_ == 0 ? kFirstChunkBytes : std::min(lastChunkBytes_ * 2, kMostChunkBytes);
    lastChunkBytes_ = std::max(lastChunkBytes_, bytes);
    chunks_.emplace_back(lastChunkBytes_);
    chunkFree_ = chunks_.back().data();
    chunkLeft_ = lastChunkBytes_;
    // The new chunk is at least size bytes, so keepBytes now copies into it.
    return keepBytes(data, size);
}

void RowStore::release(Cell& cell)
{
    // The kept slot is emptied, not removed, so the indexes other cells hold stay valid.
    if (cell.kind == Kind::Kept)
        kept_[size_t(cell.extra)] = QVariant();
    cell = Cell();
}

// Numbers and booleans go into the cell; any other value is kept as given.
void RowStore::setValue(int row, int column, const QVariant& value)
{
    // release runs first, so a kept value the cell held before is dropped.
    Cell& cell = order_[size_t(row)][column];
    release(cell);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::LongLong:
        cell.kind = Kind::Integer;
        cell.integer = value.toLongLong();
        break;
    case QMetaType::Double:
        cell.kind = Kind::Float;
        cell.real = value.toDouble();
        break;
    case QMetaType::Bool:
        cell.kind = Kind::Boolean;
        cell.integer = value.toBool();
        break;
    // Texts, dates and any other type go to kept_ as given, and extra holds the index.
    default:
        cell.kind = Kind::Kept;
        cell.extra = qint32(kept_.size());
        kept_.push_back(value);
    }
}

QVariant RowStore::value(int row, int column) const
{
    const Cell& cell = order_[size_t(row)][column];
    switch (cell.kind) {
    case Kind::Null:
        return {};
    case Kind::Float:
        return QVariant(cell.real);
    case Kind::Text:
        // A text or blob cell holds a pointer into a chunk and its byte count in extra; the
        // conversion to a Qt value happens on every read.
        return QString::fromUtf8(cell.data, cell.extra);
    case Kind::Blob:
        return QByteArray(cell.data, cell.extra);
    case Kind::DateTime:
        return db::dateTimeOfWallClock(cell.integer, cell.extra);
    case Kind::Boolean:
        return QVariant(cell.integer != 0);
    case Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Kind::Kept:
        return kept_[size_t(cell.extra)];
    }
    return {};
}

std::vector<QVariant> RowStore::copyRow(int row) const
{
    std::vector<QVariant> values;
    values.reserve(width_);
    for (size_t c = 0; c < width_; ++c)
        values.push_back(value(row, int(c)));
    return values;
}

void RowStore::insertRow(int index, const std::vector<QVariant>& values)
{
    // Only a pointer is inserted into order_; the row's cells come from the end of the last block.
    order_.insert(order_.begin() + index, newRow());
    assignRow(index, values);
}

void RowStore::assignRow(int index, const std::vector<QVariant>& values)
{
    // values must hold at least width_ entries.
    for (size_t c = 0; c < width_; ++c)
        setValue(index, int(c), values[c]);
}

// The row's kept values are freed at once; its cells are reused only after a reset.
void RowStore::removeRow(int index)
{
    Cell* cells = order_[size_t(index)];
    for (size_t c = 0; c < width_; ++c)
        release(cells[c]);
    order_.erase(order_.begin() + index);
}

} // namespace kb::data
