#include "banded/PdfPage.h"

#include "banded/PdfDocument.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <cmath>

namespace kb::banded {
namespace {

// The same gaps between a memo's frame and its text as the painter's.
constexpr double kGapX = 2;
constexpr double kGapY = 1;

QFont fontOf(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize > 0 ? spec.pointSize : 10);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

// Numbers with at most three decimals, without exponents.
void number(QByteArray& out, double v)
{
    const long long scaled = std::llround(v * 1000);
    if (scaled < 0)
        out += '-';
    const unsigned long long a = std::llabs(scaled);
    out += QByteArray::number(a / 1000);
    if (const unsigned long long frac = a % 1000) {
        char digits[4] = {'.', char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10)};
        int n = 4;
        while (digits[n - 1] == '0')
            --n;
        out.append(digits, n);
    }
    out += ' ';
}

void color(QByteArray& out, const QColor& c, const char* op)
{
    number(out, c.redF());
    number(out, c.greenF());
    number(out, c.blueF());
    out += op;
    out += '\n';
}

void glyphHex(QByteArray& out, quint32 g)
{
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(g >> 12) & 15], digits[(g >> 8) & 15], digits[(g >> 4) & 15], digits[g & 15]};
    out.append(h, 4);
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
    PageWriter(PdfDocument& pdf, const QSizeF& points) : pdf_(pdf)
    {
        out_.reserve(64 * 1024);
        out_ += "0.75 0 0 -0.75 0 ";
        number(out_, points.height());
        out_ += "cm\n";
    }

    void write(const Page& page)
    {
        for (const PageItem& item : page.items) {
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
    }

    const QByteArray& content() const { return out_; }
    QList<int> fonts;
    QList<int> images;

private:
    void fill(const QRectF& r, const QColor& c)
    {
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
        images << object;
        out_ += "q ";
        number(out_, item.rect.width());
        out_ += "0 0 ";
        number(out_, -item.rect.height());
        number(out_, item.rect.left());
        number(out_, item.rect.bottom());
        out_ += "cm /I" + QByteArray::number(object) + " Do Q\n";
    }

    const FontUse& fontFor(const FontSpec& spec)
    {
        for (const FontUse& use : fonts_)
            if (use.spec.family == spec.family && use.spec.pointSize == spec.pointSize && use.spec.bold == spec.bold
                && use.spec.italic == spec.italic && use.spec.underline == spec.underline)
                return use;
        QRawFont raw = QRawFont::fromFont(fontOf(spec));
        FontUse use;
        use.spec = spec;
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
    void setFont(PdfFont& font)
    {
        if (&font == font_)
            return;
        font_ = &font;
        if (!fonts.contains(font.object()))
            fonts << font.object();
        out_ += "/F" + QByteArray::number(font.object()) + " 1 Tf\n";
    }

    void setFill(const QColor& c)
    {
        if (c == fill_)
            return;
        fill_ = c;
        color(out_, c, "rg");
    }

    void beginText(const QColor& c)
    {
        setFill(c);
        out_ += "BT\n";
    }

    void moveText(double size, double x, double y)
    {
        number(out_, size);
        out_ += "0 0 ";
        number(out_, -size);
        number(out_, x);
        number(out_, y);
        out_ += "Tm\n";
    }

    // A single line that fits, placed as the painter places it.
    bool simpleText(const PageItem& item, const FontUse& use)
    {
        if (item.text.contains(QLatin1Char('\n')) || item.font.underline)
            return false;
        glyphs_.resize(item.text.size());
        double width = 0;
        for (qsizetype i = 0; i < item.text.size(); ++i) {
            const QChar c = item.text.at(i);
            if (c.isSurrogate())
                return false;
            const quint32 g = use.font->glyph(c.unicode());
            if (g == 0)
                return false;
            glyphs_[i] = g;
            width += use.font->advance(g) * use.pixelSize;
        }
        const QRectF inner = item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
        const double height = use.ascent + use.descent;
        if (width > inner.width() || height > inner.height() + 2 * kGapY)
            return false;
        double x = inner.left();
        if (item.alignment & Qt::AlignRight)
            x = inner.right() - width;
        else if (item.alignment & Qt::AlignHCenter)
            x = inner.left() + (inner.width() - width) / 2;
        double y = inner.top() + use.ascent;
        if (item.alignment & Qt::AlignBottom)
            y = inner.bottom() - use.descent;
        else if (item.alignment & Qt::AlignVCenter)
            y = inner.top() + (inner.height() - height) / 2 + use.ascent;
        beginText(item.font.color);
        setFont(*use.font);
        moveText(use.pixelSize, x, y);
        out_ += '<';
        for (qsizetype i = 0; i < glyphs_.size(); ++i) {
            use.font->use(glyphs_.at(i), item.text.at(i).unicode());
            glyphHex(out_, glyphs_.at(i));
        }
        out_ += ">Tj\nET\n";
        return true;
    }

    // Anything else is laid out in lines, wrapped if the memo wraps, and clipped to its memo.
    void laidOutText(const PageItem& item)
    {
        const QRectF inner = item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
        QFont font = fontOf(item.font);
        QString text = item.text;
        text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(item.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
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

        const State saved = state();
        out_ += "q ";
        rect(item.rect);
        out_ += "W n\n";
        beginText(item.font.color);
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            PdfFont& font = pdf_.font(raw);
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
            setFont(font);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                font.use(glyphs.at(i));
                moveText(raw.pixelSize(), origin.x() + positions.at(i).x(), origin.y() + positions.at(i).y());
                out_ += '<';
                glyphHex(out_, glyphs.at(i));
                out_ += ">Tj\n";
            }
        }
        out_ += "ET\n";
        if (item.font.underline) {
            const FontUse& use = fontFor(item.font);
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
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
        QColor fill, stroke;
        double lineWidth;
    };
    State state() const { return {font_, fill_, stroke_, lineWidth_}; }
    void restore(const State& s)
    {
        font_ = s.font;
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
    QByteArray out_;
    QList<FontUse> fonts_;
    QList<quint32> glyphs_;
    double lineWidth_ = -1;
    QColor stroke_;
    QColor fill_;
    PdfFont* font_ = nullptr;
};

} // namespace

void WritePdfPage(PdfDocument& pdf, const Page& page, const QSizeF& points)
{
    PageWriter writer(pdf, points);
    writer.write(page);
    pdf.addPage(points, writer.content(), writer.fonts, writer.images);
}

} // namespace kb::banded
