#pragma once

#include <QWidget>

namespace kb::grid {

class GridModel;
class GridRowsView;

// The list footer under the rows: each column's summary over all records,
// kept under its column as columns move, resize and scroll.
class GridFooter : public QWidget {
    Q_OBJECT

public:
    GridFooter(GridRowsView& rows, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The text shown under a column (for tests and tools).
    QString textAt(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridModel* model() const;

    GridRowsView& rows_;
};

} // namespace kb::grid
