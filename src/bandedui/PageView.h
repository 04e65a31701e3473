#pragma once

#include "banded/PageModel.h"

#include <QWidget>

namespace kb::banded {

// One prepared page drawn at a zoom, with a found text marked.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(const Page* page);
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // The rectangle (in page pixels) to mark; an empty one marks nothing.
    void setHighlight(const QRectF& rect);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Page* page_ = nullptr;
    double zoom_ = 1;
    QRectF highlight_;
};

} // namespace kb::banded
