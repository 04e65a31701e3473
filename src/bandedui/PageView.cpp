/*
 * A widget that paints one prepared page scaled by a zoom factor. It resizes itself to the zoomed
 * page size so a scroll area can hold it, and draws a translucent highlight over a given page
 * rectangle. The page is only pointed to, so the caller must keep it alive while it is shown.
 */
#include "bandedui/PageView.h"

#include "banded/PagePainter.h"

#include <QPainter>

namespace kb::banded {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setPage(const Page* page)
{
    page_ = page;
    // A highlight belongs to the old page, so a new page clears it.
    highlight_ = QRectF();
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    zoom_ = zoom;
    resize(sizeHint());
    update();
}

void PageView::setHighlight(const QRectF& rect)
{
    highlight_ = rect;
    update();
}

QSize PageView::sizeHint() const
{
    // With no page, the widget uses a fixed default size so it still has an extent.
    const QSizeF size = page_ ? page_->size : QSizeF(794, 1123);
    return (size * zoom_).toSize();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!page_)
        return;
    painter.scale(zoom_, zoom_);
    PaintPage(painter, *page_);
    if (!highlight_.isEmpty()) {
        QColor mark(255, 200, 0, 110);
        painter.fillRect(highlight_, mark);
        // The painter is scaled by zoom_, so dividing the width by it keeps the outline 1.5 device
        // pixels at any zoom.
        painter.setPen(QPen(QColor(220, 120, 0), 1.5 / zoom_));
        painter.drawRect(highlight_);
    }
}

} // namespace kb::banded
