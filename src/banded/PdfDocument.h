#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <memory>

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
    quint32 glyph(char16_t c);
    // The glyph's advance, in em.
    double advance(quint32 glyph) const;
    void use(quint32 glyph, char32_t text);
    void use(quint32 glyph) { used_.insert(glyph); }

    const QSet<quint32>& used() const { return used_; }
    const QHash<quint32, char32_t>& text() const { return text_; }
    double unitsPerEm() const { return unitsPerEm_; }

private:
    QRawFont raw_;
    int object_;
    double unitsPerEm_ = 1000;
    QByteArray hmtx_;
    int metrics_ = 0;
    QHash<char16_t, quint32> glyphs_;
    QSet<quint32> used_;
    QHash<quint32, char32_t> text_;
};

// A PDF file written page by page: only the pages' object numbers and the
// fonts' used glyphs stay in memory until finish().
class PdfDocument {
public:
    explicit PdfDocument(const QString& path);
    bool open();
    // Adds a page of Size points whose drawing is Content (in points, from
    // the bottom left), naming fonts as /F<object> and images as /I<object>.
    void addPage(const QSizeF& size, const QByteArray& content, const QList<int>& fonts, const QList<int>& images);
    PdfFont& font(const QRawFont& raw);
    // Writes an image at once and gives its object number.
    int image(const QImage& image);
    bool finish();
    QString errorString() const { return file_.errorString(); }

private:
    int reserve() { return nextObject_++; }
    void begin(int object);
    void write(const QByteArray& data);
    void writeStream(int object, const QByteArray& dictionary, const QByteArray& data);
    void writeFont(PdfFont& font);

    QFile file_;
    qint64 offset_ = 0;
    bool failed_ = false;
    int nextObject_ = 3;  // 1: catalog, 2: page tree
    QList<qint64> offsets_;
    QList<int> pages_;
    QHash<QString, std::shared_ptr<PdfFont>> fonts_;
    QList<std::shared_ptr<PdfFont>> fontOrder_;
};

} // namespace kb::banded
