#pragma once

#include "bandedui/DesignEditing.h"

#include <QWidget>

namespace kb::banded {

// One report page of the design: its paper, bands and objects as they
// print (memo texts unevaluated). Objects are selected, moved and resized
// with the mouse or the keys (Tab goes from object to object, arrows move,
// Shift+arrows resize, Ctrl steps by one pixel instead of the grid, Delete
// removes); fields dropped from the data tree become memos.
// DesignCanvas.cpp: geometry and drawing; DesignCanvasInput.cpp: mouse, keys, drops.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    // What the data tree puts on a drag: "slot\nfield".
    static QString fieldMimeType() { return QStringLiteral("application/x-kb-report-field"); }

    DesignCanvas(DesignEditor& editor, QWidget* parent = nullptr);

    void setPage(int page);
    int page() const { return page_; }
    QSize sizeHint() const override;

    // Where things are on the canvas (pixels, zoom 1).
    QRectF bandRect(int band) const;
    QRectF objectRect(const ObjectRef& ref) const;
    // The topmost object at a point, else the band, else nothing.
    ObjectRef hit(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab select the next and previous object of the page.
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize };
    const DesignPage* designPage() const;
    QPointF origin() const;  // the printable area's corner
    QRectF resizeHandle(const QRectF& rect) const;

    DesignEditor& editor_;
    int page_ = 0;
    Drag drag_ = Drag::None;
    QPointF pressedAt_;
    QRectF startRect_;
    bool dragRecorded_ = false;
};

} // namespace kb::banded
