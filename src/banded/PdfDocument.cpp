/*
 * Builds a PDF file out of pages, pictures and fonts, handing each numbered object to a
 * PdfObjectWriter as soon as its text is known. Pages and pictures are written at once. Fonts only
 * gather their used glyphs and the text those glyphs stand for through PdfFont, and are written in
 * finish() along with the catalog (object 1), the page tree (object 2) and the info dictionary.
 * Every other object number comes from reserve(), so finish() must follow the last addPage and the
 * last glyph use: a font's subset, widths and ToUnicode map cover only the glyphs marked by then.
 */
#include "banded/PdfDocument.h"

#include "banded/TrueTypeSubset.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace kb::banded {
namespace {

// Lowercase hex, padded on the left to four digits: 0x41 gives "0041". A longer value keeps all
// its digits, because rightJustified does not cut.
QByteArray hex4(quint32 v) { return QByteArray::number(v, 16).rightJustified(4, '0'); }

// The font's name with only the letters a PostScript name may hold.
QByteArray postScriptName(const QRawFont& font)
{
    QByteArray name;
    // Family and style are joined by a hyphen and everything else is dropped: family "My Font"
    // with style "Bold" gives "MyFont-Bold".
    for (const QChar c : font.familyName() + QLatin1Char('-') + font.styleName())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            name.append(char(c.unicode()));
    // A family with no ASCII letters or digits falls back to "Font", so /BaseFont is never left
    // empty.
    return name.isEmpty() ? QByteArray("Font") : name;
}

QByteArray utf16Hex(char32_t c)
{
    // A character beyond U+FFFF becomes a surrogate pair, written as two groups: U+1F600 gives
    // "d83dde00".
    const QString s = QString::fromUcs4(&c, 1);
    QByteArray out;
    for (const QChar u : s)
        out += hex4(u.unicode());
    return out;
}

} // namespace

PdfFont::PdfFont(const QRawFont& font, int object) : raw_(font), object_(object)
{
    const QByteArray head = raw_.fontTable("head");
    // unitsPerEm is the big-endian 16-bit value at offset 18 of the head table. A shorter table
    // leaves the default of 1000.
    if (head.size() >= 20)
        unitsPerEm_ = qFromBigEndian<quint16>(head.constData() + 18);
    const QByteArray hhea = raw_.fontTable("hhea");
    // numberOfHMetrics sits at offset 34 of hhea. Each long hmtx entry is 4 bytes (advance, then
    // side bearing), so the count is clamped to the entries hmtx really holds. A count of 0 makes
    // advance() measure each glyph through QRawFont instead.
    if (hhea.size() >= 36)
        metrics_ = qFromBigEndian<quint16>(hhea.constData() + 34);
    hmtx_ = raw_.fontTable("hmtx");
    metrics_ = std::min<int>(metrics_, int(hmtx_.size() / 4));
}

quint32 PdfFont::lookUpGlyph(char16_t c)
{
    // Reached only when glyph() found no cached value. A character below kCommonCharacters is
    // stored in the table and any other in the hash.
    const bool common = c < kCommonCharacters;
    if (!common) {
        auto it = glyphs_.constFind(c);
        if (it != glyphs_.constEnd())
            return *it;
    }
    const QList<quint32> g = raw_.glyphIndexesForString(QString(QChar(c)));
    // Anything other than exactly one glyph counts as missing (0). That 0 is cached as well, so a
    // missing character is not looked up again.
    const quint32 glyph = g.size() == 1 ? g.first() : 0;
    if (common)
        commonGlyphs_[c] = glyph;
    else
        glyphs_.insert(c, glyph);
    return glyph;
}

double PdfFont::measuredAdvance(quint32 glyph) const
{
    const QList<QPointF> a = raw_.advancesForGlyphIndexes({glyph});
    // The advance in pixels at the raw font's size, divided by that size, gives em: 6.5 px at 13
    // px is 0.5 em.
    return a.isEmpty() ? 0 : a.first().x() / raw_.pixelSize();
}

QSet<quint32> PdfFont::used() const
{
    QSet<quint32> glyphs;
    // Walking used_ by index gives each used glyph once.
    for (quint32 g = 0; g < used_.size(); ++g)
        if (used_[g])
            glyphs.insert(g);
    return glyphs;
}

QList<std::pair<quint32, char32_t>> PdfFont::text() const
{
    QList<std::pair<quint32, char32_t>> mapped;
    for (quint32 g = 0; g < used_.size(); ++g)
        if (used_[g] && used_[g] != kUnknownText)
            mapped.append({g, used_[g]});
    return mapped;
}

