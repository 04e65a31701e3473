/*
 * Paints the strip under a GridRowsView, with each visible column's summary text from the
 * GridModel in a framed cell, right-aligned under that column. The footer keeps no layout of its
 * own: every paint reads the header's section positions and sizes, so the constructor only links
 * the header's resize, move and geometry signals and the horizontal scroll bar to a repaint.
 * Without a GridModel it paints just the background and the top line.
 */
#include "grid/GridFooter.h"

#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridRowsView.h"

#include <QPainter>
#include <QScrollBar>

namespace kb::grid {

GridFooter::GridFooter(GridRowsView& rows, QWidget* parent) : QWidget(parent), rows_(rows)
{
    setObjectName(QStringLiteral("Footer"));
    auto repaint = [this] { update(); };
    QHeaderView* header = rows_.header();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(rows_.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

GridModel* GridFooter::model() const { return qobject_cast<GridModel*>(rows_.model()); }

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

QString GridFooter::textAt(int column) const
{
    const GridModel* grid = model();
    return grid ? grid->summaryText(column) : QString();
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    const GridModel* grid = model();
    if (!grid)
        return;
    const QHeaderView* header = rows_.header();
    // The rows' viewport need not start at the footer's left edge; mapping both to the window
    // gives that horizontal offset, so the cells line up with the columns above.
    const int offset = rows_.viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // Clipping to the viewport's width keeps cells of columns scrolled partly out of view from
    // drawing past the rows.
    painter.setClipRect(offset, 0, rows_.viewport()->width(), height());
    for (int logical = 0; logical < header->count(); ++logical) {
        const QString text = grid->summaryText(logical);
        if (header->isSectionHidden(logical) || text.isEmpty())
            continue;
        const QRect cell(offset + header->sectionViewportPosition(logical), 2, header->sectionSize(logical), height() - 4);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        // ElideLeft keeps the right end of the text visible; the width less 9 matches the 4 and 5
        // pixel insets of the text rectangle.
        painter.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideLeft, cell.width() - 9));
    }
}

} // namespace kb::grid
