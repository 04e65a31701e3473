/*
 * Shows each record of a data set as a card in a list view that runs top to bottom and wraps into
 * further columns. setRows turns every item of every card line into a GridModel column in that
 * order, and the delegate paints items by a running column index that relies on the same order.
 * Every card has one size, from the font's line height times the number of lines, so uniform item
 * sizes hold. The current card and the data set's current record follow each other both ways, with
 * following_ stopping each move from echoing back.
 */
#include "grid/GridCardView.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"

#include <QKeyEvent>
#include <QPainter>

namespace kb::grid {

namespace {

// Inner margin of a card and the room between items on a line.
constexpr int kPadding = 4;
// Room between cards.
constexpr int kGap = 6;
// Most pixels a caption may take before the value starts.
constexpr int kCaptionWidth = 52;

// The widths of a line's items in Space pixels: fixed widths as given (cut at
// the card's edge), the rest shared by the items without one.
std::vector<int> itemWidths(const CardRow& row, int space)
{
    // Example: space 200 and items of width 50, 0 and 0 give fixed 50, two flexible items and 8
    // pixels of gaps, so each share is (200-50-8)/2 = 71 and the widths are 50, 71, 71; once the
    // remaining space runs out, later items get 0.
    int fixed = 0;
    int flexible = 0;
    for (const CardRow::Item& item : row.items) {
        fixed += std::max(0, item.width);
        flexible += item.width <= 0 ? 1 : 0;
    }
    const int gaps = std::max(0, int(row.items.size()) - 1) * kPadding;
    const int share = flexible > 0 ? std::max(0, space - fixed - gaps) / flexible : 0;
    std::vector<int> widths;
    int left = space;
    for (const CardRow::Item& item : row.items) {
        const int width = std::min(item.width > 0 ? item.width : share, std::max(0, left));
        widths.push_back(width);
        left -= width + kPadding;
    }
    return widths;
}

} // namespace

// The model is parented to the view; cards are read-only, since no edit trigger is set.
GridCardView::GridCardView(QWidget* parent) : QListView(parent), model_(new GridModel(nullptr, this))
{
    setModel(model_);
    setItemDelegate(new GridCardDelegate(*this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(model_, &GridModel::currentRecordChanged, this, &GridCardView::followDataSet);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const data::DataSet* ds = model_->dataSet();
        // After a reset the card of the data set's current record is selected; recNo counts from 1
        // and rows from 0.
        if (ds && ds->active())
            followDataSet(ds->recNo() - 1);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { followCurrentCard(current); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const int record = model_->recordAt(index);
        if (record >= 0)
            emit recordDoubleClicked(record);
    });
}

void GridCardView::setDataSource(data::DataSource* source) { model_->setDataSource(source); }

// Columns are added in the order the delegate walks the items, so column n is the nth item counted
// across all lines.
void GridCardView::setRows(const std::vector<CardRow>& rows)
{
    rows_ = rows;
    std::vector<GridColumn> columns;
    for (const CardRow& row : rows_) {
        for (const CardRow::Item& item : row.items) {
            GridColumn column;
            column.fieldName = item.fieldName;
            column.masked = item.masked;
            columns.push_back(column);
        }
    }
    model_->setColumns(columns);
    doItemsLayout();
}

void GridCardView::setCardWidth(int width)
{
    cardWidth_ = width;
    doItemsLayout();
}

void GridCardView::setCaptionsVisible(bool visible)
{
    captionsVisible_ = visible;
    doItemsLayout();
}

void GridCardView::setCardColours(const QColor& background, const QColor& text)
{
    background_ = background;
    text_ = text;
    viewport()->update();
}

void GridCardView::setRowColour(GridModel::RowColour rule) { model_->setRowColour(std::move(rule)); }

QSize GridCardView::cardSize() const
{
    // Example: a font height of 14 and 3 lines give 3 * 16 + 8 = 56 pixels of height.
    const int line = fontMetrics().height() + 2;
    return {cardWidth_, int(rows_.size()) * line + 2 * kPadding};
}

void GridCardView::keyPressEvent(QKeyEvent* event)
{
    // Enter is consumed and reported as a signal rather than moving the selection.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape is ignored so it passes on to the parent widget.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void GridCardView::followDataSet(int record)
{
    // following_ stops the selection change below from moving the data set back through
    // followCurrentCard.
    if (following_)
        return;
    const QModelIndex index = model_->indexOfRecord(record);
    if (!index.isValid() || index == currentIndex())
        return;
    following_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    following_ = false;
}

void GridCardView::followCurrentCard(const QModelIndex& current)
{
    data::DataSet* ds = model_->dataSet();
    const int record = model_->recordAt(current);
    // recNo counts from 1, so card row r is record r + 1; a move to the record already current is
    // skipped.
    if (following_ || !ds || !ds->active() || record < 0 || ds->recNo() == record + 1)
        return;
    following_ = true;
    try {
        // A SilentAbort from the data set is swallowed; any other failure is shown as an error and
        // the card selection stays where it is.
        ds->setRecNo(record + 1);
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    following_ = false;
}

QRect GridCardView::cardRect(const QRect& item) const
{
    // The card sits half a gap (3 pixels) in from its item's top-left corner.
    return {item.left() + kGap / 2, item.top() + kGap / 2, cardWidth_, cardSize().height()};
}

QSize GridCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Adding the gap to the card size leaves kGap pixels between neighbouring cards.
    return view_.cardSize() + QSize(kGap, kGap);
}

void GridCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel& model = view_.model();
    const QVariant tint = index.data(Qt::BackgroundRole);
    // A colour from the row-colour rule replaces the card's own background.
    const QColor background = tint.isValid() ? tint.value<QColor>() : view_.cardBackground();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect card = view_.cardRect(option.rect).adjusted(0, 0, -1, -1);

    painter->save();
    painter->fillRect(card, background);
    painter->setPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Mid));
    painter->drawRect(card);
    // A selected card gets a second, inner highlight border, which doubles its thickness.
    if (selected)
        painter->drawRect(card.adjusted(1, 1, -1, -1));

    const int line = option.fontMetrics.height() + 2;
    // Counts columns across all lines of the card, matching the order setRows built them in.
    int column = 0;
    int y = card.top() + kPadding;
    for (const CardRow& row : view_.cardRows()) {
        const std::vector<int> widths = itemWidths(row, card.width() - 2 * kPadding);
        int x = card.left() + kPadding;
        for (size_t at = 0; at < row.items.size(); ++at, ++column) {
            QRect cell(x, y, widths[at], line);
            if (view_.captionsVisible()) {
                painter->setPen(option.palette.color(QPalette::PlaceholderText));
                // The caption takes at most kCaptionWidth pixels and the value starts 2 pixels
                // after it.
                const QRect caption(cell.left(), cell.top(), std::min(kCaptionWidth, cell.width()), line);
                painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                                  option.fontMetrics.elidedText(model.captionAt(column), Qt::ElideRight, caption.width()));
                cell.setLeft(caption.right() + 2);
            }
            painter->setPen(view_.cardText());
            const QString text = model.data(model.index(index.row(), column)).toString();
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, cell.width())));
            x += widths[at] + kPadding;
        }
        y += line;
    }
    painter->restore();
}

} // namespace kb::grid