PdfDocument::PdfDocument(const QString& path) : objects_(path) {}

bool PdfDocument::open() { return objects_.open(); }

void PdfDocument::addPage(const QSizeF& size, QByteArrayView content, const QList<int>& fonts, const QList<int>& images)
{
    // The content stream is reserved and queued before the page object, so each page's number is
    // one above its contents'.
    const int contents = reserve();
    objects_.stream(contents, QByteArray(), content.toByteArray());
    // The head is rebuilt for the first page or when size, fonts or images differ. The lists are
    // compared in order, so the same fonts in another order also rebuild it.
    if (pageHead_.text.isEmpty() || size != pageHead_.size || fonts != pageHead_.fonts || images != pageHead_.images) {
        QByteArray resources = "/Resources<</ProcSet[/PDF/Text/ImageC]";
        if (!fonts.isEmpty()) {
            resources += "/Font<<";
            for (int f : fonts)
                resources += "/F" + QByteArray::number(f) + ' ' + QByteArray::number(f) + " 0 R";
            resources += ">>";
        }
        if (!images.isEmpty()) {
            resources += "/XObject<<";
            for (int i : images)
                resources += "/I" + QByteArray::number(i) + ' ' + QByteArray::number(i) + " 0 R";
            resources += ">>";
        }
        resources += ">>";
        // The stored text stops at "/Contents ", so each page adds only its contents number and "
        // 0 R>>". /Parent points at object 2, which finish() writes.
        pageHead_ = {size, fonts, images,
                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 " + QByteArray::number(size.width(), 'f', 2) + ' '
                         + QByteArray::number(size.height(), 'f', 2) + ']' + resources + "/Contents "};
    }
    const int page = reserve();
    QByteArray body;
    body.reserve(pageHead_.text.size() + 20);
    body += pageHead_.text;
    body += QByteArray::number(contents);
    body += " 0 R>>";
    objects_.object(page, std::move(body));
    // The order of pages_ becomes the order of /Kids.
    pages_ << page;
}

PdfFont& PdfDocument::font(const QRawFont& raw)
{
    // The key holds family, style name, weight and style but not the pixel size. One PdfFont
    // serves every size of a face: the size is chosen per text by Tf. The first QRawFont seen sets
    // the size used for measuring and for the descriptor.
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName() + QLatin1Char('\n')
                        + QString::number(raw.weight()) + QString::number(int(raw.style()));
    auto it = fonts_.constFind(key);
    if (it != fonts_.constEnd())
        return **it;
    // The object number is taken now so pages can name the font, but its objects are written only
    // in finish(). The shared pointer keeps the returned reference valid as the hash grows.
    auto font = std::make_shared<PdfFont>(raw, reserve());
    fonts_.insert(key, font);
    // fontOrder_ keeps creation order, so finish() writes fonts in a fixed order and not in hash
    // order.
    fontOrder_ << font;
    return *font;
}

int PdfDocument::image(const QImage& source)
{
    // A picture on every page (a logo) is written once.
    const auto known = images_.constFind(source.cacheKey());
    if (known != images_.constEnd())
        return *known;
    QImage image = source;
    // The image stream has no transparency, so a picture with alpha is drawn over white first.
    if (image.hasAlphaChannel()) {
        image = QImage(source.size(), QImage::Format_RGB888);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, source);
    }
    // Even an opaque picture is converted, so every image reaches the stream as 3 bytes per pixel.
    image = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(qsizetype(image.width()) * image.height() * 3);
    // Copied row by row because scan lines may be padded: a 5-pixel row uses 15 bytes of a 16-byte
    // line.
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 3);
    const int object = reserve();
    objects_.stream(object,
                    "/Type/XObject/Subtype/Image/Width " + QByteArray::number(image.width()) + "/Height "
                        + QByteArray::number(image.height()) + "/ColorSpace/DeviceRGB/BitsPerComponent 8",
                    std::move(pixels));
    images_.insert(source.cacheKey(), object);
    return object;
}

