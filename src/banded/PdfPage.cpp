/*
 * Turns a laid-out Page into a PDF content stream and hands it to PdfDocument::addPage. PageWriter
 * walks the page's items in order, writing fills, text, lines and images. It remembers the current
 * font, colours, line width and any open text object, so unchanged operators are not repeated. It
 * also collects the font and image objects the page names. Drawing stays in the page's own 96-dpi,
 * top-down pixels: the opening cm scales by 0.75 and flips y into points. Font lookups and the
 * output buffer are kept between pages in Kept.
 */
#include "banded/PdfPage.h"

#include "banded/MemoText.h"
#include "banded/PdfDocument.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <charconv>
#include <cmath>
#include <string>

namespace kb::banded {
namespace {

// The drawing operators are appended straight into one buffer: a page holds
// hundreds of numbers, and a string per number was most of the writing time.
using Content = std::string;

long long thousandths(double v)
{
    const double scaled = v * 1000;
    return static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// A number given in thousandths, written with at most three decimals.
void thousandthsNumber(Content& out, long long scaled)
{
    char digits[32];
    char* end = digits;
    if (scaled < 0)
        *end++ = '-';
    // The magnitude is taken by unsigned negation, which holds even for the most negative value.
    const unsigned long long a = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
    end = std::to_chars(end, digits + sizeof digits, a / 1000).ptr;
    // Three fractional digits with trailing zeros trimmed, then a space as separator: 1500 gives
    // "1.5 ", 2000 gives "2 ", and -250 gives "-0.25 ".
    if (const unsigned long long frac = a % 1000) {
        *end++ = '.';
        *end++ = char('0' + frac / 100);
        *end++ = char('0' + frac / 10 % 10);
        *end++ = char('0' + frac % 10);
        while (end[-1] == '0')
            --end;
    }
    *end++ = ' ';
    out.append(digits, std::size_t(end - digits));
}

// Numbers with at most three decimals, without exponents.
void number(Content& out, double v) { thousandthsNumber(out, thousandths(v)); }

void integer(Content& out, long long v)
{
    char digits[24];
    // Unlike number(), no space follows, so the caller adds what comes next.
    out.append(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
}

void color(Content& out, const QColor& c, const char* op)
{
    // Components run from 0 to 1: pure red with "rg" gives "1 0 0 rg".
    number(out, c.redF());
    number(out, c.greenF());
    number(out, c.blueF());
    out += op;
    out += '\n';
}

// A string of two-byte glyph codes as raw bytes, half the size of hex; the
// bytes a literal string cannot hold as they are ("(", ")", "\\", line ends)
// are escaped.
void glyphString(Content& out, const quint32* glyphs, qsizetype count)
{
    const std::size_t at = out.size();
    // Sized for the worst case, where both bytes of every glyph need escaping (4 bytes) plus the
    // parentheses; trimmed to the bytes written at the end.
    out.resize(at + 4 * std::size_t(count) + 2);
    char* p = out.data() + at;
    *p++ = '(';
    for (qsizetype i = 0; i < count; ++i) {
        for (const auto byte : {static_cast<unsigned char>(glyphs[i] >> 8), static_cast<unsigned char>(glyphs[i])}) {
            // Most bytes are copied. Only brackets, backslash and line ends are escaped: glyph
            // 0x0A28 becomes "\n\(".
            if (byte > ')' && byte != '\\') {
                *p++ = char(byte);
                continue;
            }
            switch (byte) {
            case '(': case ')': case '\\': *p++ = '\\'; *p++ = char(byte); break;
            case '\r': *p++ = '\\'; *p++ = 'r'; break;
            case '\n': *p++ = '\\'; *p++ = 'n'; break;
            default: *p++ = char(byte); break;
            }
        }
    }
    *p++ = ')';
    out.resize(std::size_t(p - out.data()));
}

struct FontUse {
    FontSpec spec;
    PdfFont* font = nullptr;
    double pixelSize = 0;
    double ascent = 0;
    double descent = 0;
    double underlinePosition = 0;
};

class PageWriter {
public:
    // The buffer is reused from the last page and cleared here. The cm maps a pixel (x, y) to
    // points (0.75x, height - 0.75y).
    PageWriter(PdfDocument& pdf, QList<FontUse>& fonts, Content& out, const QSizeF& points)
        : pdf_(pdf), fonts_(fonts), out_(out)
    {
        out_.clear();
        out_ += "0.75 0 0 -0.75 0 ";
        number(out_, points.height());
        out_ += "cm\n";
    }

    void write(const Page& page)
    {
        for (const PageItem& item : page.items) {
            // The fill comes first, so text, frames and pictures lie on it. A line ignores its
            // fill.
            if (item.fill.isValid() && item.kind != PageItem::Kind::Line)
                fill(item.rect, item.fill);
            switch (item.kind) {
            case PageItem::Kind::Text:
                if (!item.text.isEmpty())
                    text(item);
                frame(item);
                break;
            case PageItem::Kind::Line:
                line(item.rect.topLeft(), item.rect.bottomRight(), item.frame.width, item.frame.color);
                break;
            case PageItem::Kind::Rectangle:
                frame(item);
                break;
            case PageItem::Kind::Image:
                image(item);
                frame(item);
                break;
            }
        }
        // Closes a text object still open after the last item.
        endText();
    }

    const Content& content() const { return out_; }
    QList<int> fonts;
    QList<int> images;

private:
    void fill(const QRectF& r, const QColor& c)
    {
        endText();
        setFill(c);
        rect(r);
        out_ += "f\n";
    }

    void rect(const QRectF& r)
    {
        number(out_, r.left());
        number(out_, r.top());
        number(out_, r.width());
        number(out_, r.height());
        out_ += "re ";
    }

    void line(const QPointF& a, const QPointF& b, double width, const QColor& c)
    {
        endText();
        // Width and stroke colour are written only when they change. The starting width of -1
        // makes the first line always write w.
        if (width != lineWidth_) {
            lineWidth_ = width;
            number(out_, width);
            out_ += "w\n";
        }
        if (c != stroke_) {
            stroke_ = c;
            color(out_, c, "RG");
        }
        number(out_, a.x());
        number(out_, a.y());
        out_ += "m ";
        number(out_, b.x());
        number(out_, b.y());
        out_ += "l S\n";
    }

    void frame(const PageItem& item)
    {
        const QRectF r = item.rect;
        const int sides = item.frame.sides;
        if (sides & FrameLeft)
            line(r.topLeft(), r.bottomLeft(), item.frame.width, item.frame.color);
        if (sides & FrameRight)
            line(r.topRight(), r.bottomRight(), item.frame.width, item.frame.color);
        if (sides & FrameTop)
            line(r.topLeft(), r.topRight(), item.frame.width, item.frame.color);
        if (sides & FrameBottom)
            line(r.bottomLeft(), r.bottomRight(), item.frame.width, item.frame.color);
    }

    void image(const PageItem& item)
    {
        if (item.image.isNull())
            return;
        const int object = pdf_.image(item.image);
        if (!images.contains(object))
            images << object;
        endText();
        // Maps the image's unit square onto the rect. With y pointing down, the negative height
        // and the bottom-left origin keep the picture upright.
        out_ += "q ";
        number(out_, item.rect.width());
        out_ += "0 0 ";
        number(out_, -item.rect.height());
        number(out_, item.rect.left());
        number(out_, item.rect.bottom());
        out_ += "cm /I";
        integer(out_, object);
        out_ += " Do Q\n";
    }

    const FontUse& fontFor(const FontSpec& spec)
    {
        // Items of one memo share their family's text: comparing where it lies settles most.
        for (const FontUse& use : fonts_)
            if (use.spec.pointSize == spec.pointSize && use.spec.bold == spec.bold && use.spec.italic == spec.italic
                && use.spec.underline == spec.underline
                && (use.spec.family.constData() == spec.family.constData() || use.spec.family == spec.family))
                return use;
        QRawFont raw = QRawFont::fromFont(MemoFont(spec));
        FontUse use;
        use.spec = spec;
        // Points become pixels at 96 dpi: 10 pt gives 13.333 px. A size of 0 or less is taken as
        // 10 pt.
        use.pixelSize = (spec.pointSize > 0 ? spec.pointSize : 10) * 96.0 / 72.0;
        raw.setPixelSize(use.pixelSize);
        use.font = &pdf_.font(raw);
        use.ascent = raw.ascent();
        use.descent = raw.descent();
        use.underlinePosition = raw.underlinePosition();
        fonts_ << use;
        return fonts_.last();
    }

    // Font and colours belong to the graphics state: set only when they change.
    void setFont(PdfFont& font, double size)
    {
        if (&font == font_ && size == fontSize_)
            return;
        font_ = &font;
        fontSize_ = size;
        if (!fonts.contains(font.object()))
            fonts << font.object();
        out_ += "/F";
        integer(out_, font.object());
        out_ += ' ';
        number(out_, size);
        out_ += "Tf\n";
    }

    void setFill(const QColor& c)
    {
        if (c == fill_)
            return;
        fill_ = c;
        color(out_, c, "rg");
    }

    // Texts that follow each other share one text object.
    void beginText(const QColor& c)
    {
        setFill(c);
        if (!inText_) {
            out_ += "BT\n";
            // BT resets the text matrix, so the next text needs an absolute Tm again.
            textPlaced_ = false;
        }
        inText_ = true;
    }

    void endText()
    {
        if (inText_)
            out_ += "ET\n";
        inText_ = false;
    }

    // The text matrix turns the page's upside-down space back for the glyphs.
    // Within a text object the next text moves from the last one's start
    // (Td, shorter), counted in the thousandths written, so nothing drifts.
    void moveText(double x, double y)
    {
        // The Tm flips y back so glyphs stand upright in the page's downward space. Moving by Td
        // from the last start in text space negates the y step: from (10, 20) to (30, 35) writes
        // "20 -15 Td". Differences of the rounded thousandths always add up to the written
        // position.
        const long long tx = thousandths(x);
        const long long ty = thousandths(y);
        if (textPlaced_) {
            thousandthsNumber(out_, tx - textX_);
            thousandthsNumber(out_, textY_ - ty);
            out_ += "Td\n";
        } else {
            out_ += "1 0 0 -1 ";
            thousandthsNumber(out_, tx);
            thousandthsNumber(out_, ty);
            out_ += "Tm\n";
        }
        textPlaced_ = true;
        textX_ = tx;
        textY_ = ty;
    }

    // A single line that fits, placed as the painter places it.
    bool simpleText(const PageItem& item, const FontUse& use)
    {
        // Underlines, line breaks, characters outside the BMP, glyphs the font lacks and text that
        // does not fit all send the item to laidOutText.
        if (item.font.underline)
            return false;
        glyphs_.resize(item.text.size());
        double width = 0;
        for (qsizetype i = 0; i < item.text.size(); ++i) {
            const QChar c = item.text.at(i);
            if (c.isSurrogate() || c == QLatin1Char('\n'))
                return false;
            const quint32 g = use.font->glyph(c.unicode());
            if (g == 0)
                return false;
            glyphs_[i] = g;
            width += use.font->advance(g) * use.pixelSize;
        }
        const QRectF inner = item.rect.adjusted(kMemoGapX, kMemoGapY, -kMemoGapX, -kMemoGapY);
        const double height = use.ascent + use.descent;
        // The height may use the gaps too, so it must fit the whole rect's height.
        if (width > inner.width() || height > inner.height() + 2 * kMemoGapY)
            return false;
        double x = inner.left();
        if (item.alignment & Qt::AlignRight)
            x = inner.right() - width;
        else if (item.alignment & Qt::AlignHCenter)
            x = inner.left() + (inner.width() - width) / 2;
        // The baseline sits an ascent below the top, a descent above the bottom, or centred on the
        // line's full height.
        double y = inner.top() + use.ascent;
        if (item.alignment & Qt::AlignBottom)
            y = inner.bottom() - use.descent;
        else if (item.alignment & Qt::AlignVCenter)
            y = inner.top() + (inner.height() - height) / 2 + use.ascent;
        beginText(item.font.color);
        setFont(*use.font, use.pixelSize);
        moveText(x, y);
        // Each glyph is marked with its own character, so the ToUnicode map can turn it back into
        // text.
        for (qsizetype i = 0; i < glyphs_.size(); ++i)
            use.font->use(glyphs_.at(i), item.text.at(i).unicode());
        glyphString(out_, glyphs_.constData(), glyphs_.size());
        // Tf was given the size in pixels, the unit of this page space.
        out_ += "Tj\n";
        return true;
    }

    // Anything else is laid out in lines, wrapped if the memo wraps, and clipped to its memo.
    void laidOutText(const PageItem& item)
    {
        const QRectF inner = item.rect.adjusted(kMemoGapX, kMemoGapY, -kMemoGapX, -kMemoGapY);
        QFont font = MemoFont(item.font);
        QString text = item.text;
        // Line breaks become line separators so QTextLayout breaks there even when the memo does
        // not wrap.
        text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // Each line takes the inner width and is offset by its alignment; lines are stacked
            // downward by their heights.
            l.setLineWidth(inner.width());
            double x = 0;
            if (item.alignment & Qt::AlignRight)
                x = inner.width() - l.naturalTextWidth();
            else if (item.alignment & Qt::AlignHCenter)
                x = (inner.width() - l.naturalTextWidth()) / 2;
            l.setPosition(QPointF(x, height));
            height += l.height();
        }
        layout.endLayout();
        double top = inner.top();
        if (item.alignment & Qt::AlignBottom)
            top = inner.bottom() - height;
        else if (item.alignment & Qt::AlignVCenter)
            top = inner.top() + (inner.height() - height) / 2;
        const QPointF origin(inner.left(), top);

        endText();
        // q/Q restores the PDF graphics state, so the font, colours and width cached here are
        // saved now and put back after Q. Otherwise later items would skip operators they still
        // need.
        const State saved = state();
        out_ += "q ";
        rect(item.rect);
        // Clips to the memo's whole rect, gaps included.
        out_ += "W n\n";
        beginText(item.font.color);
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            // A run may use a fallback font, which gets a PdfFont of its own.
            PdfFont& font = pdf_.font(raw);
            // Every character of the item's text that this font has is marked with its text, so
            // ToUnicode covers the glyphs drawn. Surrogate pairs are looked up as pairs just
            // below.
            for (const QChar c : item.text)
                if (!c.isSurrogate()) {
                    const quint32 g = font.glyph(c.unicode());
                    if (g)
                        font.use(g, c.unicode());
                }
            for (qsizetype i = 0; i + 1 < item.text.size(); ++i)
                if (item.text.at(i).isHighSurrogate() && item.text.at(i + 1).isLowSurrogate()) {
                    const QList<quint32> g = raw.glyphIndexesForString(item.text.mid(i, 2));
                    if (g.size() == 1 && g.first())
                        font.use(g.first(), QChar::surrogateToUcs4(item.text.at(i), item.text.at(i + 1)));
                }
            setFont(font, raw.pixelSize());
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                // Marked without text: this keeps the glyph in the subset and leaves any text
                // already recorded for it.
                font.use(glyphs.at(i));
                // Each glyph is placed on its own at the layout's position, so the shaping and
                // spacing QTextLayout chose are kept.
                moveText(origin.x() + positions.at(i).x(), origin.y() + positions.at(i).y());
                glyphString(out_, glyphs.constData() + i, 1);
                out_ += "Tj\n";
            }
        }
        endText();
        if (item.font.underline) {
            const FontUse& use = fontFor(item.font);
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                // Underlines are drawn after ET, one per line, at the baseline plus the font's
                // underline position. Their width is a fourteenth of the pixel size but never
                // below 1.
                const double y = origin.y() + l.y() + l.ascent() + use.underlinePosition;
                line(QPointF(origin.x() + l.x(), y), QPointF(origin.x() + l.x() + l.naturalTextWidth(), y),
                     std::max(1.0, use.pixelSize / 14), item.font.color);
            }
        }
        out_ += "Q\n";
        restore(saved);
    }

