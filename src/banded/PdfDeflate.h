#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace kb::banded {

// Packs PDF streams (/FlateDecode, a zlib stream) with one compressor kept
// for the whole document: a fresh one per page cost more than the packing.
class PdfDeflate {
public:
    PdfDeflate();
    ~PdfDeflate();
    PdfDeflate(const PdfDeflate&) = delete;
    PdfDeflate& operator=(const PdfDeflate&) = delete;
    // The packed data; valid until the next call. Empty when packing failed.
    QByteArrayView pack(QByteArrayView data);

private:
    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
    QByteArray packed_;
};

} // namespace kb::banded
