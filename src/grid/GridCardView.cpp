#include "grid/GridCardView.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"

#include <QKeyEvent>
#include <QPainter>

namespace kb::grid {

namespace {

constexpr int kPadding = 4;
constexpr int kCaptionWidth = 52;

} // namespace

GridCardView::GridCardView(QWidget* parent) : QListView(parent), model_(new GridModel(nullptr, this))
{
    setModel(model_);
    setItemDelegate(new GridCardDelegate(*this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(model_, &GridModel::currentRecordChanged, this, &GridCardView::followDataSet);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const data::DataSet* ds = model_->dataSet();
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
    const int line = fontMetrics().height() + 2;
    return {cardWidth_, int(rows_.size()) * line + 2 * kPadding};
}

void GridCardView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void GridCardView::followDataSet(int record)
{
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
    if (following_ || !ds || !ds->active() || record < 0 || ds->recNo() == record + 1)
        return;
    following_ = true;
    try {
        ds->setRecNo(record + 1);
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    following_ = false;
}

QSize GridCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return view_.cardSize(); }

void GridCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel& model = view_.model();
    const QVariant tint = index.data(Qt::BackgroundRole);
    const QColor background = tint.isValid() ? tint.value<QColor>() : view_.cardBackground();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect card = option.rect.adjusted(0, 0, -1, -1);

    painter->save();
    painter->fillRect(card, background);
    painter->setPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Mid));
    painter->drawRect(card);
    if (selected)
        painter->drawRect(card.adjusted(1, 1, -1, -1));

    const int line = option.fontMetrics.height() + 2;
    int column = 0;
    int y = card.top() + kPadding;
    for (const CardRow& row : view_.cardRows()) {
        int x = card.left() + kPadding;
        const int right = card.right() - kPadding;
        for (size_t at = 0; at < row.items.size(); ++at, ++column) {
            const CardRow::Item& item = row.items[at];
            const bool last = at + 1 == row.items.size();
            const int width = last || item.width <= 0 ? right - x : std::min(item.width, right - x);
            QRect cell(x, y, width, line);
            if (view_.captionsVisible()) {
                painter->setPen(option.palette.color(QPalette::PlaceholderText));
                const QRect caption(cell.left(), cell.top(), std::min(kCaptionWidth, cell.width()), line);
                painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                                  option.fontMetrics.elidedText(model.captionAt(column), Qt::ElideRight, caption.width()));
                cell.setLeft(caption.right() + 2);
            }
            painter->setPen(view_.cardText());
            const QString text = model.data(model.index(index.row(), column)).toString();
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, cell.width())));
            x += width + kPadding;
        }
        y += line;
    }
    painter->restore();
}

} // namespace kb::grid
