/*
 * Draws a prepared page's items with a QPainter in list order, so a later item covers an earlier
 * one. PaintPage fills each item's background (lines excepted), then draws it by kind, and draws
 * its frame last. Text goes through paintText with one FontCache kept for the whole page, so the
 * painter's font and its raw font change only when a memo's font differs from the one before. The
 * painter's state is saved around the page, and antialiasing is off for its duration.
 */
#include "banded/PagePainter.h"

#include "banded/MemoText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <optional>

namespace kb::banded {
namespace {

void paintFrame(QPainter& painter, const PageItem& item)
{
    // With no side bits set, nothing is drawn and the painter's pen is left as it was.
    if (!item.frame.sides)
        return;
    painter.setPen(QPen(item.frame.color, item.frame.width));
    const QRectF r = item.rect;
    if (item.frame.sides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.sides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame.sides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame.sides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// The painter's font for a spec, set only when it changes, with its glyphs.
class FontCache {
public:
    const QRawFont& use(QPainter& painter, const FontSpec& spec)
    {
        // Colour is not compared: paintText sets the pen on every call, so memos that differ only
        // in colour share one font.
        if (!raw_.isValid() || !(spec.family == current_.family && spec.pointSize == current_.pointSize
                                 && spec.bold == current_.bold && spec.italic == current_.italic
                                 && spec.underline == current_.underline)) {
            current_ = spec;
            painter.setFont(MemoFont(spec));
            raw_ = QRawFont::fromFont(painter.font());
            // The metrics are taken for the painter's device, so heights and ascents match what is
            // drawn there.
            metrics_.emplace(painter.font(), painter.device());
        }
        return raw_;
    }
    // Valid only after use() has run at least once; before that the optional is empty.
    const QFontMetricsF& metrics() const { return *metrics_; }
    bool underline() const { return current_.underline; }

private:
    FontSpec current_;
    QRawFont raw_;
    std::optional<QFontMetricsF> metrics_;
};

// A single line that fits is drawn as a run of glyphs at its baseline,
// without shaping, layout or clip: most of a report, and many times quicker.
// Anything else is laid out and clipped to its memo.
void paintText(QPainter& painter, const PageItem& item, FontCache& fonts)
{
    const QRawFont& raw = fonts.use(painter, item.font);
    const QFontMetricsF& metrics = fonts.metrics();
    painter.setPen(item.font.color);
    const QRectF inner = item.rect.adjusted(kMemoGapX, kMemoGapY, -kMemoGapX, -kMemoGapY);
    // Text with a line break, or underlined text, always takes the laid-out path below, since the
    // glyph run drawn here carries no underline.
    if (!item.text.contains(QLatin1Char('\n')) && !fonts.underline()) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(item.text);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double width = 0;
        // The run is usable only if each character maps to exactly one glyph and none is glyph 0,
        // the index a font uses for a character it lacks; a mismatch in counts or any missing
        // glyph sends the text to the laid-out path.
        bool complete = glyphs.size() == item.text.size();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            complete = complete && glyphs.at(i) != 0;
            positions << QPointF(width, 0);
            width += advances.at(i).x();
        }
        // The width must fit between the gaps, but the font's height may use the full memo height:
        // a 20 px memo has an 18 px inner rect, and a 19 px font still passes.
        if (complete && width <= inner.width() && metrics.height() <= inner.height() + 2 * kMemoGapY) {
            double x = inner.left();
            // Horizontal placement, for example: inner 100 px wide and text 40 px wide gives left
            // + 60 for right alignment and left + 30 for centred.
            if (item.alignment & Qt::AlignRight)
                x = inner.right() - width;
            else if (item.alignment & Qt::AlignHCenter)
                x = inner.left() + (inner.width() - width) / 2;
            // y is the baseline: ascent below the top by default, descent above the bottom for
            // bottom alignment, or centred on the font's full height.
            double y = inner.top() + metrics.ascent();
            if (item.alignment & Qt::AlignBottom)
                y = inner.bottom() - metrics.descent();
            else if (item.alignment & Qt::AlignVCenter)
                y = inner.top() + (inner.height() - metrics.height()) / 2 + metrics.ascent();
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(x, y), run);
            return;
        }
    }
    // Fallback for multi-line, wrapping, underlined or overflowing text: it is laid out in the
    // inner rect but clipped to the whole memo, so it may use the gaps and never passes the memo's
    // edge.
    int flags = int(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.save();
    painter.setClipRect(item.rect);
    painter.drawText(inner, flags, item.text);
    painter.restore();
}

} // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    FontCache fonts;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem& item : page.items) {
        // A line's rect only spans the line, so it is never filled.
        if (item.fill.isValid() && item.kind != PageItem::Kind::Line)
            painter.fillRect(item.rect, item.fill);
        switch (item.kind) {
        case PageItem::Kind::Text:
            // An empty memo skips the text step but still gets its frame.
            if (!item.text.isEmpty())
                paintText(painter, item, fonts);
            paintFrame(painter, item);
            break;
        case PageItem::Kind::Line:
            painter.setPen(QPen(item.frame.color, item.frame.width));
            // A line runs from the top-left to the bottom-right corner of its rect; a zero height
            // or width makes it horizontal or vertical.
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Kind::Rectangle:
            paintFrame(painter, item);
            break;
        case PageItem::Kind::Image:
            painter.drawImage(item.rect, item.image);
            paintFrame(painter, item);
            break;
        }
    }
    painter.restore();
}

} // namespace kb::banded
