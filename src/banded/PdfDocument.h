#pragma once

#include "banded/PdfObjectWriter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <vector>

class QImage;

namespace kb::banded {

// A font embedded in a PDF: the glyphs used, their widths and the text they
// stand for, written out with the document.
class PdfFont {
public:
    PdfFont(const QRawFont& font, int object);
    int object() const { return object_; }
    const QRawFont& raw() const { return raw_; }
    // The glyph of a character (0 when the font has none), remembered.
    quint32 glyph(char16_t c)
    {
        if (c < kCommonCharacters && commonGlyphs_[c] != kNotLookedUp)
            return commonGlyphs_[c];
        return lookUpGlyph(c);
    }
    // The glyph's advance, in em.
    double advance(quint32 glyph) const
    {
        if (metrics_ <= 0)
            return measuredAdvance(glyph);
        const int i = std::min<int>(int(glyph), metrics_ - 1);
        return qFromBigEndian<quint16>(hmtx_.constData() + i * 4) / unitsPerEm_;
    }
    // Marks a glyph as used, standing for Text (0: text unknown).
    void use(quint32 glyph, char32_t text = 0)
    {
        if (glyph >= quint32(used_.size()))
            used_.resize(glyph + 1);
        if (!used_[glyph] || used_[glyph] == kUnknownText)
            used_[glyph] = text ? text : kUnknownText;
    }

    QSet<quint32> used() const;
    // The text each used glyph stands for, where known.
    QList<std::pair<quint32, char32_t>> text() const;
    double unitsPerEm() const { return unitsPerEm_; }

private:
    quint32 lookUpGlyph(char16_t c);
    double measuredAdvance(quint32 glyph) const;

    QRawFont raw_;
    int object_;
    double unitsPerEm_ = 1000;
    QByteArray hmtx_;
    int metrics_ = 0;
    // Latin, Greek and Cyrillic letters are looked up in a table, the rest by hash.
    static constexpr char16_t kCommonCharacters = 0x0530;
    static constexpr quint32 kNotLookedUp = 0xFFFFFFFF;
    std::vector<quint32> commonGlyphs_ = std::vector<quint32>(kCommonCharacters, kNotLookedUp);
    QHash<char16_t, quint32> glyphs_;
    static constexpr char32_t kUnknownText = 0xFFFFFFFF;
    std::vector<char32_t> used_;  // by glyph: 0 unused
};

// A PDF file written page by page: only the object numbers of the pages and
// pictures and the fonts' used glyphs stay in memory until finish().
class PdfDocument {
public:
    explicit PdfDocument(const QString& path);
    bool open();
    // Adds a page of Size points whose drawing is Content (in points, from
    // the bottom left), naming fonts as /F<object> and images as /I<object>.
    void addPage(const QSizeF& size, QByteArrayView content, const QList<int>& fonts, const QList<int>& images);
    PdfFont& font(const QRawFont& raw);
    // Writes an image at once and gives its object number.
    int image(const QImage& image);
    bool finish();
    QString errorString() const { return objects_.errorString(); }

private:
    int reserve() { return nextObject_++; }
    void writeFont(PdfFont& font);

    PdfObjectWriter objects_;
    int nextObject_ = 3;  // 1: catalog, 2: page tree
    QList<int> pages_;
    // The pages of a report share their size and resources: their
    // dictionary up to "/Contents" is made again only when they change.
    struct PageHead {
        QSizeF size;
        QList<int> fonts, images;
        QByteArray text;
    } pageHead_;
    QHash<qint64, int> images_;  // by the picture's cache key
    QHash<QString, std::shared_ptr<PdfFont>> fonts_;
    QList<std::shared_ptr<PdfFont>> fontOrder_;
};

} // namespace kb::banded
