#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

namespace kb::grid {

class GridHeader;

// Draws group rows and group footers in their own style; records keep the
// colour the model's rule gives them.
class GridRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell editor takes its column's input mask.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The row area of a grid's table view: the rows of a GridModel under a
// GridHeader, with the keys of the list (Ctrl+F to the filter row, Space to
// select, Enter to edit when editing is on, Esc left to the form) and the
// "no records" text on an empty list.
class GridRowsView : public QTreeView {
    Q_OBJECT

public:
    explicit GridRowsView(QWidget* parent = nullptr);

    GridHeader* gridHeader() const { return header_; }
    void setNoRecordsText(const QString& text);

signals:
    void filterRowWanted();
    void enterPressed();
    void contextMenuWanted(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    GridHeader* header_;
    QString noRecordsText_;
};

} // namespace kb::grid
