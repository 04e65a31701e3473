/*
 * Reads the whole zip file into memory and finds the end-of-central-directory record by scanning
 * backward from the end. It then walks the central directory entries until one whose name matches
 * the requested member's UTF-8 bytes. That entry's local header gives where the member's data
 * begins. Stored data is returned as it is, and raw-deflated data is inflated to the size the
 * entry declares.
 */
#include "ZipMember.h"

#include <QFile>
#include <zlib.h>

namespace kb::test {
namespace {

// Little-endian read of four bytes; the caller must ensure at + 4 lies within data.
quint32 read32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 read16(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Negative window bits select raw deflate with no zlib header, as zip stores it. The output is
// sized to the declared size and inflated in one Z_FINISH call, so anything other than a complete
// stream gives nullopt.
std::optional<QByteArray> inflateRaw(const QByteArray& packed, quint32 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> ZipMember(const QString& zipPath, const QString& memberName)
{
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zip = file.readAll();
    // 22 bytes is the smallest end record; scanning backward steps over any trailing archive
    // comment.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && read32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return std::nullopt;
    // The entry count is at offset 10 and the central directory's start is at offset 16.
    const quint16 entries = read16(zip, end + 10);
    qsizetype at = read32(zip, end + 16);
    const QByteArray wanted = memberName.toUtf8();
    // The walk also stops once a 46-byte entry header no longer fits or its signature does not
    // match.
    for (int i = 0; i < entries && at + 46 <= zip.size() && read32(zip, at) == 0x02014b50; ++i) {
        const quint16 method = read16(zip, at + 10);
        const quint32 packedSize = read32(zip, at + 20);
        const quint32 size = read32(zip, at + 24);
        const quint16 nameLength = read16(zip, at + 28);
        const quint16 extraLength = read16(zip, at + 30);
        const quint16 commentLength = read16(zip, at + 32);
        const quint32 local = read32(zip, at + 42);
        if (zip.mid(at + 46, nameLength) == wanted) {
            // The local header is 30 bytes plus its own name and extra lengths, which can differ
            // from the central entry's, so they are read again there.
            const qsizetype data = local + 30 + read16(zip, local + 26) + read16(zip, local + 28);
            const QByteArray packed = zip.mid(data, packedSize);
            if (method == 0)
                return packed;
            // Method 0 means stored and method 8 means deflated; any other method gives nullopt.
            return method == 8 ? inflateRaw(packed, size) : std::nullopt;
        }
        at += 46 + nameLength + extraLength + commentLength;
    }
    return std::nullopt;
}

} // namespace kb::test
