#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

namespace kb::grid {

// The group-by box above a table view: the grouping columns as buttons in
// their order, each with a cross that ends its grouping; a column header
// dropped here groups by that column at the place it is dropped.
class GridGroupByBox : public QWidget {
    Q_OBJECT

public:
    explicit GridGroupByBox(QWidget* parent = nullptr);

    // Field names with their captions, in grouping order.
    void setGroups(const QList<QPair<QString, QString>>& groups);
    void setEmptyText(const QString& text);

    QSize sizeHint() const override;

signals:
    void groupRequested(const QString& fieldName, int position);
    void ungroupRequested(const QString& fieldName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRect chipRect(int at) const;
    QRect crossRect(const QRect& chip) const;
    int dropPosition(int x) const;

    QList<QPair<QString, QString>> groups_;
    QString emptyText_;
};

} // namespace kb::grid
