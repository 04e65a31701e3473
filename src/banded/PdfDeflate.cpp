#include "banded/PdfDeflate.h"

#include <libdeflate.h>

namespace kb::banded {

struct PdfDeflate::Compressor {
    libdeflate_compressor* packer = nullptr;
};

// The quickest level: page text packs about as well as at higher ones, and a
// whole-buffer compressor packs a short page in half zlib's time.
PdfDeflate::PdfDeflate() : compressor_(std::make_unique<Compressor>()) { compressor_->packer = libdeflate_alloc_compressor(1); }

PdfDeflate::~PdfDeflate() { libdeflate_free_compressor(compressor_->packer); }

QByteArrayView PdfDeflate::pack(QByteArrayView data)
{
    if (!compressor_->packer)
        return {};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor_->packer, std::size_t(data.size()));
    if (packed_.size() < qsizetype(bound))
        packed_.resize(qsizetype(bound));
    const std::size_t size = libdeflate_zlib_compress(compressor_->packer, data.data(), std::size_t(data.size()), packed_.data(), bound);
    return size == 0 ? QByteArrayView() : QByteArrayView(packed_.constData(), qsizetype(size));
}

} // namespace kb::banded
