/*
 * Extends QHeaderView with a filter row under the captions, edited through one shared QLineEdit.
 * Each column's sort, filter and look come from the columnState_ callback at every paint and edit.
 * The header keeps none of that state; it emits sortClicked, filterButtonClicked and
 * filterTextCommitted, and it shows whatever the owner reports at the next repaint. Only one cell
 * edits at a time: editedSection_ is its logical index or -1, and commitFilterEdit hides the
 * editor and emits the text before another cell opens or the row hides. A left press dragged
 * vertically out of the header starts a field drag instead of a column move.
 */
#include "grid/GridHeader.h"

#include "grid/GridModel.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionHeader>

namespace kb::grid {

namespace {

constexpr int kButtonWidth = 14;
constexpr int kArrowWidth = 9;
constexpr int kCellPadding = 4;

void drawTriangle(QPainter& painter, const QRect& box, bool pointsDown, const QColor& colour)
{
    // A box 10 wide and 6 high gives half 2 and rise 1; pointing down, the base lies at the
    // centre's y - 1 and the apex at y + 1.
    const int half = std::min(box.width(), box.height()) / 2 - 1;
    const QPoint centre = box.center();
    const int rise = pointsDown ? half / 2 : -half / 2;
    QPolygon triangle;
    triangle << QPoint(centre.x() - half, centre.y() - rise) << QPoint(centre.x() + half, centre.y() - rise)
             << QPoint(centre.x(), centre.y() + rise);
    // save and restore keep the antialiasing, pen and brush from leaking into later header
    // painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
}

} // namespace

// The editor is a child of the viewport, so the viewport coordinates from filterCellRect place it
// directly over a cell.
GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), editor_(new QLineEdit(viewport()))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    // The built-in indicator stays off because paintSection draws its own arrow from the column
    // state.
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor_->setObjectName(QStringLiteral("FilterRowEditor"));
    editor_->setFrame(false);
    editor_->hide();
    // The editor's keys and focus loss pass through eventFilter.
    editor_->installEventFilter(this);
    connect(this, &QHeaderView::sectionClicked, this, &GridHeader::onSectionClicked);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::placeEditor);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::placeEditor);
}

void GridHeader::setFilterRowVisible(bool visible)
{
    if (visible == filterRowVisible_)
        return;
    // Hiding the row commits any open edit first, so typed text is not lost with the editor.
    if (!visible)
        commitFilterEdit();
    filterRowVisible_ = visible;
    // The sizeHint height changes by filterRowHeight, so the layout must ask again.
    updateGeometry();
    viewport()->update();
}

void GridHeader::setFilterRowInfo(const QString& text)
{
    filterRowInfo_ = text;
    viewport()->update();
}

QString GridHeader::fieldNameAt(int logical) const
{
    const auto* grid = qobject_cast<const GridModel*>(model());
    if (!grid || logical < 0 || logical >= int(grid->columns().size()))
        return {};
    return grid->columns()[size_t(logical)].fieldName;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + filterRowHeight());
    return size;
}

// Zero when the row is hidden, which gives the captions the full viewport height.
int GridHeader::filterRowHeight() const { return filterRowVisible_ ? fontMetrics().height() + 8 : 0; }

int GridHeader::captionHeight() const { return viewport()->height() - filterRowHeight(); }

QRect GridHeader::captionRect(int logical) const
{
    return {sectionViewportPosition(logical), 0, sectionSize(logical), captionHeight()};
}

QRect GridHeader::filterCellRect(int logical) const
{
    return {sectionViewportPosition(logical), captionHeight(), sectionSize(logical), filterRowHeight()};
}

QRect GridHeader::filterButtonRect(const QRect& caption) const
{
    return {caption.right() - kButtonWidth - 1, caption.top() + 2, kButtonWidth, caption.height() - 4};
}

HeaderColumnState GridHeader::stateOf(int logical) const
{
    return columnState_ ? columnState_(logical) : HeaderColumnState();
}

bool GridHeader::anyFilterRowText() const
{
    for (int logical = 0; logical < count(); ++logical) {
        if (!isSectionHidden(logical) && !stateOf(logical).filterRowText.isEmpty())
            return true;
    }
    return false;
}

