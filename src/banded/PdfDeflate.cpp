#include "banded/PdfDeflate.h"

#include <zlib.h>

namespace kb::banded {

struct PdfDeflate::Stream {
    z_stream z{};
    bool ready = false;
};

PdfDeflate::PdfDeflate() : stream_(std::make_unique<Stream>())
{
    // The quickest level, and a small hash table: page text packs nearly as
    // well, and pages are short, so clearing a large table for each cost more.
    stream_->ready = deflateInit2(&stream_->z, 1, Z_DEFLATED, 15, 4, Z_DEFAULT_STRATEGY) == Z_OK;
}

PdfDeflate::~PdfDeflate()
{
    if (stream_->ready)
        deflateEnd(&stream_->z);
}

QByteArrayView PdfDeflate::pack(QByteArrayView data)
{
    z_stream& z = stream_->z;
    if (!stream_->ready || deflateReset(&z) != Z_OK)
        return {};
    const uLong bound = deflateBound(&z, uLong(data.size()));
    if (packed_.size() < qsizetype(bound))
        packed_.resize(qsizetype(bound));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(packed_.data());
    z.avail_out = uInt(bound);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return {};
    return QByteArrayView(packed_.constData(), qsizetype(z.total_out));
}

} // namespace kb::banded
