#pragma once

#include "grid/GridModel.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <vector>

namespace kb::data {
class DataSource;
}

namespace kb::grid {

// One line of a card: fields side by side, each given its width in pixels;
// fields without a width share the rest of the line.
struct CardRow {
    struct Item {
        QString fieldName;
        int width = 0;
        bool masked = false;
    };
    std::vector<Item> items;
};

// A card view over a data source (the "rack"): one card per record, laid out
// top to bottom and then in further columns, each card showing its lines of
// fields with or without captions. Read only; the model's colour rule tints
// whole cards.
class GridCardView : public QListView {
    Q_OBJECT

public:
    explicit GridCardView(QWidget* parent = nullptr);

    void setDataSource(data::DataSource* source);
    GridModel& model() const { return *model_; }
    void setRows(const std::vector<CardRow>& rows);
    const std::vector<CardRow>& cardRows() const { return rows_; }
    void setCardWidth(int width);
    int cardWidth() const { return cardWidth_; }
    void setCaptionsVisible(bool visible);
    bool captionsVisible() const { return captionsVisible_; }
    void setCardColours(const QColor& background, const QColor& text);
    QColor cardBackground() const { return background_; }
    QColor cardText() const { return text_; }
    void setRowColour(GridModel::RowColour rule);
    // The size every card takes, and where a card is drawn in its item's place.
    QSize cardSize() const;
    QRect cardRect(const QRect& item) const;

signals:
    void recordDoubleClicked(int record);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followDataSet(int record);
    void followCurrentCard(const QModelIndex& current);

    GridModel* model_;
    std::vector<CardRow> rows_;
    int cardWidth_ = 143;
    bool captionsVisible_ = true;
    QColor background_ = QColor(255, 251, 240);
    QColor text_ = Qt::black;
    bool following_ = false;
};

// Paints one card of a GridCardView.
class GridCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridCardDelegate(GridCardView& view) : QStyledItemDelegate(&view), view_(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GridCardView& view_;
};

} // namespace kb::grid