    struct State {
        PdfFont* font;
        double fontSize;
        QColor fill, stroke;
        double lineWidth;
    };
    State state() const { return {font_, fontSize_, fill_, stroke_, lineWidth_}; }
    void restore(const State& s)
    {
        font_ = s.font;
        fontSize_ = s.fontSize;
        fill_ = s.fill;
        stroke_ = s.stroke;
        lineWidth_ = s.lineWidth;
    }

    void text(const PageItem& item)
    {
        if (!simpleText(item, fontFor(item.font)))
            laidOutText(item);
    }

    PdfDocument& pdf_;
    QList<FontUse>& fonts_;
    Content& out_;
    QList<quint32> glyphs_;
    double lineWidth_ = -1;
    QColor stroke_;
    QColor fill_;
    PdfFont* font_ = nullptr;
    double fontSize_ = 0;
    bool inText_ = false;
    bool textPlaced_ = false;  // a Tm set in this text object, at textX_, textY_
    long long textX_ = 0;
    long long textY_ = 0;
};

} // namespace

// Kept from page to page: looking a font up costs more than a page, and a
// fresh buffer for each page cost the time of its memory's first touch.
struct PdfPageWriter::Kept {
    // FontUse records for each font spec met so far, and the content buffer that every page
    // reuses.
    QList<FontUse> fonts;
    Content content;
};

PdfPageWriter::PdfPageWriter(PdfDocument& pdf) : pdf_(pdf), kept_(std::make_unique<Kept>()) {}

PdfPageWriter::~PdfPageWriter() = default;

void PdfPageWriter::write(const Page& page, const QSizeF& points)
{
    PageWriter writer(pdf_, kept_->fonts, kept_->content, points);
    writer.write(page);
    const Content& content = writer.content();
    // addPage copies the content into its stream, so the buffer is free to be reused by the next
    // page.
    pdf_.addPage(points, QByteArrayView(content.data(), qsizetype(content.size())), writer.fonts, writer.images);
}

} // namespace kb::banded
