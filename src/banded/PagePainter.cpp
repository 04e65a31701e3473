#include "banded/PagePainter.h"

#include <QFont>
#include <QPainter>

namespace kb::banded {
namespace {

// Memos keep a small gap between their frame and their text.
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

void paintFrame(QPainter& painter, const PageItem& item)
{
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

} // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem& item : page.items) {
        if (item.fill.isValid() && item.kind != PageItem::Kind::Line)
            painter.fillRect(item.rect, item.fill);
        switch (item.kind) {
        case PageItem::Kind::Text:
            if (!item.text.isEmpty()) {
                painter.setFont(fontOf(item.font));
                painter.setPen(item.font.color);
                const QRectF inner = item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
                int flags = int(item.alignment);
                if (item.wordWrap)
                    flags |= Qt::TextWordWrap;
                painter.save();
                painter.setClipRect(item.rect);
                painter.drawText(inner, flags, item.text);
                painter.restore();
            }
            paintFrame(painter, item);
            break;
        case PageItem::Kind::Line:
            painter.setPen(QPen(item.frame.color, item.frame.width));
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