bool GridHeader::isEditingFilter() const { return editedSection_ >= 0; }

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const int filterHeight = filterRowHeight();
    // The rect QHeaderView passes covers both bands; the caption is the part above the filter row.
    const QRect caption(rect.left(), rect.top(), rect.width(), rect.height() - filterHeight);
    const HeaderColumnState state = stateOf(logical);

    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logical);
    option.rect = caption;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    if (state.look.titleBackground.isValid())
        painter->fillRect(caption.adjusted(0, 0, -1, -1), state.look.titleBackground);
    // The label leaves room on the right for the sort arrow and the filter button.
    QStyleOptionHeader label = option;
    // The right margin is 14 + 9 + 6 = 29 pixels, which keeps the label clear of the arrow and the
    // button.
    label.rect = caption.adjusted(kCellPadding, 0, -(kButtonWidth + kArrowWidth + 6), 0);
    label.sortIndicator = QStyleOptionHeader::None;
    if (state.look.titleRightAligned)
        label.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (state.look.titleForeground.isValid())
        label.palette.setColor(QPalette::ButtonText, state.look.titleForeground);
    painter->save();
    if (state.look.titleBold) {
        QFont bold = painter->font();
        bold.setBold(true);
        painter->setFont(bold);
    }
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();

    const QRect button = filterButtonRect(caption);
    // The filter triangle is always drawn, in the highlight colour while the column is filtered.
    drawTriangle(*painter, button.adjusted(2, 4, -2, -4), true,
                 state.filtered ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    if (state.sortPosition >= 0) {
        const QRect arrow(button.left() - kArrowWidth - 2, caption.top() + 2, kArrowWidth, caption.height() - 4);
        drawTriangle(*painter, arrow.adjusted(0, 3, 0, -3), state.descending, palette().color(QPalette::ButtonText));
        if (state.multiSort) {
            QFont small = painter->font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            painter->save();
            painter->setFont(small);
            painter->setPen(palette().color(QPalette::ButtonText));
            // The position is shown 1-based (sortPosition 0 shows "1") and shifted down a third of
            // the arrow height.
            painter->drawText(arrow.translated(0, arrow.height() / 3), Qt::AlignHCenter | Qt::AlignBottom,
                              QString::number(state.sortPosition + 1));
            painter->restore();
        }
    }

    if (filterHeight == 0)
        return;
    // QRect's bottom is inclusive, so + 1 gives the first pixel row below the caption.
    const QRect cell(rect.left(), caption.bottom() + 1, rect.width(), filterHeight);
    painter->fillRect(cell, palette().color(QPalette::Base));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    // While no cell has text and nothing is being edited, no column dividers are drawn, so
    // paintEvent's info text reads as one band.
    if (!anyFilterRowText() && !isEditingFilter())
        return;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    // The edited cell shows its text in the editor, so nothing is painted under it.
    if (state.filterRowText.isEmpty() || logical == editedSection_)
        return;
    painter->setPen(state.filterRowTextInvalid ? QColor(Qt::red) : palette().color(QPalette::Text));
    const QRect textRect = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      fontMetrics().elidedText(state.filterRowText, Qt::ElideRight, textRect.width()));
}

void GridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    // The info text appears only over a wholly empty, visible row, and only when there is text to
    // show.
    if (!filterRowVisible_ || anyFilterRowText() || isEditingFilter() || filterRowInfo_.isEmpty())
        return;
    QPainter painter(viewport());
    QFont italic = font();
    italic.setItalic(true);
    painter.setFont(italic);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect band(kCellPadding, captionHeight(), viewport()->width() - 2 * kCellPadding, filterRowHeight());
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, filterRowInfo_);
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const int logical = logicalIndexAt(position);
    if (event->button() == Qt::LeftButton && logical >= 0) {
        // A press in the filter band opens that cell and never reaches QHeaderView, so it neither
        // sorts nor starts a move.
        if (filterRowVisible_ && position.y() >= captionHeight()) {
            editFilterCell(logical);
            return;
        }
        const QRect caption = captionRect(logical);
        if (filterButtonRect(caption).contains(position)) {
            commitFilterEdit();
            // The point is the caption's left edge at the header's bottom, in global coordinates,
            // just below the column.
            emit filterButtonClicked(logical, viewport()->mapToGlobal(QPoint(caption.left(), height())));
            return;
        }
    }
    commitFilterEdit();
    // A left press is remembered for a possible group drag; other buttons clear it.
    pressedSection_ = event->button() == Qt::LeftButton ? logical : -1;
    pressPosition_ = position;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const int outside = QApplication::startDragDistance();
    // Only leaving the header vertically, above or below, by more than the drag distance starts a
    // field drag; other moves stay with QHeaderView.
    if ((event->buttons() & Qt::LeftButton) && pressedSection_ >= 0
        && (position.y() < -outside || position.y() > height() + outside)) {
        startGroupDrag();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::startGroupDrag()
{
    const int logical = pressedSection_;
    pressedSection_ = -1;
    // End the header's own press where it began, so no column moves.
    QMouseEvent release(QEvent::MouseButtonRelease, pressPosition_, viewport()->mapToGlobal(pressPosition_),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The synthetic release can report sectionClicked; ignoreClick_ makes onSectionClicked drop
    // it, so the drag does not also sort.
    ignoreClick_ = true;
    QHeaderView::mouseReleaseEvent(&release);
    ignoreClick_ = false;

    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kFieldMimeType), fieldNameAt(logical).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(viewport()->grab(captionRect(logical)));
    drag->exec(Qt::MoveAction);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // sectionClicked carries no modifiers, so they are saved here for onSectionClicked.
    releaseModifiers_ = event->modifiers();
    pressedSection_ = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::onSectionClicked(int logical)
{
    if (ignoreClick_)
        return;
    // Control is tested first, so Ctrl+Shift gives Remove.
    const SortClick click = releaseModifiers_.testFlag(Qt::ControlModifier) ? SortClick::Remove
                          : releaseModifiers_.testFlag(Qt::ShiftModifier)   ? SortClick::Add
                                                                            : SortClick::Plain;
    emit sortClicked(logical, click);
}

void GridHeader::contextMenuEvent(QContextMenuEvent* event)
{
    emit contextMenuWanted(logicalIndexAt(event->pos()), event->globalPos());
}

void GridHeader::editFilterCell(int logical)
{
    if (!filterRowVisible_ || logical < 0 || logical >= count() || isSectionHidden(logical))
        return;
    // Even a cell that is being reopened commits first, emitting its current text.
    commitFilterEdit();
    editedSection_ = logical;
    // The editor starts from the column's present text, fully selected so that typing replaces it.
    editor_->setText(stateOf(logical).filterRowText);
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::ShortcutFocusReason);
    editor_->selectAll();
    viewport()->update();
}

void GridHeader::placeEditor()
{
    if (editedSection_ < 0)
        return;
    const QRect cell = filterCellRect(editedSection_);
    editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
}

void GridHeader::commitFilterEdit()
{
    if (editedSection_ < 0)
        return;
    const int logical = editedSection_;
    // editedSection_ is reset before hide(). The FocusOut that hiding may cause comes back here
    // through eventFilter and finds nothing to commit.
    editedSection_ = -1;
    const QString text = editor_->text();
    editor_->hide();
    viewport()->update();
    emit filterTextCommitted(logical, text);
}

void GridHeader::moveFilterEdit(int step)
{
    // The visual index is read before committing, because the commit resets editedSection_.
    const int from = visualIndex(editedSection_);
    commitFilterEdit();
    // Walks the visual order and skips hidden columns. Tab from visual 2 tries 3, 4 and onward;
    // running off either end emits filterRowLeft.
    for (int visual = from + step; visual >= 0 && visual < count(); visual += step) {
        const int logical = logicalIndex(visual);
        if (!isSectionHidden(logical)) {
            editFilterCell(logical);
            return;
        }
    }
    emit filterRowLeft();
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_)
        return QHeaderView::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        commitFilterEdit();
        // Returning false still lets the editor handle its own focus loss.
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the filter row handles itself are not shortcuts of the form.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Accepting the override makes Qt deliver the key as a KeyPress, which the switch
            // below handles.
            event->accept();
            return true;
        }
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int logical = editedSection_;
        // Enter commits and reopens the same cell, reloading its text from the column state.
        commitFilterEdit();
        editFilterCell(logical);
        return true;
    }
    case Qt::Key_Escape:
        // The first Esc takes back what was typed, the next one leaves the row.
        if (editor_->text() != stateOf(editedSection_).filterRowText) {
            editor_->setText(stateOf(editedSection_).filterRowText);
            editor_->selectAll();
            return true;
        }
        // The second Esc leaves without filterTextCommitted, so what was typed is dropped.
        editedSection_ = -1;
        editor_->hide();
        viewport()->update();
        emit filterRowLeft();
        return true;
    case Qt::Key_Down:
        commitFilterEdit();
        emit filterRowLeft();
        return true;
    case Qt::Key_Tab: moveFilterEdit(1); return true;
    case Qt::Key_Backtab: moveFilterEdit(-1); return true;
    default: return false;
    }
}

} // namespace kb::grid
