/*
 * Shows the grouping fields as a row of chips, each with a cross, and turns clicks and header
 * drops into signals. It never changes groups_ itself: the owner answers groupRequested or
 * ungroupRequested and passes the new list to setGroups. chipRect recomputes the chip layout from
 * the captions on every paint, press and drop, so no cached geometry has to be kept in step. Only
 * drags whose mime data carries GridHeader's field format are accepted; its bytes are the field
 * name in UTF-8.
 */
#include "grid/GridGroupByBox.h"

#include "grid/GridHeader.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace kb::grid {

namespace {

constexpr int kMargin = 6;
constexpr int kSpacing = 8;
constexpr int kCrossSize = 12;

bool carriesField(const QMimeData* mime) { return mime && mime->hasFormat(QString::fromLatin1(GridHeader::kFieldMimeType)); }

} // namespace

GridGroupByBox::GridGroupByBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupByBox"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridGroupByBox::setGroups(const QList<QPair<QString, QString>>& groups)
{
    groups_ = groups;
    update();
}

void GridGroupByBox::setEmptyText(const QString& text)
{
    emptyText_ = text;
    update();
}

QSize GridGroupByBox::sizeHint() const { return {200, fontMetrics().height() + 8 + 2 * kMargin}; }

QRect GridGroupByBox::chipRect(int at) const
{
    int x = kMargin;
    for (int before = 0; before < at; ++before)
        x += fontMetrics().horizontalAdvance(groups_[before].second) + kCrossSize + 16 + kSpacing;
    const int width = fontMetrics().horizontalAdvance(groups_[at].second) + kCrossSize + 16;
    return {x, kMargin, width, height() - 2 * kMargin};
}

QRect GridGroupByBox::crossRect(const QRect& chip) const
{
    // The cross box sits 4 pixels in from the chip's right edge and is centred vertically.
    return {chip.right() - kCrossSize - 4, chip.center().y() - kCrossSize / 2, kCrossSize, kCrossSize};
}

void GridGroupByBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark).lighter(150));
    if (groups_.isEmpty()) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, emptyText_);
        return;
    }
    for (int at = 0; at < groups_.size(); ++at) {
        const QRect chip = chipRect(at);
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawRect(chip.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        // The caption stops kCrossSize + 8 pixels short of the right edge, so it does not run
        // under the cross.
        painter.drawText(chip.adjusted(6, 0, -(kCrossSize + 8), 0), Qt::AlignLeft | Qt::AlignVCenter, groups_[at].second);
        const QRect cross = crossRect(chip).adjusted(3, 3, -3, -3);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        if (at + 1 < groups_.size()) {
            const int y = chip.center().y();
            // The short line spans the gap to the next chip and is left out after the last chip.
            painter.drawLine(chip.right() + 1, y, chip.right() + kSpacing, y);
        }
    }
}

void GridGroupByBox::mousePressEvent(QMouseEvent* event)
{
    for (int at = 0; at < groups_.size(); ++at) {
        // Only the cross ungroups; a press anywhere else goes on to QWidget.
        if (crossRect(chipRect(at)).contains(event->position().toPoint())) {
            emit ungroupRequested(groups_[at].first);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

int GridGroupByBox::dropPosition(int x) const
{
    for (int at = 0; at < groups_.size(); ++at) {
        // Returns the first chip whose centre lies right of x. A drop on a chip's left half
        // inserts before it, and one on its right half inserts after it. With the chips above
        // (centres 39 and 125), x 100 gives 1, and x 200 falls through to size(), which appends.
        if (x < chipRect(at).center().x())
            return at;
    }
    return int(groups_.size());
}

void GridGroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag must be accepted here, or Qt sends no move or drop events to this widget.
    if (carriesField(event->mimeData()))
        event->acceptProposedAction();
}

void GridGroupByBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesField(event->mimeData()))
        event->acceptProposedAction();
}

void GridGroupByBox::dropEvent(QDropEvent* event)
{
    if (!carriesField(event->mimeData()))
        return;
    const QString field = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(GridHeader::kFieldMimeType)));
    event->acceptProposedAction();
    emit groupRequested(field, dropPosition(event->position().toPoint().x()));
}

} // namespace kb::grid
