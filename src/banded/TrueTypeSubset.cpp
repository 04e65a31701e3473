/*
 * Builds a smaller TrueType font for embedding. It copies the outlines of the glyphs the text
 * uses, plus glyph 0 and every component a composite glyph refers to, and blanks all others while
 * keeping their glyph numbers. The loca table is rewritten with long offsets and the head table is
 * patched to match. The needed tables are then packed behind a new table directory with checksums.
 */
#include "banded/TrueTypeSubset.h"

#include <QList>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>

namespace kb::banded {
namespace {

quint16 u16(const QByteArray& data, qsizetype at)
{
    // A read past the end gives 0, so a truncated table cannot be read out of bounds.
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    // A last partial word is padded with zero bytes.
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | quint8(i + k < table.size() ? table.at(i + k) : 0);
        sum += word;
    }
    return sum;
}

// Adds to Keep the glyphs a composite glyph is built from.
void addComponents(const QByteArray& glyf, quint32 start, quint32 end, QSet<quint32>& keep, QList<quint32>& todo)
{
    // A glyph shorter than 10 bytes, or whose first value is not negative, has no components.
    if (end - start < 10 || qint16(u16(glyf, start)) >= 0)
        return;
    qsizetype at = start + 10;
    for (;;) {
        const quint16 flags = u16(glyf, at);
        const quint16 glyph = u16(glyf, at + 2);
        if (!keep.contains(glyph)) {
            keep.insert(glyph);
            todo << glyph;
        }
        // Each record holds 4 bytes of flags and glyph number, then 4 or 2 bytes of arguments by
        // bit 0x1, then 2, 4 or 8 more bytes by bits 0x8, 0x40 and 0x80; bit 0x20 says another
        // record follows.
        at += 4 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8)
            at += 2;
        else if (flags & 0x40)
            at += 4;
        else if (flags & 0x80)
            at += 8;
        if (!(flags & 0x20) || at >= qsizetype(end))
            return;
    }
}

} // namespace

QByteArray TrueTypeSubset(const QRawFont& font, const QSet<quint32>& glyphs)
{
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return {};
    const quint32 count = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) == 1;
    // With short offsets loca holds half the byte offset: an entry of 30 means byte 60.
    auto offset = [&](quint32 g) { return longOffsets ? u32(loca, g * 4) : quint32(u16(loca, g * 2)) * 2; };

    QSet<quint32> keep = glyphs;
    keep.insert(0);
    QList<quint32> todo(keep.begin(), keep.end());
    while (!todo.isEmpty()) {
        const quint32 g = todo.takeLast();
        if (g < count)
            addComponents(glyf, offset(g), offset(g + 1), keep, todo);
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    for (quint32 g = 0; g < count; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        const quint32 start = offset(g);
        const quint32 end = offset(g + 1);
        // A dropped or empty glyph gets the same offset as the next entry, so it has no outline.
        // Each kept glyph is padded to four bytes so that the offsets stay aligned.
        if (keep.contains(g) && end > start && end <= quint32(glyf.size())) {
            newGlyf.append(glyf.constData() + start, end - start);
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    // loca needs count + 1 entries; the last one marks the end of glyf.
    put32(newLoca, quint32(newGlyf.size()));
    qToBigEndian<quint16>(1, head.data() + 50);     // long loca offsets
    qToBigEndian<quint32>(0, head.data() + 8);      // checksum adjustment, set below

    QList<std::pair<QByteArray, QByteArray>> tables = {
        {"cvt ", font.fontTable("cvt ")}, {"fpgm", font.fontTable("fpgm")}, {"glyf", newGlyf},
        {"head", head}, {"hhea", font.fontTable("hhea")}, {"hmtx", font.fontTable("hmtx")},
        {"loca", newLoca}, {"maxp", maxp}, {"prep", font.fontTable("prep")}};
    // Tables the font lacks are left out of the directory.
    tables.removeIf([](const auto& t) { return t.second.isEmpty(); });

    // With 9 tables, power is 8 and log2 is 3, written as 128, 3 and 144 - 128 = 16; the first
    // table then starts at 12 + 16 * 9 = 156.
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, power * 16);
    put16(out, log2);
    put16(out, n * 16 - power * 16);
    quint32 at = 12 + 16 * n;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : tables) {
        out.append(tag);
        put32(out, checksum(data));
        put32(out, at);
        put32(out, quint32(data.size()));
        // Offsets step by each table's size rounded up to four, matching the padding appended
        // below.
        at += (quint32(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        if (tag == "head")
            headAt = out.size();
        out.append(data);
        while (out.size() % 4)
            out.append('\0');
    }
    // The adjustment slot was zeroed at 601, so the old value is left out of the whole-file
    // checksum taken here.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(out), out.data() + headAt + 8);
    return out;
}

} // namespace kb::banded