void PdfDocument::writeFont(PdfFont& font)
{
    // Subset names start with six capitals of their own.
    QByteArray tag(6, 'A');
    // The object number's last base-26 digits fill the tag from the right: object 29 gives
    // "AAAABD". Distinct fonts thus get distinct tags.
    for (int i = 5, n = font.object(); i >= 0 && n > 0; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    const QByteArray name = tag + '+' + postScriptName(font.raw());
    const QSet<quint32> used = font.used();
    const QByteArray subset = TrueTypeSubset(font.raw(), used);
    const int descendant = reserve();
    const int descriptor = reserve();
    // The font program gets a number only when there is a subset to write, so no number is left
    // without an object.
    const int program = subset.isEmpty() ? 0 : reserve();
    const int unicode = reserve();
    QList<quint32> glyphs(used.begin(), used.end());
    std::sort(glyphs.begin(), glyphs.end());
    QByteArray widths = "[";
    for (quint32 g : glyphs)
        widths += QByteArray::number(g) + '[' + QByteArray::number(qRound(font.advance(g) * 1000)) + ']';
    widths += ']';

    // With Identity-H and an Identity CIDToGIDMap, the two-byte codes in the page content are
    // glyph indexes themselves. /DW 0 applies to any glyph missing from /W.
    objects_.object(font.object(), "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts["
                                       + QByteArray::number(descendant) + " 0 R]/ToUnicode " + QByteArray::number(unicode)
                                       + " 0 R>>");
    objects_.object(descendant, "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name
                                    + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
                                    + QByteArray::number(descriptor) + " 0 R/DW 0/W" + widths + "/CIDToGIDMap/Identity>>");

    const QRawFont& raw = font.raw();
    // QRawFont metrics are in pixels at its pixel size; this scale turns them into thousandths of
    // an em.
    const double scale = 1000.0 / raw.pixelSize();
    const QByteArray head = raw.fontTable("head");
    // Signed 16-bit values from head: offsets 36 to 42 hold xMin, yMin, xMax and yMax. Too short a
    // table gives 0.
    auto s16 = [&](int at) { return head.size() >= at + 2 ? qint16(qFromBigEndian<quint16>(head.constData() + at)) : 0; };
    const double em = font.unitsPerEm();
    // Font units become thousandths of an em: 1024 units with 2048 per em gives 500.
    auto units = [&](int v) { return QByteArray::number(qRound(v * 1000.0 / em)); };
    // Flags 32 marks a nonsymbolic font; 96 adds the italic bit (64) for any style that is not
    // normal.
    objects_.object(descriptor, "<</Type/FontDescriptor/FontName/" + name + "/Flags " + QByteArray(raw.style() == QFont::StyleNormal ? "32" : "96")
          + "/FontBBox[" + units(s16(36)) + ' ' + units(s16(38)) + ' ' + units(s16(40)) + ' ' + units(s16(42))
          + "]/ItalicAngle " + QByteArray(raw.style() == QFont::StyleNormal ? "0" : "-12") + "/Ascent "
          + QByteArray::number(qRound(raw.ascent() * scale)) + "/Descent " + QByteArray::number(-qRound(raw.descent() * scale))
          + "/CapHeight " + QByteArray::number(qRound(raw.capHeight() * scale)) + "/StemV 80"
          + (subset.isEmpty() ? QByteArray() : "/FontFile2 " + QByteArray::number(program) + " 0 R") + ">>");
    // A font without TrueType outlines is named only: the text still reads back.
    if (!subset.isEmpty())
        objects_.stream(program, "/Length1 " + QByteArray::number(subset.size()), subset);

    QByteArray cmap = "/CIDInit/ProcSet findresource begin 12 dict begin begincmap/CIDSystemInfo<</Registry(Adobe)"
                      "/Ordering(UCS)/Supplement 0>>def/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
                      "1 begincodespacerange<0000><FFFF>endcodespacerange\n";
    const QList<std::pair<quint32, char32_t>> mapped = font.text();
    // Entries are written in blocks of at most 100, the bfchar limit: 250 glyphs give blocks of
    // 100, 100 and 50.
    for (qsizetype i = 0; i < mapped.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, mapped.size() - i);
        cmap += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            cmap += '<' + hex4(mapped.at(k).first) + "><" + utf16Hex(mapped.at(k).second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap CMapName currentdict/CMap defineresource pop end end\n";
    objects_.stream(unicode, QByteArray(), cmap);
}

bool PdfDocument::finish()
{
    // Fonts come first because only now is every glyph they use known.
    for (const auto& font : fontOrder_)
        writeFont(*font);
    objects_.object(1, "<</Type/Catalog/Pages 2 0 R>>");
    QByteArray kids = "<</Type/Pages/Count " + QByteArray::number(pages_.size()) + "/Kids[";
    for (int page : pages_)
        kids += QByteArray::number(page) + " 0 R ";
    objects_.object(2, kids + "]>>");
    // The info object is reserved last, so nextObject_ afterwards is the count of objects for the
    // cross-reference table.
    const int info = reserve();
    objects_.object(info, "<</Producer(Kartbas)/Creator(Kartbas)>>");
    return objects_.finish(nextObject_, "/Root 1 0 R/Info " + QByteArray::number(info) + " 0 R");
}

} // namespace kb::banded
